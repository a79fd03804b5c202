/*
 * Drives the player character inside the store: walking by drag, stall focus, pick-ups and the
 * store's tutorial steps. Update first passes a row of gates (pop-ups, scene, tutorial, touch
 * area), and a return at one of them stops walking and pick-ups alike. Walk then moves the body,
 * and one overlap query at the resulting position feeds both TouchStalls and PickUps.
 * theStoreFocus lasts from frame to frame and ties the touched stall to the info pop-up and the
 * upgrade calls.
 */
#include "store/player_store.h"

#include <algorithm>
#include <charconv>

#include "core/custom_vibration.h"
#include "core/se_manager.h"
#include "core/user_data.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "store/store_manager.h"
#include "store/the_store.h"

namespace vt {
namespace {
void PlaySE(const char* name) {
    if (auto* se = SEManager::InstanceIfAny()) se->PlaySE(name);
}
void SetActive(const Ref<SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}
bool PointerOnUI() {
    // Without a running application or a UI system the pointer counts as off the UI, so walking
    // stays possible.
    if (!Application::HasCurrent()) return false;
    auto* ui = Application::Current().GetSubsystem<UISystem>();
    return ui != nullptr && ui->PointerOnUI();
}
}  // namespace

// Level 1 gives 6.5 and each further level adds 0.45, so level 11 gives 11.0.
float PlayerStore::SpeedForLevel(int level) { return static_cast<float>(level - 1) * 4.5f * 0.1f + 6.5f; }

glm::vec3 PlayerStore::ClampToStore(glm::vec3 p) {
    p.x = std::clamp(p.x, kMinX, kMaxX);
    p.z = std::clamp(p.z, kMinZ, kMaxZ);
    return p;
}

void PlayerStore::Start() {
    SetAnim("idle");
    Listen(UserData::OnUpdatePlayerSpeedLv, &PlayerStore::UpdatePlayerSpeedLevel);
    // The event covers later changes; this call applies the level the player already has.
    UpdatePlayerSpeedLevel(UserData::PlayerSpeedLv());
    if (auto* gm = GameManager::InstanceIfAny()) {
        Listen(gm->OnSwitchScene, &PlayerStore::SwitchScene);
        SwitchScene(gm->sceneType);
    }
}

void PlayerStore::UpdatePlayerSpeedLevel(int level) { SPEED_PER_LEVEL = playerSpeed = SpeedForLevel(level); }

void PlayerStore::SwitchScene(GameManager::SceneType sceneType) {
    // Drag state left from the previous scene would otherwise carry over into this one.
    direction = glm::vec3(0.0f);
    lastTouch = glm::vec3(0.0f);
    increaseSpeed = 0.0f;
    // With the name forgotten, the next SetAnim sends its trigger even if it asks for the same
    // animation as before.
    lastAnim.clear();
    isBarTutorial = UserData::IsBarTutorial();
    const bool inStore = sceneType == GameManager::SceneType::Store;
    // Entered for the tutorial's store steps: the way back stays shut until
    // they and the first bar visit are done.
    if (inStore && UserData::TutorialIndex() <= 8) farmButtonShut_ = true;
    SetActive(farmButton, inStore && FarmButtonAllowed());
}

// Past step 11 only a bar tutorial in progress (isBarTutorial 1) hides the button. Up to step 11
// the latch set in SwitchScene decides: at step 10 the button is hidden if the store was entered
// at step 8 or earlier.
bool PlayerStore::FarmButtonAllowed() const {
    if (UserData::TutorialIndex() > 11) return isBarTutorial != 1;
    return !farmButtonShut_;
}

void PlayerStore::SetAnim(const std::string& anim) {
    // Walk asks for "run" on each moving frame; only a change of name reaches the animator.
    if (anim == lastAnim) return;
    lastAnim = anim;
    if (animator) animator->SetTrigger(anim);
}

void PlayerStore::UpgradeThisStore() {
    // The upgrade goes to the stall in focus; with no focus nothing happens.
    if (theStoreFocus) theStoreFocus->UpdateStoreLevel();
}

void PlayerStore::SpeedUpThisStore() {
    if (theStoreFocus) theStoreFocus->UpdateSpeedLevel();
}

void PlayerStore::PointArrowAt(const Ref<SceneObject>& target) {
    if (!ArrowTut || !target) return;
    ArrowTut->SetActive(true);
    const glm::vec3 to = target->Position();
    // The target is taken at the arrow's own height, so the arrow turns without tilting. If it
    // lies right at the arrow there is no direction, and the last heading stays.
    glm::vec3 flat = to;
    flat.y = ArrowTut->Position().y;
    if (glm::length(flat - ArrowTut->Position()) > 1e-4f) ArrowTut->LookAt(flat);
    glm::vec3 s = ArrowTut->LocalScale();
    // The arrow's length follows the distance from the player, not from the arrow: 10 units away
    // gives a z scale of -2.
    s.z = glm::length(to - Object().Position()) / -5.0f;
    ArrowTut->SetLocalScale(s);
}

// False when the frame ends here.
bool PlayerStore::TutorialGuidance() {
    // An index past the end of the list yields an empty Ref, which PointArrowAt ignores.
    auto target = [this](std::size_t i) { return i < TargetTutorial.size() ? TargetTutorial[i] : Ref<SceneObject>(); };
    switch (UserData::TutorialIndex()) {
        case 8:
            SetActive(Arrow3D, true);
            PointArrowAt(target(0));
            return true;
        case 9:
            SetActive(handUpgradeUI, true);
            if (Arrow3D) {
                auto p = Arrow3D->LocalPosition();
                p.y = 6.0f;
                Arrow3D->SetLocalPosition(p);
            }
            PointArrowAt(target(0));
            return true;
        case 10:
            PointArrowAt(target(1));
            SetActive(Arrow3D, false);
            return true;
        case 11:
            PointArrowAt(target(2));
            SetActive(Arrow3DAtCash, true);
            SetActive(Arrow3D, false);
            return true;
        default:
            // Before the store's tutorial steps there is nothing to point at.
            if (UserData::TutorialIndex() < 8) {
                SetActive(Arrow3DAtCash, false);
                SetActive(ArrowTut, false);
                SetActive(Arrow3D, false);
                return true;
            }
            // Past step 11 this part runs on every frame that reaches it, so CallCookingButton is
            // called repeatedly, not once.
            if (auto* gm = GameManager::InstanceIfAny()) gm->CallCookingButton();
            SetActive(Arrow3DAtCash, false);
            SetActive(ArrowTut, false);
            SetActive(Arrow3D, false);
            // isBarTutorial is the copy taken at the last scene switch, not a fresh read.
            if (isBarTutorial == 1) {
                // The store player waits until the bar tutorial is done.
                SetAnim("idle");
                return false;
            }
            SetActive(farmButton, true);
            return true;
    }
}

bool PlayerStore::GroundPoint(glm::vec3& out) const {
    const Camera* cam = myCamera ? myCamera.Get() : Camera::Main();
    // With no camera this returns false and leaves out untouched, which is why Walk passes in a
    // zeroed point.
    return cam != nullptr && cam->GroundPoint(Input::MousePosition(), out);
}

void PlayerStore::Walk(bool& holding) {
    const float dt = Time::DeltaTime();
    const glm::vec2 pixel = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) {
        glm::vec3 p{0.0f};
        GroundPoint(p);
        lastTouch = p;
        drag_.Press(pixel);
        if (auto* gm = GameManager::InstanceIfAny()) gm->ShowDragTUT(false);
    }
    if (Input::GetMouseButton(0)) {
        drag_.Hold(myCamera ? myCamera.Get() : Camera::Main(), pixel, direction, lastTouch);
        if (direction != glm::vec3(0.0f)) {
            // Each frame closes part of the gap to playerSpeed, which softens the start: at dt
            // 0.02 the share is 0.16, so the first step from 0 towards 6.5 reaches 1.04.
            increaseSpeed = glm::mix(increaseSpeed, playerSpeed, dt * 8.0f);
            const glm::vec3 next = ClampToStore(Object().Position() + direction * dt * increaseSpeed);
            Object().SetPosition(next);
            // The body gets the same clamped point as the object, so the two agree.
            if (rig) rig->MovePosition(next);
            SetAnim("run");
            const auto frame = Time::FrameCount();
            // Steps alternate every 20 frames: left at 40, right at 60, left at 80. Multiples of
            // 40 must be tested first, as they are multiples of 20 too.
            if (frame % 40 == 0) {
                PlaySE("SE_Foot_L");
            } else if (frame % 20 == 0) {
                PlaySE("SE_Foot_R");
            }
            // Only the model turns: the body is the follow camera's target,
            // and a turning camera would swing the ground under the finger.
            if (animator) {
                SceneObject& model = animator->Object();
                // The clamp stops a long frame from turning past the target: dt 0.2 would give a
                // share of 2 and is cut to 1.
                const glm::vec3 turned = glm::mix(model.Forward(), direction, std::clamp(dt * 10.0f, 0.0f, 1.0f));
                // Facing exactly away at a share of one half, the two vectors cancel and leave no
                // heading to look along.
                if (glm::length(glm::vec3(turned.x, 0.0f, turned.z)) > 1e-4f)
                    model.LookAt(model.Position() + glm::vec3(turned.x, 0.0f, turned.z));
            }
        }
        // A finger held down without moving counts as holding too.
        holding = true;
    }
    if (Input::GetMouseButtonUp(0)) {
        increaseSpeed = glm::mix(increaseSpeed, 0.0f, dt * 8.0f);
        SetAnim("idle");
        direction = glm::vec3(0.0f);
    }
}

