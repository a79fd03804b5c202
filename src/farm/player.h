#pragma once
// The farmer: walks where the finger drags, pays for fields it stands at,
// offers the field's next job on the control button, works the tiles in front
// of it, unloads at the barn and opens the barn panel at its upgrade spot.
#include <optional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/singleton_component.h"
#include "farm/carry_stack.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "presentation/drag_steer.h"

namespace vt {

class Fruit;
class StoreOfFarm;
class TheField;
class TheLand;
class TheFieldGroupStatus;

class Player : public SingletonComponent<Player> {
public:
    enum class PlayerState { Normal = 0, Seeding = 1, Spraying = 2, Harvesting = 3 };

    Ref<SceneObject> storeButton;
    // Where the farmer starts once the store is open (tutorial step 7 on); the
    // scene keeps it clear of every field's buy ring.
    std::optional<glm::vec3> startWithStore;
    std::vector<Ref<SceneObject>> TargetTutorial;
    Ref<SceneObject> saladArrow, tomatoArrow, barnArrow, ArrowTut, TomatoGroup;
    Ref<SceneObject> handAtControlButton, handAtStore, handAtBarnUpgrade;
    Ref<MeshRenderer> popUpCircleFill;
    Ref<Camera> myCamera;
    Ref<StoreOfFarm> storeOfFarm;
    Ref<SceneObject> storeOfFarmTrigger;
    Ref<SceneObject> centerOfZoneSendToBarn;
    Ref<UISprite> buttonControl;
    Ref<UIButton> buttonControlBtn;
    Ref<Animator> animator;
    float playerSpeed = 6.5f;
    glm::vec3 lastTouch{0.0f};
    glm::vec3 direction{0.0f};
    float increaseSpeed = 0.0f;
    float touchTopY = 0.85f;
    Ref<TheField> theFieldFocus;
    PlayerState myState = PlayerState::Normal;
    std::vector<Ref<SceneObject>> ToolList;
    float SPEED_PER_LEVEL = 6.5f;
    int speedLevel = 1;
    std::string lastAnim;
    LandStatus status = LandStatus::None;
    CarryStack stack{*this, false};
    // Every crop group, for finding the fields within reach.
    std::vector<Ref<TheFieldGroupStatus>> fieldGroups;

    static constexpr glm::vec2 kBoundsX{-144.3f, -82.7f};
    static constexpr glm::vec2 kBoundsZ{-117.3f, -82.7f};

    int countDownShowPopup() const { return countDownShowPopup_; }
    void SetCountDownShowPopup(int v) { countDownShowPopup_ = v; }
    bool IsOtherPopUp() const { return isOtherPopUp_; }
    void SetIsOtherPopUp(bool v) { isOtherPopUp_ = v; }

    void Start() override;
    void Update() override;
    void SwitchScene(GameManager::SceneType sceneType);
    void UpdatePlayerSpeedLevel(int value);
    void SetAnim(const std::string& anim);
    void CheckLandStatus();
    void OnButtonControlClick();

    // Carry stack.
    void UpdateStack(FieldType seedType, bool needAnim) { stack.UpdateStack(seedType, needAnim); }
    void LoadStack(int seedIdx, bool needAnim, float delay) { stack.LoadStack(seedIdx, needAnim, delay); }
    void ResetStack() { stack.ResetStack(); }
    void UpdateStackPosition() { stack.UpdateStackPosition(); }
    void DeStack(Fruit& stackObj);
    void DeStackAnim(int fruitIdx, const glm::vec3& pos) { stack.DeStackAnim(fruitIdx, pos); }

    void Inspect(Inspector& out) const override;

private:
    void TutorialGuidance();
    void PointArrowAt(int target);
    void UnloadStep();
    bool BarnCountDown();  // false: the panel is open, the farmer stands still
    void ResetCountDown();
    void HandleTouch();
    bool GroundPoint(const glm::vec2& pixel, glm::vec3& out) const;
    void DetectFields();
    void WorkInFront();
    void Offer(const char* sprite);
    void ShowTools(int first, int last);  // -1: none
    void FullSpeed();
    void StopAtRest();
    void FaceCamera(SceneObject& sign) const;
    int CarriedTotal() const;
    bool OnFarm() const;

    int countDownShowPopup_ = 80;
    DragSteer drag_;
    SequenceId offerReset_ = 0;  // the pending return to Normal after a new offer
    bool isOtherPopUp_ = false;
    std::vector<TheLand*> inReach_;  // reused every frame
};

}  // namespace vt
