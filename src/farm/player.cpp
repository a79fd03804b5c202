/*
 * Runs the farmer frame by frame: guidance arrows, unloading at the barn, the barn panel's
 * count-down, walking, then field work. Touching a field sets theFieldFocus and reads its land
 * status, which offers a button; the tap turns that status into myState, and WorkInFront applies
 * that job to the tiles ahead. Harvest counts live in UserData, and the pile on the back is
 * rebuilt from them. Early returns in Update decide which stages run, so their order matters.
 * Tutorial steps 2 to 7 advance here on harvest counts and emptied loads.
 */
#include "farm/player.h"

#include <algorithm>
#include <cmath>

#include "core/define.h"
#include "core/user_data.h"
#include "farm/farm_query.h"
#include "farm/farm_rules.h"
#include "farm/farm_sound.h"
#include "farm/fruit.h"
#include "farm/store_of_farm.h"
#include "farm/the_field.h"
#include "farm/the_field_group_status.h"
#include "farm/the_land.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "presentation/farm_guidance.h"

namespace vt {
namespace {

// Runs for the guidance objects every frame, so SetActive is called only on a real change; Keep
// leaves the object as other code set it.
void Apply(const Ref<SceneObject>& o, Switch s) {
    if (!o || s == Switch::Keep) return;
    const bool on = s == Switch::On;
    if (o->ActiveSelf() != on) o->SetActive(on);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The crops in the order the pile is rebuilt at start.
constexpr FieldType kRebuildOrder[] = {
    FieldType::Salad,  FieldType::Tomato,      FieldType::Carrot,    FieldType::Potato,  FieldType::Avocado,
    FieldType::PurpleOnion, FieldType::LotusRoot, FieldType::Burdock, FieldType::Pumpkin, FieldType::Mushroom};

}  // namespace

void Player::Start() {
    myState = PlayerState::Normal;
    SetAnim("idle");
    if (auto* gm = GameManager::InstanceIfAny()) {
        Listen(gm->OnSwitchScene, &Player::SwitchScene);
        // The listener hears later switches only, so the current scene is applied by hand.
        SwitchScene(gm->sceneType);
    }
    Listen(UserData::OnUpdatePlayerSpeedLv, &Player::UpdatePlayerSpeedLevel);
    UpdatePlayerSpeedLevel(UserData::PlayerSpeedLv());
    if (UserData::TutorialIndex() < 7) {
        if (storeButton) storeButton->SetActive(false);
    } else {
        if (storeButton) storeButton->SetActive(true);
        if (startWithStore) Object().SetPosition(*startWithStore);
    }
    // The saved counts outlive the pile's objects, so the rows are rebuilt from them, without
    // animation.
    for (FieldType crop : kRebuildOrder) stack.UpdateStack(crop, false);
    inReach_.reserve(96);
}

// With no GameManager running, the farmer counts as being on the farm.
bool Player::OnFarm() const {
    auto* gm = GameManager::InstanceIfAny();
    return gm == nullptr || gm->sceneType == GameManager::SceneType::Farm;
}

void Player::SwitchScene(GameManager::SceneType sceneType) {
    // The store button leads away from the farm: it shows only here, once the
    // tutorial has reached the store.
    if (storeButton)
        storeButton->SetActive(sceneType == GameManager::SceneType::Farm && UserData::TutorialIndex() >= 7);
    direction = glm::vec3(0.0f);
    lastTouch = glm::vec3(0.0f);
    increaseSpeed = 0.0f;
    // Forgetting the last trigger lets the next SetAnim through even when it asks for the same
    // pose.
    lastAnim.clear();
    myState = PlayerState::Normal;
    playerSpeed = SPEED_PER_LEVEL;
    if (buttonControl) buttonControl->Object().SetActive(false);
}

// Levels 1 to 11 give speeds from 6.5 to 11; values outside are clamped first.
void Player::UpdatePlayerSpeedLevel(int value) {
    speedLevel = std::clamp(value, 1, 11);
    SPEED_PER_LEVEL = farm::PlayerSpeedForLevel(speedLevel);
    playerSpeed = SPEED_PER_LEVEL;
}

// Called every frame while walking, so a repeated name is dropped rather than setting the trigger
// again.
void Player::SetAnim(const std::string& anim) {
    if (anim == lastAnim) return;
    lastAnim = anim;
    if (animator) animator->SetTrigger(anim);
}

void Player::FullSpeed() { playerSpeed = SPEED_PER_LEVEL; }

// Shows the tools from first to last inclusive and hides the others; -1, -1 hides them all.
void Player::ShowTools(int first, int last) {
    for (int i = 0; i < static_cast<int>(ToolList.size()); ++i) {
        const auto& tool = ToolList[static_cast<std::size_t>(i)];
        if (!tool) continue;
        const bool on = i >= first && i <= last && first >= 0;
        if (tool->ActiveSelf() != on) tool->SetActive(on);
    }
}

void Player::FaceCamera(SceneObject& sign) const {
    if (Camera* cam = Camera::Main()) sign.SetRotation(cam->Object().Rotation());
}

// Capacity is shared by the crops, so the harvest limit is tested against this sum.
int Player::CarriedTotal() const {
    int sum = 0;
    for (FieldType crop : kAllFieldTypes) sum += UserData::ThuHoach(crop);
    return sum;
}

void Player::Update() {
    TutorialGuidance();
    if (isOtherPopUp_ || !OnFarm()) return;
    if (stack.maxText && stack.maxText->ActiveSelf()) FaceCamera(*stack.maxText);
    // Placed ahead of the pointer test, so unloading goes on while the pointer rests in the UI
    // band.
    UnloadStep();
    if (farm::PointerInUiBand(Input::MousePosition().y, Screen::Height(), touchTopY)) return;
    // False means the barn panel is open: neither walking nor field work runs.
    if (!BarnCountDown()) return;
    HandleTouch();
    const int step = UserData::TutorialIndex();
    // During steps 3 and 6 the load has to reach the barn: the farmer may walk, but field work and
    // its button are held back.
    if (step == 3 || step == 6) {
        myState = PlayerState::Normal;
        FullSpeed();
        if (buttonControl) buttonControl->Object().SetActive(false);
        return;
    }
    DetectFields();
    WorkInFront();
}

// --- Tutorial guidance -------------------------------------------------------

void Player::PointArrowAt(int target) {
    if (!ArrowTut || target < 0 || target >= static_cast<int>(TargetTutorial.size())) return;
    const auto& t = TargetTutorial[static_cast<std::size_t>(target)];
    if (!t) return;
    const float d = glm::distance(Object().Position(), t->Position());
    glm::vec3 scale = ArrowTut->LocalScale();
    // Flattened to nothing at close range; farther off the length follows the distance, so 10
    // units give a z scale of -2.
    if (d <= kArrowNearDistance) {
        scale.z = 0.0f;
    } else {
        ArrowTut->LookAt(t->Position());
        scale.z = d / -5.0f;
    }
    ArrowTut->SetLocalScale(scale);
}

// Applied every frame from the saved step, so a changed tutorial index shows without any further
// call.
void Player::TutorialGuidance() {
    const FarmGuidance g = GuidanceForStep(UserData::TutorialIndex());
    Apply(handAtStore, g.handAtStore);
    Apply(ArrowTut, g.arrowTut);
    Apply(barnArrow, g.barnArrow);
    Apply(handAtBarnUpgrade, g.handAtBarnUpgrade);
    Apply(saladArrow, g.saladArrow);
    Apply(tomatoArrow, g.tomatoArrow);
    Apply(TomatoGroup, g.tomatoGroup);
    Apply(handAtControlButton, g.handAtControlButton);
    PointArrowAt(g.arrowTarget);
}

// --- Unloading at the barn ---------------------------------------------------

void Player::UnloadStep() {
    if (!centerOfZoneSendToBarn) return;
    const float d = glm::distance(Object().Position(), centerOfZoneSendToBarn->Position());
    if (d < 7.5f) {
        if (!stack.Tick(Time::DeltaTime())) return;
        // Past the bottom of the pile the index goes back to the top, which takes a turn of its
        // own; the item there moves on the next one.
        if (stack.destackIdx < 0) {
            stack.RestartAtTop();
        } else {
            const auto idx = static_cast<std::size_t>(stack.destackIdx);
            // The bounds test guards against a list that has shrunk since the index was set.
            Fruit* item = idx < stack.StackList.size() ? stack.StackList[idx].Get() : nullptr;
            if (item != nullptr && item->Object().ActiveSelf()) {
                DeStack(*item);
            } else {
                stack.destackTiming = 0.3f;
            }
            --stack.destackIdx;
        }
        if (stack.maxText) stack.maxText->SetActive(false);
        return;
    }
    // Resetting while out of range makes each visit begin at the top item with a full 0.3 second
    // wait.
    stack.RestartAtTop();
    if (stack.StackTotalRow <= 0 && !stack.StackList.empty()) stack.ResetStack();
}

void Player::DeStack(Fruit& item) {
    const int capacity = farm::BarnCapacity(UserData::StoreOfFarmLevel());
    // Done first, since the tutorial checks below read the counts as they stand after the
    // unloading.
    const auto result = stack.DeStack(item, capacity);
    const FieldType crop = item.fruitType;
    const int step = UserData::TutorialIndex();
    if (crop == FieldType::Tomato && step == 6 && UserData::TomatoThuHoach() <= 0) {
        UserData::SetTutorialIndex(7);
        if (storeButton) storeButton->SetActive(true);
        if (handAtStore) handAtStore->SetActive(true);
    }
    if (crop == FieldType::Salad && step == 3 && UserData::SaladThuHoach() <= 0) {
        UserData::SetTutorialIndex(4);
        if (TomatoGroup) TomatoGroup->SetActive(true);
    }
    // A full barn keeps the item on the back; the row count and the pile change only for one that
    // was unloaded.
    if (result == CarryStack::DeStackResult::BarnFull) return;
    item.Object().SetActive(false);
    --stack.StackTotalRow;
    stack.DeStackAnim(static_cast<int>(crop), item.Object().Position());
    farm::Vibrate(EVibrationType::VibrateLight_Pop);
    stack.UpdateStackPosition();
}

// --- Barn panel count-down ---------------------------------------------------

void Player::ResetCountDown() {
    countDownShowPopup_ = 80;
    if (popUpCircleFill) popUpCircleFill->SetFloat("_Arc2", 360.0f);
}

// Counts frames, not seconds: standing within 1.5 lowers 80 by one per frame, 40 left draws a 180
// degree arc, and the panel opens on the 81st frame. Between 1.5 and 2 the count holds, so a small
// step back does not restart it; beyond 2 it resets.
bool Player::BarnCountDown() {
    if (!storeOfFarm || !storeOfFarmTrigger) return true;
    const float d = glm::distance(Object().Position(), storeOfFarmTrigger->Position());
    switch (storeOfFarm->isShowingUIStatus) {
        case 0:
            if (d < 1.5f) {
                --countDownShowPopup_;
                if (countDownShowPopup_ < 0) {
                    storeOfFarm->ShowUpgradePopUp();
                } else if (popUpCircleFill) {
                    popUpCircleFill->SetFloat("_Arc2", farm::CountDownArc(countDownShowPopup_));
                }
            }
            if (d > 2.0f) ResetCountDown();
            return true;
        case 1:
            SetAnim("idle");
            return false;
        // The farmer must walk more than 2 away before the count-down is armed again; otherwise
        // the spent count would reopen the panel on the next frame.
        case 2:
            if (d > 2.0f) {
                storeOfFarm->isShowingUIStatus = 0;
                ResetCountDown();
            }
            return true;
        default: return true;
    }
}

// --- Walking -----------------------------------------------------------------

bool Player::GroundPoint(const glm::vec2& pixel, glm::vec3& out) const {
    const Camera* cam = myCamera ? myCamera.Get() : Camera::Main();
    return cam != nullptr && cam->GroundPoint(pixel, out);
}

void Player::HandleTouch() {
    const float dt = Time::DeltaTime();
    const glm::vec2 pixel = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) {
        glm::vec3 p;
        // A press that misses the ground keeps the previous lastTouch.
        if (GroundPoint(pixel, p)) lastTouch = p;
        drag_.Press(pixel);
        if (auto* gm = GameManager::InstanceIfAny()) gm->ShowDragTUT(false);
    }
    if (Input::GetMouseButton(0)) {
        drag_.Hold(myCamera ? myCamera.Get() : Camera::Main(), pixel, direction, lastTouch);
        if (glm::length(direction) > 0.0f) {
            // Closes a share of the gap each frame: at 60 frames per second dt * 8 is about 0.13,
            // so from rest a target of 6.5 gives about 0.87. The clamp stops a long frame from
            // overshooting.
            increaseSpeed += (playerSpeed - increaseSpeed) * Clamp01(dt * 8.0f);
            glm::vec3 pos = Object().Position() + direction * dt * increaseSpeed;
            pos.x = std::clamp(pos.x, kBoundsX.x, kBoundsX.y);
            pos.z = std::clamp(pos.z, kBoundsZ.x, kBoundsZ.y);
            Object().SetPosition(pos);
            // A farmer at work keeps the job's animation and tools while walking.
            if (myState == PlayerState::Normal) {
                SetAnim("run");
                if (Time::FrameCount() % 20 == 0) farm::PlaySE("SE_Foot_Farm_R");
                ShowTools(-1, -1);
            }
            // Only the model turns, not the farmer's own object, which is why WorkInFront takes
            // its forward direction from the model.
            if (animator) {
                farm::TurnTowards(animator->Object(), direction, dt * 15.0f);
            }
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        direction = glm::vec3(0.0f);
        increaseSpeed += (0.0f - increaseSpeed) * Clamp01(dt * 8.0f);
        if (myState == PlayerState::Normal) SetAnim("idle");
    }
}

// --- Fields ------------------------------------------------------------------

void Player::StopAtRest() {
    myState = PlayerState::Normal;
    farm::StopSE("SE_water");
    FullSpeed();
}

void Player::DetectFields() {
    // When several active fields are touched, the last one visited becomes the focus. An inactive
    // field is passed over but still counts as touched, so the previous focus then stands.
    const bool anyField = farm::ForFieldsInReach(fieldGroups, Object().Position(), 1.25f, [&](TheField& field) {
        if (!field.IsActive) return;
        field.SetIsNearlyPlayer(true);
        theFieldFocus = &field;
    });
    if (anyField) {
        if (theFieldFocus) {
            theFieldFocus->SetIsNearlyPlayer(true);
            if (theFieldFocus->isUnlocked) CheckLandStatus();
        }
        return;
    }
    // With nothing in reach, a running job ends at once, along with its sound and its half speed.
    StopAtRest();
    theFieldFocus = nullptr;
    if (buttonControl) buttonControl->Object().SetActive(false);
}

void Player::WorkInFront() {
    TheField* focus = theFieldFocus.Get();
    if (focus == nullptr || myState == PlayerState::Normal || !focus->theFieldGroupStatus) return;
    const SceneObject& model = animator ? animator->Object() : Object();
    // The work circle has radius 1.4 and is centred 1.4 ahead, so it reaches from the farmer's own
    // position to 2.8 in front.
    const glm::vec3 a = Object().Position() + model.Forward() * 1.4f;
    inReach_.clear();
    // Searches the whole group, so work can cross from the focused field into neighbours of the
    // same crop.
    for (const auto& landRef : focus->theFieldGroupStatus->LandListAll) {
        TheLand* land = landRef.Get();
        if (land != nullptr && land->seedType == focus->fieldType && farm::SphereTouchesTile(a, 1.4f, land->WorldPosition()))
            inReach_.push_back(land);
    }
    const std::int64_t frame = Time::FrameCount();
    switch (myState) {
        case PlayerState::Spraying:
            for (TheLand* land : inReach_) land->ReceiveWater(false);
            // Checked after the tiles have been watered, so that this frame's work is included.
            focus->CheckGrowUpALL();
            if (frame % 60 == 0) farm::PlaySE("SE_water");
            break;
        case PlayerState::Seeding:
            for (TheLand* land : inReach_) land->Seeding(false);
            focus->CheckSeedingALL();
            // On a frame divisible by both 35 and 45, such as 315, only the first sound plays.
            if (frame % 35 == 0) {
                farm::PlaySE("grass_step");
            } else if (frame % 45 == 0) {
                farm::PlaySE("sunshine");
            }
            break;
        case PlayerState::Harvesting: {
            const int capacity = farm::PlayerCapacity(UserData::PlayerStackLv());
            // Tested once per frame before the reachable tiles are cleared, not once per tile.
            if (CarriedTotal() < capacity) {
                if (frame % 30 == 0) farm::PlaySE("grass_step_2");
                for (TheLand* land : inReach_) land->Clearing(false);
                if (!inReach_.empty()) stack.UpdateStack(focus->fieldType, true);
                const int step = UserData::TutorialIndex();
                // 36 tomatoes are nine tiles at 4 each, and the 27 salads below are nine tiles at
                // 3.
                if (step == 5 && UserData::TomatoThuHoach() >= 36) UserData::SetTutorialIndex(6);
                if (step == 2 && UserData::SaladThuHoach() >= 27) UserData::SetTutorialIndex(3);
                if (stack.maxText && stack.maxText->ActiveSelf()) stack.maxText->SetActive(false);
            } else if (stack.maxText && !stack.maxText->ActiveSelf()) {
                stack.maxText->SetActive(true);
            }
            break;
        }
        case PlayerState::Normal: break;
    }
}

// Called every frame while work is on offer, but the delayed reset is armed only when the button
// first appears; later calls just refresh the sprite and hide the tools.
void Player::Offer(const char* sprite) {
    if (buttonControl) {
        buttonControl->SetSpriteName(sprite);
        if (buttonControlBtn) buttonControlBtn->SetAllSprites(sprite);
        SceneObject& button = buttonControl->Object();
        if (!button.ActiveSelf()) {
            // The string_view makes this compare the text; a bare comparison would compare
            // pointers.
            const bool stopsWater = std::string_view(sprite) != "btn_water";
            // The job that was running goes on for half a second, then the
            // farmer stands ready; a tap on the button meanwhile starts the new
            // job at once and is not undone by this reset.
            if (offerReset_ != 0) StopSequence(offerReset_);
            offerReset_ = DelayMethod(this, 0.5f, [this, stopsWater] {
                // Cleared first, so a later tap does not try to stop a timer that has already
                // fired.
                offerReset_ = 0;
                myState = PlayerState::Normal;
                FullSpeed();
                if (stopsWater) farm::StopSE("SE_water");
            });
            button.SetActive(true);
        }
    }
    ShowTools(-1, -1);
}

void Player::CheckLandStatus() {
    if (!theFieldFocus) return;
    // Kept in a member because the button tap acts on this reading. A job that already matches it
    // is not offered again, so the button stays hidden while the work goes on.
    status = theFieldFocus->GetLandStatus();
    switch (status) {
        case LandStatus::Clear:
            if (myState != PlayerState::Seeding) Offer("btn_seed");
            break;
        case LandStatus::HaveSeed:
            if (myState != PlayerState::Spraying) Offer("btn_water");
            break;
        case LandStatus::GrowUp:
            if (myState != PlayerState::Harvesting) Offer("btn_sickle");
            break;
        case LandStatus::None:
            StopAtRest();
            if (buttonControl) buttonControl->Object().SetActive(false);
            ShowTools(-1, -1);
            break;
    }
}

void Player::OnButtonControlClick() {
    if (!theFieldFocus) return;
    if (offerReset_ != 0) {
        // The cancelled reset might have silenced the water, so that is done here, except when
        // watering is the job now starting.
        StopSequence(offerReset_);
        offerReset_ = 0;
        if (status != LandStatus::HaveSeed) farm::StopSE("SE_water");
    }
    farm::PlaySE(Define::SE_BUTTON);
    switch (status) {
        case LandStatus::GrowUp:
            // Jobs are done at half pace: level 1 drops from 6.5 to 3.25 until FullSpeed restores
            // it.
            playerSpeed = SPEED_PER_LEVEL * 0.5f;
            SetAnim("cutting");
            myState = PlayerState::Harvesting;
            ShowTools(4, 4);
            break;
        case LandStatus::HaveSeed:
            playerSpeed = SPEED_PER_LEVEL * 0.5f;
            SetAnim("watering");
            myState = PlayerState::Spraying;
            ShowTools(3, 3);
            break;
        case LandStatus::Clear:
            playerSpeed = SPEED_PER_LEVEL * 0.5f;
            SetAnim("seeding");
            myState = PlayerState::Seeding;
            ShowTools(0, 2);
            break;
        case LandStatus::None: break;
    }
    // Hidden so that the next Offer counts as a new appearance and arms its reset.
    if (buttonControl) buttonControl->Object().SetActive(false);
}

void Player::Inspect(Inspector& out) const {
    out.Field("myState", static_cast<int>(myState));
    out.Field("playerSpeed", playerSpeed);
    out.Field("SPEED_PER_LEVEL", SPEED_PER_LEVEL);
    out.Field("increaseSpeed", increaseSpeed);
    out.Field("direction", direction);
    out.Field("countDownShowPopup", countDownShowPopup_);
    out.Field("IsOtherPopUp", isOtherPopUp_);
    out.Field("status", static_cast<int>(status));
    // An empty string here means that no field is in focus.
    out.Field("theFieldFocus", theFieldFocus ? theFieldFocus->dataKey : std::string());
    out.Field("lastAnim", lastAnim);
    stack.Inspect(out);
}

}  // namespace vt