void PlayerStore::TouchStalls(const std::vector<Collider*>& near, bool holding) {
    const bool onStall = std::any_of(near.begin(), near.end(), [](Collider* c) { return c->Tag() == "StoreTag"; });
    // A focused stall keeps the focus while a StoreTag collider is in range, whichever stall it
    // belongs to. Because of the return below, a new stall can be picked on the next frame at the
    // earliest.
    if (theStoreFocus) {
        if (onStall) {
            theStoreFocus->SetIsNearlyPlayer(true, holding);
        } else {
            theStoreFocus->FarAway();
            theStoreFocus = nullptr;
        }
        return;
    }
    for (Collider* c : near) {
        if (c->Tag() != "StoreTag") continue;
        auto* stall = c->AttachedObject().GetComponentInParent<TheStore>();
        if (stall == nullptr || !stall->IsActive) continue;
        stall->SetIsNearlyPlayer(true, holding);
        theStoreFocus = stall;
    }
}

void PlayerStore::PickUps(const std::vector<Collider*>& near) {
    for (Collider* c : near) {
        SceneObject& o = c->AttachedObject();
        const std::string& tag = c->Tag();
        if (tag == "GEM") {
            auto* stall = o.GetComponentInParent<TheStore>();
            if (stall != nullptr && !stall->_wasStolen)
                stall->GetCoin(Object().LocalPosition() + glm::vec3(0.0f, 1.0f, 0.0f));
        } else if (tag == "ThiefTag") {
            // Touching a thief restarts a half-second hold on collecting DropGem objects, as those
            // need the delay to be below zero.
            delayShowCashDrop = 0.5f;
            OnTouchThief.Invoke(&o);
        } else if (tag == "GiftBox") {
            OnTouchGiftBox.Invoke(&o);
        } else if (tag == "DropGem" && delayShowCashDrop < 0.0f && !o.IsDestroyed()) {
            // Only about half of the pick-ups play the sound.
            if (Random::Range(0, 100) > 50) PlaySE("se_maoudamashii_se_sound12");
            int amount = 0;
            const std::string& name = o.Name();
            // The object's name carries its value: "25" adds 25 coins. A name that does not begin
            // with a number leaves the amount at 0.
            std::from_chars(name.data(), name.data() + name.size(), amount);
            UserData::AddCoins(amount);
            CustomVibration::Do(EVibrationType::VibrateSuperLight_Peek);
            // An object with several colliders can appear more than once in the list; the
            // IsDestroyed test above then keeps it from paying again.
            Destroy(&o);
        }
    }
}

