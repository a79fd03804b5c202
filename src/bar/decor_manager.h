#pragma once
// The dressing step: six bottles over the dish; tap one to take it up, drag to
// steer it, and it pours while it moves. Drops stay on the dish until eaten.
#include <array>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace vt {

class DecoreBottle : public Component {
public:
    Ref<SceneObject> handTut;
    Ref<ParticleEffect> particle;
    // Drops are laid under this while pouring (the dressing set's root).
    Ref<SceneObject> dropsRoot;
    std::string dropTemplate;  // the drop this bottle leaves
    // Short dashes that fall from the spout to the dish while pouring; built
    // hidden, in a frame that does not tilt with the bottle.
    std::vector<Ref<SceneObject>> stream;
    glm::vec3 spoutLocal{0.0f};  // the spout in the bottle's own frame
    int bottleIndex = 0;
    bool isUsing = false;
    glm::vec3 localpos{0.0f};
    glm::vec3 targetPos{0.0f};   // end of the lift, local
    glm::vec3 targetRoot{0.0f};  // end of the tilt, Euler
    bool isStartDecore = false;

    void Start() override { localpos = Object().LocalPosition(); }
    void Update() override;
    void PickUp();
    void Reverse();
    void StartDecor();
    void StopDecore();
    void ResetInit();
    void DecorDoneEmptyParrent(SceneObject* newParrent);
    void ShowHand(bool show);
    int DropCount() const;
    void Inspect(Inspector& out) const override;

private:
    void Lift(const glm::vec3& to, const glm::vec3& euler);
    void ShowStream(bool show);
    void FlowStream();
    std::vector<Ref<SceneObject>> drops_;
    float dropTimer_ = 0.0f;
    float streamPhase_ = 0.0f;
};

class DecorManager : public Component {
public:
    // Local box the bottle in hand stays in: the dish.
    static constexpr float kMinX = -1.2f, kMaxX = 1.2f, kMinZ = 4.25f, kMaxZ = 6.25f;
    Ref<Camera> myCamera;
    std::array<Ref<DecoreBottle>, 6> bottles;  // bottle1 .. bottle6, colliders "B1" .. "B6"
    glm::vec3 lastTouch{0.0f};
    glm::vec3 direction{0.0f};
    float increaseSpeed = 0.0f;
    Ref<DecoreBottle> selectedBottle;
    int wasShowHelpDecor = 0;
    float limitDecorSE = 0.0f;

    void Update() override;
    void ResetInit();
    void DecorDoneEmptyParrent(SceneObject* newParrent);
    void CheckShowHandTut();
    void Inspect(Inspector& out) const override;

private:
    void Press();
    void Hold();
    void Release();
    Camera* RayCamera() const;
    std::string DragGuide() const;
};

}  // namespace vt
