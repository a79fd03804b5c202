#pragma once
// The user's character in the store: walks the way the finger drags, pays for
// and opens stalls by standing at them, collects coin piles by walking over
// them, and shows the store steps of the first-run tutorial.
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "presentation/drag_steer.h"

namespace vt {

class TheStore;

class PlayerStore : public Component {
public:
    // Where the store player may walk.
    static constexpr float kMinX = -67.3f, kMaxX = -32.5f, kMinZ = -75.5f, kMaxZ = -40.7f;

    std::vector<Ref<SceneObject>> TargetTutorial;  // [0] first stall, [1] second target, [2] coin pile
    Ref<SceneObject> farmButton;
    Ref<SceneObject> ArrowTut;
    Ref<SceneObject> Arrow3D, Arrow3DAtCash;
    Ref<SceneObject> handUpgradeUI;
    Ref<Camera> myCamera;
    Ref<Animator> animator;
    float playerSpeed = 8.0f;
    Ref<Rigidbody> rig;
    glm::vec3 lastTouch{0.0f};
    glm::vec3 direction{0.0f};
    float increaseSpeed = 0.0f;
    float touchTopY = 0.85f;
    Ref<TheStore> theStoreFocus;
    float SPEED_PER_LEVEL = 6.5f;
    int isBarTutorial = 1;
    std::string lastAnim;
    float delayShowCashDrop = 0.0f;

    // Thieves and gift boxes belong to the store events; they listen here for
    // the player touching them (the thief's recovery, the gift box's pop-up).
    Event<SceneObject*> OnTouchThief;
    Event<SceneObject*> OnTouchGiftBox;

    bool IsOtherPopUp() const { return isOtherPopUp_; }
    void SetIsOtherPopUp(bool value) { isOtherPopUp_ = value; }

    void Start() override;
    void Update() override;
    void Inspect(Inspector& out) const override;

    void UpgradeThisStore();
    void SpeedUpThisStore();
    void SetAnim(const std::string& anim);
    void UpdatePlayerSpeedLevel(int level);
    void SwitchScene(GameManager::SceneType type);
    static float SpeedForLevel(int level);
    // Clamps a position to the store area, each axis on its own.
    static glm::vec3 ClampToStore(glm::vec3 p);

private:
    bool TutorialGuidance();
    void PointArrowAt(const Ref<SceneObject>& target);
    bool GroundPoint(glm::vec3& out) const;
    void Walk(bool& holding);
    void TouchStalls(const std::vector<Collider*>& near, bool holding);
    void PickUps(const std::vector<Collider*>& near);
    // The farm button may show in the store (it never shows elsewhere).
    bool FarmButtonAllowed() const;
    bool isOtherPopUp_ = false;
    bool farmButtonShut_ = false;
    DragSteer drag_;
};

}  // namespace vt
