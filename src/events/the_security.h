#pragma once
// The security guard a gift-box offer hires: patrols the front of the store
// and chases a thief who comes within reach, catching him on contact.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace vt {

class TheStore;
class TheThief;

class TheSecurity : public Component {
public:
    static constexpr float kPatrolSpeed = 3.0f, kChaseSpeed = 11.0f;
    // Thieves past this x are out of the guard's reach.
    static constexpr float kReachX = -33.0f;

    std::vector<Ref<TheThief>> ThiefListFollow;
    bool wasFocusTarget = false;
    glm::vec3 targetPos{0.0f};
    int targetIndex = 0;
    glm::vec3 direction{0.0f};
    glm::vec3 lasPosition{0.0f};
    float increaseSpeed = 0.0f;
    Ref<Rigidbody> rig;
    Ref<Animator> animator;
    Ref<SceneObject> model;  // turns toward the walk
    Ref<TheStore> theStoreNumber9;
    std::string lastAnim;
    glm::vec3 targetWalkAroudWhenFree{0.0f};

    void OnEnable() override;
    void Update() override;
    void SetAnim(const std::string& anim);
    void Inspect(Inspector& out) const override;
    int Catches() const { return catches_; }

private:
    void ChooseWalkPoint();
    void LookForThief();
    void Move(float targetSpeed);
    void CatchNearby();
    int catches_ = 0;
};

}  // namespace vt
