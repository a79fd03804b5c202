/*
 * Handles the player's work at the counter: picking produce, moving the knife and passing the cut
 * food on, while holding the scores of all steps. Update sends the pointer to the knife methods,
 * and a release also tries to pick the fruit under it. The third pick leads to ChangeToCutting,
 * and isCutting then blocks picking until the camera switcher's OnBackToBasic event runs
 * RestartSelectFruit. The cut ends in CookHandOver or ChangeToBowl, which score it at once and
 * move board and camera after a delay. Scores add up until ResetScore.
 */
#include "bar/player_bar.h"

#include <cmath>

#include "bar/bar_manager.h"
#include "bar/bar_rules.h"
#include "bar/case_manager.h"
#include "bar/cutting_board.h"
#include "bar/knife2.h"
#include "core/custom_vibration.h"
#include "core/se_manager.h"
#include "core/user_data.h"
#include "farm/fruit.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "presentation/camera_switcher.h"

namespace vt {
namespace {

bool PointerOnUI() {
    auto* ui = Application::HasCurrent() ? Application::Current().GetSubsystem<UISystem>() : nullptr;
    return ui != nullptr && ui->PointerOnUI();
}

void Show(const Ref<SceneObject>& o, bool value) {
    if (o) o->SetActive(value);
}

}  // namespace

// Direction over the counter with height ignored, always of length one or zero. From (1, 5, 2) to
// (4, 9, 6) the flat offset is (3, 0, 4) with length 5, so the result is (0.6, 0, 0.8).
// DecorManager steers its bottles with it too.
glm::vec3 PlayerBar::FlatDirection(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d(to.x - from.x, 0.0f, to.z - from.z);
    const float len = glm::length(d);
    // No move means no direction: never a division by zero.
    return len > 1e-6f ? d / len : glm::vec3(0.0f);
}

Camera* PlayerBar::RayCamera() const {
    if (Camera* main = Camera::Main()) return main;
    return myCamera.Get();
}

void PlayerBar::Update() {
    if (isEndBar) return;
    // A touch that began on a button belongs to the UI, not to the counter.
    if (PointerOnUI()) return;
    // The press comes before the hold so that lastTouch is set when the first direction is
    // measured.
    if (Input::GetMouseButtonDown(0)) PressKnife();
    if (Input::GetMouseButton(0)) HoldKnife();
    if (Input::GetMouseButtonUp(0)) {
        ReleaseKnife();
        // Letting go of a dragged case is not a tap, so it must not pick the fruit that lies under
        // the pointer.
        if (!(caseManager && caseManager->isDraging)) SelectUnderPointer();
    }
}

void PlayerBar::PressKnife() {
    Camera* cam = RayCamera();
    if (cam == nullptr) return;
    for (const RaycastHit& hit : Physics::RaycastAll(cam->ScreenPointToRay(Input::MousePosition())))
        if (hit.collider->Tag() == "KnifeTouch") lastTouch = hit.point;
}

void PlayerBar::HoldKnife() {
    Camera* cam = RayCamera();
    if (cam == nullptr) return;
    bool found = false;
    glm::vec3 point(0.0f);
    for (const RaycastHit& hit : Physics::RaycastAll(cam->ScreenPointToRay(Input::MousePosition()))) {
        if (hit.collider->Tag() != "KnifeTouch") continue;
        found = true;
        // Tweens and the cutting sound start once per hold, on the first frame that meets the
        // knife area; ReleaseKnife undoes them.
        if (!isHoldingKnife) {
            isHoldingKnife = true;
            if (knifeCuttingTween) knifeCuttingTween->SetEnabled(true);
            if (knifeHoldTween) knifeHoldTween->PlayForward();
            SEManager::PlayIfAny("SE_Cutting");
        }
        CustomVibration::Do(EVibrationType::VibrateSuperLight_Peek);
        timingKnife += Time::DeltaTime();
        // The knife's parent turns in a cycle of about 3 s of cutting: forward after 1.5 s, back
        // after 3 s, then again. callRotate keeps the forward turn from being restarted on every
        // frame in between.
        if (timingKnife > 1.5f && !callRotate) {
            callRotate = true;
            if (knifeParentRotate) knifeParentRotate->PlayForward();
        }
        if (timingKnife > 3.0f) {
            timingKnife = 0.0f;
            callRotate = false;
            if (knifeParentRotate) knifeParentRotate->PlayReverse();
        }
        point = hit.point;
    }
    direction = FlatDirection(lastTouch, point);
    // Without a hit, point is still the origin and the direction means nothing, so the knife moves
    // only when found is set.
    if (found && glm::length(direction) > 0.001f && knife) {
        // The speed eases towards 4. With frames of 0.02 s it closes a fifth of the gap each time:
        // 0.8, then 1.44.
        increaseSpeed += (4.0f - increaseSpeed) * std::min(1.0f, 10.0f * Time::DeltaTime());
        glm::vec3 p = knife->LocalPosition() + direction * Time::DeltaTime() * increaseSpeed;
        // The box the knife may move in, in its parent's local space.
        p.x = std::clamp(p.x, -2.5f, -0.5f);
        p.z = std::clamp(p.z, -3.0f, 0.5f);
        knife->SetLocalPosition(p);
    }
    lastTouch = point;
}

void PlayerBar::ReleaseKnife() {
    increaseSpeed = 0.0f;
    direction = glm::vec3(0.0f);
    // Speed and direction are cleared on any release; the rest only after a real hold. timingKnife
    // is kept, so the turning cycle goes on where it stopped.
    if (!isHoldingKnife) return;
    if (auto* se = SEManager::InstanceIfAny()) se->StopSE("SE_Cutting");
    isHoldingKnife = false;
    if (knifeCuttingTween) knifeCuttingTween->SetEnabled(false);
    if (knifeHoldTween) knifeHoldTween->PlayReverse();
}

void PlayerBar::SelectUnderPointer() {
    if (isCutting) return;
    Camera* cam = RayCamera();
    auto* bar = BarManager::Instance();
    if (cam == nullptr || bar == nullptr) return;
    Fruit* picked = nullptr;
    for (const RaycastHit& hit : Physics::RaycastAll(cam->ScreenPointToRay(Input::MousePosition()))) {
        if (hit.collider->Tag() != "Fruit") continue;
        // Touching any fruit brings up the done button, even one that has already been picked up.
        bar->ShowButtonSelectDone();
        Fruit* fruit = hit.collider->AttachedObject().GetComponent<Fruit>();
        if (fruit != nullptr && !fruit->isPickedUp()) {
            picked = fruit;
            break;
        }
    }
    if (picked == nullptr || TargetCuts.empty() || !cuttingBoard) return;
    // Keeps the index valid when fewer than three cut places are set.
    const std::size_t idx = static_cast<std::size_t>(targetCutIdx) % TargetCuts.size();
    // An empty place falls back to the middle of the board. The small random shift keeps pieces
    // from lying exactly on top of each other.
    glm::vec3 to = TargetCuts[idx] ? TargetCuts[idx]->Position() : cuttingBoard->Object().Position();
    to.x += Random::Range(-0.2f, 0.2f);
    to.z += Random::Range(-0.2f, 0.2f);
    // Compares with the entry the order expects at the current cooking index; past the end of the
    // list nothing is wanted.
    const bool wanted = bar->CookingIndex < static_cast<int>(bar->SelectList.size()) &&
                        static_cast<int>(picked->fruitType) == bar->SelectList[static_cast<std::size_t>(bar->CookingIndex)];
    picked->PickTo(to, cuttingBoard->Object());
    // A wrong fruit still goes on the board and counts as one of the three, but earns no point and
    // leaves the hint hand up.
    if (wanted) {
        ++SelectScore;
        bar->HideHandTut();
    }
    targetCutIdx = (targetCutIdx + 1) % 3;
    ++countFruit;
    if (fillSprite) {
        fillSprite->Object().SetActive(true);
        fillSprite->SetFillAmount(static_cast<float>(countFruit) / 3.0f);
    }
    CustomVibration::Do(EVibrationType::VibrateLight_Pop);
    // The count is 3 here, which fills the bar (3 / 3) and ends the picking.
    if (countFruit > 2) ChangeToCutting();
}

void PlayerBar::ChangeToCutting() {
    auto* bar = BarManager::Instance();
    if (fillSprite) fillSprite->Object().SetActive(false);
    if (bar) bar->HideAllButtonDone();
    if (caseManager) caseManager->ShowBasic(false);
    // Set now and not in the delayed part, so a tap during the next second cannot put a fourth
    // fruit on the board.
    isCutting = true;
    // Opens the single hand-over that CookHandOver allows for each cut.
    handedOver_ = false;
    if (bar) bar->HideHandTut();
    DelayMethod(this, 1.0f, [this] {
        if (cameraSwitcher) cameraSwitcher->ChangeToCutting();
        Show(defaultKnife, false);
        Show(knifeGroup, true);
        SEManager::PlayIfAny("SE_ToCuttingBoard");
    });
}

// Shared path to the cooking stations. The two member pointers name the board's move and the
// camera's view, so drying, boiling and steaming differ only in what they pass.
void PlayerBar::CookHandOver(void (CuttingBoard::*journey)(), void (CameraSwitcher::*view)()) {
    // A full cut and the cut-done button in one frame would score the row twice.
    if (handedOver_) return;
    handedOver_ = true;
    Show(defaultKnife, false);
    Show(knifeGroup, false);
    if (auto* bar = BarManager::Instance()) bar->HideAllButtonDone();
    // Scored before the delay, while lastFillAmount still belongs to this cut; the knife sets it
    // to zero when it is next enabled.
    CheckScoreCutting();
    DelayMethod(this, 1.0f, [this, journey, view] {
        // Board and camera are tested when the delay ends, not when it is set up, since either may
        // be gone by then.
        if (cuttingBoard) (cuttingBoard.Get()->*journey)();
        if (cameraSwitcher) (cameraSwitcher.Get()->*view)();
    });
}

void PlayerBar::ChangeToDrying() { CookHandOver(&CuttingBoard::MoveToDryTarget, &CameraSwitcher::ChangeToDrying); }

void PlayerBar::ChangeToBoiling() { CookHandOver(&CuttingBoard::MoveToBoilTarget, &CameraSwitcher::ChangeToBoiling); }

void PlayerBar::ChangeToSteaming() { CookHandOver(&CuttingBoard::MoveToSteamTarget, &CameraSwitcher::ChangeToSteaming); }

// For dishes that go from the board straight to the bowl, with half the delay of the cooking
// stations.
void PlayerBar::ChangeToBowl() {
    Show(defaultKnife, false);
    Show(knifeGroup, false);
    CheckScoreCutting();
    DelayMethod(this, 0.5f, [this] {
        if (cameraSwitcher) cameraSwitcher->ChangeToBowl();
        // With nothing picked the board stays where it is and only the view changes.
        if (cuttingBoard && countFruit > 0) cuttingBoard->MoveToBowlTarget();
    });
}

void PlayerBar::Start() {
    // Picking opens again when the camera switcher reports its return to the basic view, not when
    // BackToBasic is called.
    if (cameraSwitcher) Listen(cameraSwitcher->OnBackToBasic, &PlayerBar::RestartSelectFruit);
}

// targetCutIdx is not reset; three picks bring it round to the place it started from.
void PlayerBar::RestartSelectFruit() {
    isCutting = false;
    countFruit = 0;
    if (fillSprite) {
        fillSprite->SetFillAmount(0.0f);
        fillSprite->Object().SetActive(false);
    }
}

void PlayerBar::BackToBasic() {
    if (cameraSwitcher) cameraSwitcher->BackToBasic();
    if (caseManager) caseManager->ShowBasic(true);
    Show(defaultKnife, true);
    Show(knifeGroup, false);
    if (cuttingBoard) cuttingBoard->BackToFirstPosition();
}

void PlayerBar::ResetScore() {
    // FoodReview calls this when the visit ends; before that the cutting score keeps growing with
    // each cut.
    SelectScore = CuttingScore = FryScore = BoilScore = SteamScore = DecorScore = 0;
}

void PlayerBar::CheckScoreCutting() {
    // Adds to the score, so a dish with several cuts collects points for each. Without a knife the
    // cut is judged as an empty bar.
    CuttingScore += bar::CuttingPoints(knife2 ? knife2->lastFillAmount : 0.0f);
}

void PlayerBar::OnButtonBackToStoreClicked() {
    // There is no scene named "Store": the bar is left the way every visit ends.
    if (auto* gm = GameManager::Instance()) gm->QuitBarNow();
}

void PlayerBar::Inspect(Inspector& out) const {
    out.Field("SelectScore", SelectScore);
    out.Field("CuttingScore", CuttingScore);
    out.Field("FryScore", FryScore);
    out.Field("BoilScore", BoilScore);
    out.Field("SteamScore", SteamScore);
    out.Field("DecorScore", DecorScore);
    out.Field("countFruit", countFruit);
    out.Field("isCutting", isCutting);
    out.Field("isEndBar", isEndBar);
    out.Field("knife", knife ? knife->LocalPosition() : glm::vec3(0.0f));
}

}  // namespace vt