void PlayerStore::Update() {
    auto* gm = GameManager::InstanceIfAny();
    if (isOtherPopUp_ || gm == nullptr || gm->sceneType != GameManager::SceneType::Store) return;
    // Guidance comes before the touch test, so the arrows stay up to date while the pointer is in
    // the blocked top band.
    if (!TutorialGuidance()) return;
    // touchTopY is a fraction of the screen height: at 0.8 on a 1000-pixel screen, a pointer above
    // 800 ends the frame here.
    if (Input::MousePosition().y > touchTopY * static_cast<float>(Screen::Height()) || gm->isShowingLevelUpPopUp)
        return;

    auto* manager = StoreManager::InstanceIfAny();
    if (manager != nullptr) {
        int& status = manager->isShowingUIStatus;
        // After a pop-up closes, the status returns to kNoPopup only once the player has left the
        // stall; otherwise the pop-up would reopen on the spot.
        if (status == StoreManager::kJustClosed && !theStoreFocus) status = StoreManager::kNoPopup;
        if (status == StoreManager::kPopupOpen) return;
        if (status == StoreManager::kNoPopup && theStoreFocus && theStoreFocus->IsActive &&
            theStoreFocus->isUnlocked && theStoreFocus->countDownShowPopup < 0) {
            TheStore& stall = *theStoreFocus;
            stall.HideCirlceFill();
            stall.wasShowPopup = true;
            manager->ShowStoreInfo(stall.storeLevel, stall.speedLevel, stall.MyLevel);
        }
    }

    // This stays false while the pointer is on the UI, so a stall in range keeps its focus but is
    // told that nobody is holding.
    bool holding = false;
    if (!PointerOnUI()) Walk(holding);

    const auto near = Physics::OverlapSphere(Object().Position(), 1.0f);
    TouchStalls(near, holding);
    PickUps(near);
    // The delay runs down only on frames that pass the gates above, so a pop-up also pauses it.
    delayShowCashDrop -= Time::DeltaTime();
}

void PlayerStore::Inspect(Inspector& out) const {
    out.Field("IsOtherPopUp", isOtherPopUp_);
    out.Field("playerSpeed", playerSpeed);
    out.Field("SPEED_PER_LEVEL", SPEED_PER_LEVEL);
    out.Field("increaseSpeed", increaseSpeed);
    out.Field("direction", direction);
    out.Field("lastAnim", lastAnim);
    out.Field("isBarTutorial", isBarTutorial);
    out.Field("hasFocus", static_cast<bool>(theStoreFocus));
    // -1 marks that no stall has the focus.
    out.Field("focusStoreIndex", theStoreFocus ? theStoreFocus->storeIndex : -1);
}

}  // namespace vt
