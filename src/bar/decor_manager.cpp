/*
 * Turns pointer input into pouring from six bottles, with the scoring, sounds and drops that go
 * with it. The manager's Update splits each frame into press, hold and release: a press picks a
 * bottle by ray and raises it, a hold steers the selected bottle and starts its pour, and a
 * release stops the pour but leaves the bottle raised. A bottle keeps its own pour state, and its
 * own Update moves the stream and lays drops while that state is on. ResetInit must run between
 * dishes, because it clears the once-per-dish scoring flag and the drops.
 */
#include "bar/decor_manager.h"

#include <algorithm>
#include <cmath>

#include "bar/bar_manager.h"
#include "bar/bar_rules.h"
#include "bar/player_bar.h"
#include "core/custom_vibration.h"
#include "core/define.h"
#include "core/se_manager.h"
#include "core/user_data.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "presentation/localization.h"

namespace vt {
namespace {

// Seconds for a bottle to rise or to go back; both trips run through Lift.
constexpr float kLiftTime = 0.4f;
// Shortest gap in seconds between two drops. The timer is only tested once a frame, so at 60
// frames a second a drop falls on every fifth frame.
constexpr float kDropEvery = 0.08f;
// Full spout-to-dish trips per second, so one dash takes 1 / 2.5 = 0.4 s to fall.
constexpr float kStreamFallsPerSecond = 2.5f;

// With no running application or no UI system, the pointer counts as off the UI and presses go
// through.
bool PointerOnUI() {
    auto* ui = Application::HasCurrent() ? Application::Current().GetSubsystem<UISystem>() : nullptr;
    return ui != nullptr && ui->PointerOnUI();
}

}  // namespace

// ---------------------------------------------------------------- one bottle

void DecoreBottle::Lift(const glm::vec3& to, const glm::vec3& euler) {
    // A lift can start while the return is still running, or the reverse. Ending the old tweens
    // first keeps two of them from pulling the bottle to different places.
    Tweens::Kill(Object());
    Tweens::LocalMove(Object(), to, kLiftTime);
    Tweens::LocalRotate(Object(), euler, kLiftTime);
}

// Runs on every tap, also on a bottle that is already up; the lift then simply aims at the same
// end again.
void DecoreBottle::PickUp() {
    SEManager::PlayIfAny("SE_Select_Vege");
    Lift(targetPos, targetRoot);
    ShowHand(false);
    UserData::SetTutorialBarIndex(3);
}

// Goes back to the local position recorded in Start, with all tilt removed. ResetInit reaches the
// same pose without the animation.
void DecoreBottle::Reverse() { Lift(localpos, glm::vec3(0.0f)); }

// Hold calls this on each frame the bottle moves, so the first test lets the effects start once
// per pour.
void DecoreBottle::StartDecor() {
    if (isStartDecore) return;
    isStartDecore = true;
    if (particle) particle->Play();
    ShowStream(true);
    // isStartDecore ends with each pour, but isUsing lasts until ResetInit. A second pour from the
    // same bottle shows the stream again without changing the score.
    if (isUsing) return;
    isUsing = true;
    auto* player = PlayerBar::InstanceIfAny();
    auto* bar = BarManager::InstanceIfAny();
    if (player == nullptr || bar == nullptr) return;
    // The new score is worked out from the old one and from whether this bottle is the one the
    // order asks for, so it replaces DecorScore and is not added to it.
    player->DecorScore = bar::DecorPointsAfterPour(player->DecorScore, bottleIndex, bar->DecorIdx);
    if (bottleIndex == bar->DecorIdx) bar->RightFlavor();
}

void DecoreBottle::StopDecore() {
    // Release, ResetInit and the hand-over to the guest all call this, often with no pour running;
    // the test makes the extra calls do nothing, so they never cut off SE_Decor.
    if (!isStartDecore) return;
    isStartDecore = false;
    if (particle) particle->Stop();
    ShowStream(false);
    if (auto* se = SEManager::InstanceIfAny()) se->StopSE("SE_Decor");
}

void DecoreBottle::ShowStream(bool show) {
    for (const Ref<SceneObject>& dash : stream)
        if (dash) dash->SetActive(show);
}

// The dashes run down the line from the spout to where the drops land, each
// wrapping back to the spout when it reaches the dish, so the stream flows.
void DecoreBottle::FlowStream() {
    if (stream.empty()) return;
    // The w of 1 makes the bottle's translation apply as well as its rotation, so the stream
    // starts at the spout however the bottle is tilted.
    const glm::vec3 spout = glm::vec3(Object().LocalToWorld() * glm::vec4(spoutLocal, 1.0f));
    const glm::vec3 at = Object().Position();
    // The foot lies straight below the bottle's origin, not below the spout, at the height of
    // dropsRoot. Update lays the drops at this same point, so stream and drops meet.
    const glm::vec3 foot{at.x, dropsRoot ? dropsRoot->Position().y : at.y, at.z};
    streamPhase_ += Time::DeltaTime() * kStreamFallsPerSecond;
    // Keeps only the fraction, so the phase stays in 0 to 1 and loses no precision in a long pour.
    streamPhase_ -= std::floor(streamPhase_);
    const float n = static_cast<float>(stream.size());
    for (std::size_t i = 0; i < stream.size(); ++i) {
        if (!stream[i]) continue;
        // Dashes are spread evenly along the fall. With four dashes and a phase of 0.6, dash 2
        // gets 0.6 + 2/4 = 1.1, which wraps to 0.1, just below the spout.
        float t = streamPhase_ + static_cast<float>(i) / n;
        t -= std::floor(t);
        stream[i]->SetPosition(glm::mix(spout, foot, t));
    }
}

// The stream leaves drops on the dish under the spout while it pours.
void DecoreBottle::Update() {
    if (!isStartDecore) return;
    FlowStream();
    // The stream flows even for a bottle that has no drop template or no place to put drops.
    if (!dropsRoot || dropTemplate.empty()) return;
    dropTimer_ -= Time::DeltaTime();
    if (dropTimer_ > 0.0f) return;
    dropTimer_ = kDropEvery;
    SceneObject* drop = Instantiate(dropTemplate, dropsRoot.Get());
    if (drop == nullptr) return;
    const glm::vec3 at = Object().Position();
    drop->SetPosition({at.x, dropsRoot->Position().y, at.z});
    drop->SetName("DecorDrop_" + std::to_string(bottleIndex));
    // Remembered so that ResetInit can destroy the drop later, even after it has been moved under
    // another parent.
    drops_.emplace_back(drop);
}

void DecoreBottle::ResetInit() {
    isUsing = false;
    StopDecore();
    for (const Ref<SceneObject>& d : drops_)
        if (d) Destroy(d.Get());
    drops_.clear();
    // The tween must end before the pose is set, or a running lift would move the bottle away
    // again on the next frame.
    Tweens::Kill(Object());
    Object().SetLocalPosition(localpos);
    Object().SetLocalEulerAngles(glm::vec3(0.0f));
}

// The drops change parent but stay in drops_, so the later ResetInit still finds and destroys
// them. With a null parent only the pour stops and the drops stay where they are.
void DecoreBottle::DecorDoneEmptyParrent(SceneObject* newParrent) {
    StopDecore();
    // The drops go with the dish to the guest.
    if (newParrent != nullptr)
        for (const Ref<SceneObject>& d : drops_)
            if (d) d->SetParent(newParrent, true);
}

void DecoreBottle::ShowHand(bool show) {
    if (handTut) handTut->SetActive(show);
}

int DecoreBottle::DropCount() const {
    // Empty references are left out, so the result can be lower than the size of drops_.
    return static_cast<int>(std::count_if(drops_.begin(), drops_.end(), [](const Ref<SceneObject>& d) { return static_cast<bool>(d); }));
}

void DecoreBottle::Inspect(Inspector& out) const {
    out.Field("bottleIndex", bottleIndex);
    out.Field("isUsing", isUsing);
    out.Field("pouring", isStartDecore);
    out.Field("drops", DropCount());
    out.Field("stream", static_cast<int>(std::count_if(stream.begin(), stream.end(), [](const Ref<SceneObject>& d) { return d && d->ActiveSelf(); })));
}

// ---------------------------------------------------------------- the set

Camera* DecorManager::RayCamera() const {
    // The main camera wins; myCamera is used only when there is none.
    if (Camera* main = Camera::Main()) return main;
    return myCamera.Get();
}

std::string DecorManager::DragGuide() const { return Localization::Text("bar.swipe_guide"); }

void DecorManager::Update() {
    auto* player = PlayerBar::InstanceIfAny();
    if (player != nullptr && player->isEndBar) return;
    // Only the press is tested against the UI, so a drag that began on the dish goes on when it
    // slides over a button. Press runs before Hold in the same frame and sets lastTouch, so the
    // first frame of a drag gives no direction and no jump.
    if (Input::GetMouseButtonDown(0) && !PointerOnUI()) Press();
    if (Input::GetMouseButton(0)) Hold();
    if (Input::GetMouseButtonUp(0)) Release();
}

void DecorManager::Press() {
    Camera* cam = RayCamera();
    if (cam == nullptr) return;
    // A first pass sets the point the drag is measured from; bottles are looked for in a second
    // pass.
    for (const RaycastHit& hit : Physics::RaycastAll(cam->ScreenPointToRay(Input::MousePosition())))
        if (hit.collider->Tag() == "DecorTag") lastTouch = hit.point;
    for (const RaycastHit& hit : Physics::RaycastAll(cam->ScreenPointToRay(Input::MousePosition()))) {
        if (hit.collider->Tag() != "DecorBottle") continue;
        const std::string& name = hit.collider->Object().Name();
        // Accepts exactly "B1" to "B6", which keeps the index below inside the array: "B3" gives
        // '3' - '1' = 2, while "B7" and "B10" are passed over.
        if (name.size() != 2 || name[0] != 'B' || name[1] < '1' || name[1] > '6') continue;
        // wasShowHelpDecor steps through 0 (guide not shown yet), 1 (shown) and 2 (its hiding is
        // scheduled).
        if (wasShowHelpDecor == 0) {
            if (auto* bar = BarManager::InstanceIfAny()) bar->ShowGuide(true, DragGuide());
            wasShowHelpDecor = 1;
        }
        DecoreBottle* bottle = bottles[static_cast<std::size_t>(name[1] - '1')].Get();
        if (bottle == nullptr) continue;
        // Only one bottle is up at a time. If the ray meets several, each one sends back the one
        // before it and the last hit stays selected.
        if (selectedBottle && selectedBottle.Get() != bottle) selectedBottle->Reverse();
        selectedBottle = bottle;
        bottle->PickUp();
    }
}

void DecorManager::Hold() {
    Camera* cam = RayCamera();
    if (cam == nullptr) return;
    bool found = false;
    glm::vec3 point(0.0f);
    for (const RaycastHit& hit : Physics::RaycastAll(cam->ScreenPointToRay(Input::MousePosition()))) {
        if (hit.collider->Tag() != "DecorTag") continue;
        found = true;
        point = hit.point;
    }
    // A frame off the dish plane has no point to steer by: reading it as the
    // origin would throw the bottle across the box.
    if (!found) return;
    // The direction has length one or zero, so the bottle's speed does not depend on how fast the
    // finger moves.
    direction = PlayerBar::FlatDirection(lastTouch, point);
    if (selectedBottle && glm::length(direction) > 0.001f) {
        const float dt = Time::DeltaTime();
        // Closes a share of the gap to speed 4 on each frame. At 60 frames a second the share is a
        // sixth, giving 0.67, then 1.22; the cap of 1 stops a long frame from overshooting.
        increaseSpeed += (4.0f - increaseSpeed) * std::min(1.0f, 10.0f * dt);
        SceneObject& b = selectedBottle->Object();
        // The bottle's own steering takes over from its lift.
        Tweens::Kill(b, true);
        glm::vec3 p = b.LocalPosition() + direction * dt * increaseSpeed;
        p.x = std::clamp(p.x, kMinX, kMaxX);
        p.z = std::clamp(p.z, kMinZ, kMaxZ);
        b.SetLocalPosition(p);
        // Pouring begins with the first real movement, not with the touch. Holding still
        // afterwards does not end it; Release does.
        selectedBottle->StartDecor();
        CustomVibration::Do(EVibrationType::VibrateSuperLight_Peek);
        if (wasShowHelpDecor == 1) {
            // Moved on before the delay starts, so the following frames do not schedule the hiding
            // again.
            wasShowHelpDecor = 2;
            const std::string text = DragGuide();
            // The text is captured by value because the local is gone when the delayed call runs.
            DelayMethod(this, 2.0f, [text] {
                if (auto* bar = BarManager::InstanceIfAny()) bar->ShowGuide(false, text);
            });
        }
    }
    limitDecorSE -= Time::DeltaTime();
    // Replays the pouring sound about once a second. Release sets the timer to zero, so a new pour
    // is heard at once.
    if (limitDecorSE < 0.0f && selectedBottle && selectedBottle->isStartDecore) {
        limitDecorSE = 1.0f;
        SEManager::PlayIfAny("SE_Decor");
    }
    // Moves the anchor along, so the next direction is measured from this frame and not from the
    // start of the drag.
    lastTouch = point;
}

void DecorManager::Release() {
    // The next drag gathers speed from rest again.
    increaseSpeed = 0.0f;
    limitDecorSE = 0.0f;
    direction = glm::vec3(0.0f);
    if (selectedBottle) selectedBottle->StopDecore();
}

void DecorManager::ResetInit() {
    StopAllSequences();
    for (const Ref<DecoreBottle>& b : bottles)
        if (b) b->ResetInit();
    selectedBottle = nullptr;
    // Lets the swipe guide appear again for the next dish.
    wasShowHelpDecor = 0;
    limitDecorSE = 0.0f;
}

void DecorManager::DecorDoneEmptyParrent(SceneObject* newParrent) {
    for (const Ref<DecoreBottle>& b : bottles)
        if (b) b->DecorDoneEmptyParrent(newParrent);
}

void DecorManager::CheckShowHandTut() {
    auto* bar = BarManager::InstanceIfAny();
    // Hands exist here for the first three bottles only. Any other index leaves them as they were;
    // an index of 1 shows the second hand and hides the first and third.
    if (bar == nullptr || bar->DecorIdx < 0 || bar->DecorIdx > 2) return;
    for (int i = 0; i < 3; ++i)
        if (bottles[static_cast<std::size_t>(i)]) bottles[static_cast<std::size_t>(i)]->ShowHand(i == bar->DecorIdx);
}

void DecorManager::Inspect(Inspector& out) const {
    out.Field("selected", selectedBottle ? selectedBottle->Object().Name() : std::string());
    out.Field("wasShowHelpDecor", wasShowHelpDecor);
    int drops = 0;
    for (const Ref<DecoreBottle>& b : bottles)
        if (b) drops += b->DropCount();
    out.Field("drops", drops);
}

}  // namespace vt
