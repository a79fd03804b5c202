/*
 * Runs the gift box cycle: a box laid on entering the store, a pop-up when it is touched, a reward
 * video, then a timed offer of either a guard or a speed-up. needShowGift says a box is due and
 * isStartOffer holds new ones back while an offer runs. CallNextGift starts the wait for the next
 * box, so whichever way a box or offer ends must reach it. A successful video leaves that to
 * EndOffer.
 */
#include "events/gift_box_manager.h"

#include "core/define.h"
#include "core/se_manager.h"
#include "core/user_data.h"
#include "events/events_rules.h"
#include "events/the_security.h"
#include "platform/tween.h"
#include "services/ads_manager.h"
#include "store/player_store.h"

namespace vt {
namespace {
void SetActive(const Ref<SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

// ---- The box ------------------------------------------------------------------

void GiftBox::Appear(const glm::vec3& localPosition) {
    // A shrink left from the last touch would otherwise go on and pull the fresh box back to zero.
    Tweens::Kill(Object());
    Object().SetLocalPosition(localPosition);
    Object().SetLocalScale(glm::vec3(1.0f));
    wasShowPopup = false;
    Object().SetActive(true);
}

void GiftBox::ShowPopup() {
    // Ignores further touches during the 0.4 s shrink; Appear arms the box again.
    if (wasShowPopup) return;
    wasShowPopup = true;
    SEManager::PlayIfAny("get_item_2");
    // The tween's callback holds a checked reference, as the box may be gone when the shrink ends.
    Ref<GiftBox> self(this);
    Tweens::Scale(Object(), glm::vec3(0.0f), 0.4f).OnComplete([self] {
        // Gone from the floor meanwhile (the store was left): no pop-up.
        if (!self || !self->Object().ActiveSelf()) return;
        if (self->giftBoxManager) self->giftBoxManager->OpenPopup();
        self->Object().SetActive(false);
    });
}

void GiftBox::Inspect(Inspector& out) const { out.Field("wasShowPopup", wasShowPopup); }

// ---- The manager --------------------------------------------------------------

void GiftBoxManager::Start() {
    if (auto* gm = GameManager::InstanceIfAny()) Listen(gm->OnSwitchScene, &GiftBoxManager::SwitchScene);
    if (playerStore) Listen(playerStore->OnTouchGiftBox, &GiftBoxManager::TouchedGiftBox);
}

void GiftBoxManager::TouchedGiftBox(SceneObject* touched) {
    if (touched == nullptr) return;
    // The touch may land on a child of the box, so the search goes up through the parents.
    if (auto* box = touched->GetComponentInParent<GiftBox>()) box->ShowPopup();
}

void GiftBoxManager::CallNextGift() {
    // Marks a box as due and no more; it is laid at the next switch to the store.
    DelayMethod(this, kBoxSeconds, [this] { needShowGift = true; });
}

void GiftBoxManager::HideBox() {
    if (giftBox) giftBox->Object().SetActive(false);
}

// Entering the store lays a box if one is due; switching to another scene takes an untouched box
// away and starts the wait again. At game level 1 or below nothing happens.
void GiftBoxManager::SwitchScene(GameManager::SceneType type) {
    if (UserData::GameLevel() <= 1 || !giftBox) return;
    if (type == GameManager::SceneType::Store) {
        // While an offer runs no new box is laid.
        if (!needShowGift || isStartOffer) return;
        // Used up now, so coming back to the store does not lay a second box before the next wait
        // is over.
        needShowGift = false;
        // Spots lie on a grid of 9 units: draws of 1 and 2 give x = 9 - 13 = -4 and z = 18 - 9 =
        // 9.
        giftBox->Appear({9.0f * static_cast<float>(Random::Range(0, 3)) - 13.0f, 1.3f,
                         9.0f * static_cast<float>(Random::Range(0, 3)) - 9.0f});
        // An untouched box expires. The check for an active box matters because it may have been
        // opened or hidden in the meantime, and those paths start the next wait themselves.
        DelayMethod(this, kBoxSeconds, [this] {
            if (giftBox && giftBox->Object().ActiveSelf()) {
                HideBox();
                CallNextGift();
            }
        });
    } else if (giftBox->Object().ActiveSelf()) {
        HideBox();
        CallNextGift();
    }
}

void GiftBoxManager::OpenPopup() {
    SEManager::PlayIfAny(Define::SE_POPUP);
    if (playerStore) playerStore->SetIsOtherPopUp(true);
    StopAllSequences();
    // A draw above 50 offers the guard, anything else the speed-up. The choice is kept, so
    // StartOffer grants what the pop-up showed and EndOffer undoes the same thing.
    isCallSecurity = Random::Range(0, 100) > 50;
    SetActive(policeGroup, isCallSecurity);
    SetActive(speedUpGroup, !isCallSecurity);
    SetActive(giftPopupUI, true);
}

void GiftBoxManager::OnButtonOKClicked() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    // A second tap while the video is pending would connect and show twice.
    if (waitingForAd_) return;
    waitingForAd_ = true;
    // Connected before the video is requested, so an answer that comes during the call is not
    // missed.
    rewardVideoComplete_ = AdsManager::RewardVideoComplete.Connect(this, &GiftBoxManager::CallbackSuccess);
    if (auto* ads = AdsManager::Instance()) {
        ads->ShowRewardVideo();
    } else {
        // With no ads manager nobody would answer, and the pop-up would stay open; this takes the
        // failure path.
        CallbackSuccess(false);
    }
}

void GiftBoxManager::CallbackSuccess(bool isSuccess) {
    // The event belongs to AdsManager as a whole, so staying connected would let later videos
    // start an offer here.
    rewardVideoComplete_.Disconnect();
    waitingForAd_ = false;
    if (isSuccess) {
        StartOffer();
    } else {
        // No offer means no EndOffer to start the next wait, so it starts here.
        CallNextGift();
    }
    ClosePopup();
}

void GiftBoxManager::OnClosePopupClicked() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    CallNextGift();
    ClosePopup();
}

void GiftBoxManager::ClosePopup() {
    // No box stays due from before the pop-up; the running wait sets the flag again when it is
    // over.
    needShowGift = false;
    SetActive(giftPopupUI, false);
    if (playerStore) playerStore->SetIsOtherPopUp(false);
}

void GiftBoxManager::StartOffer() {
    if (isCallSecurity) {
        SEManager::PlayIfAny("etfx_explosion_sparkle2");
        if (theSecurity) {
            SceneObject& guard = theSecurity->Object();
            // The guard appears where the box stood, at a fixed height of 0.2. Without a box he
            // keeps his own x and z.
            const glm::vec3 box = giftBox ? giftBox->Object().Position() : guard.Position();
            guard.SetPosition({box.x, 0.2f, box.z});
            guard.SetActive(true);
            if (showSecurityEffect) {
                showSecurityEffect->Object().SetPosition(guard.Position() + glm::vec3(0.0f, 1.3f, 0.0f));
                showSecurityEffect->Play();
            }
        }
    } else {
        SEManager::PlayIfAny("etfx_shoot_magic");
        if (auto* gm = GameManager::InstanceIfAny()) gm->SetSpeedUp(true);
    }
    UserData::SaveTimeOfKey(kOfferTimeKey, DateTime::Now());
    // Read back from storage, so the countdown runs from the saved time.
    lastFeedTime = UserData::LoadTimeOfKey(kOfferTimeKey);
    // Must be reset: a mark left from an earlier offer would look like a clock set back, and the
    // new offer would begin with that time already spent.
    elapsedSeen_ = 0.0;
    remaining_ = WaitingTime;
    isStartOffer = true;
    isWaitingDone = false;
    if (offerIcon) offerIcon->SetSpriteName(isCallSecurity ? "pop_icon_security" : "pop_icon_xspeed");
    if (timeText) timeText->SetText(FormatMinutesSeconds(remaining_));
    SetActive(timeGroup, true);
    if (timeGroupMoving) timeGroupMoving->PlayForward();
    DelayMethod(this, 0.2f, [this] {
        if (offerIconScale) offerIconScale->PlayForward();
    });
}

// Wall-clock seconds since the offer started (time paused counts). A clock
// set back does not give the time back: the count carries on from where it was.
double GiftBoxManager::SecondsSinceStart() {
    // Both times are taken in UTC, so a change of time zone does not count as elapsed time.
    const std::int64_t now = DateTime::UtcNow().Ticks();
    const double elapsed = static_cast<double>(now - lastFeedTime.ToUniversalTime().Ticks()) /
                           static_cast<double>(DateTime::kTicksPerSecond);
    if (elapsed < elapsedSeen_) {
        // Moves the start so that the count continues. With 40 s seen and the clock put back 100
        // s, elapsed reads -60; the start becomes now minus 40 s, and the next frame goes on from
        // 40.
        lastFeedTime = DateTime(now - static_cast<std::int64_t>(elapsedSeen_ * DateTime::kTicksPerSecond), DateTimeKind::Utc);
        return elapsedSeen_;
    }
    elapsedSeen_ = elapsed;
    return elapsed;
}

void GiftBoxManager::Update() {
    if (!isStartOffer || isWaitingDone) return;
    remaining_ = OfferRemaining(SecondsSinceStart(), WaitingTime);
    if (timeText) timeText->SetText(FormatMinutesSeconds(remaining_));
    // EndOffer changes both flags tested above, so it runs once per offer.
    if (remaining_ <= 0) EndOffer();
}

void GiftBoxManager::EndOffer() {
    isWaitingDone = true;
    isStartOffer = false;
    if (offerIconScale) offerIconScale->PlayReverse();
    // Mirrors the start: there the group slides in before the icon grows, here the icon shrinks
    // before the group slides out.
    DelayMethod(this, 0.2f, [this] {
        if (timeGroupMoving) timeGroupMoving->PlayReverse();
    });
    // Waits for the icon's 0.2 s plus the slide itself, so the group does not vanish on the way.
    DelayMethod(this, 0.2f + (timeGroupMoving ? timeGroupMoving->Duration() : 0.0f), [this] {
        // An offer started in the meantime uses the same group, which must then stay visible.
        if (!isStartOffer) SetActive(timeGroup, false);
    });
    if (isCallSecurity) {
        if (theSecurity) {
            if (showSecurityEffect) {
                // Placed from the guard's position just before he is hidden, so the effect covers
                // his leaving.
                showSecurityEffect->Object().SetPosition(theSecurity->Object().Position() + glm::vec3(0.0f, 1.3f, 0.0f));
                showSecurityEffect->Play();
            }
            theSecurity->Object().SetActive(false);
        }
    } else if (auto* gm = GameManager::InstanceIfAny()) {
        gm->SetSpeedUp(false);
    }
    SEManager::PlayIfAny("Failed");
    // The wait for the next box counts from the end of the offer, not from its start.
    CallNextGift();
}

void GiftBoxManager::Inspect(Inspector& out) const {
    out.Field("needShowGift", needShowGift);
    out.Field("isCallSecurity", isCallSecurity);
    out.Field("isStartOffer", isStartOffer);
    out.Field("isWaitingDone", isWaitingDone);
    out.Field("remaining", remaining_);
    out.Field("boxShown", giftBox && giftBox->Object().ActiveSelf());
}

}  // namespace vt
