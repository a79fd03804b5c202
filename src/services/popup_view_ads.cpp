/*
 * Runs a pop-up that trades a rewarded ad for entry to the bar, and places two banner-height bars.
 * Opening freezes the characters and Close releases them, so the pop-up must leave through Close.
 * The bars recompute their offset from the safe area on each Update.
 */
#include "services/popup_view_ads.h"

#include "core/define.h"
#include "core/game_manager.h"
#include "core/se_manager.h"
#include "farm/player.h"
#include "platform/device.h"
#include "platform/ui.h"
#include "presentation/screen_fit.h"
#include "services/ads_manager.h"
#include "store/player_store.h"

namespace vt {

void PopupViewAds::OnEnable() {
    if (mainChild) mainChild->SetActive(true);
    FreezeCharacters(true);
}

void PopupViewAds::Show() {
    if (!Object().ActiveSelf()) {
        Object().SetActive(true);  // OnEnable does the rest
        return;
    }
    // Activating an object that is already active would not run OnEnable, so it is called
    // directly.
    OnEnable();
}

void PopupViewAds::FreezeCharacters(bool frozen) {
    if (auto* player = Player::InstanceIfAny()) player->SetIsOtherPopUp(frozen);
    if (playerStore) playerStore->SetIsOtherPopUp(frozen);
}

void PopupViewAds::OnButtonClosePopupClick() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    Close();
}

void PopupViewAds::Close() {
    FreezeCharacters(false);
    Object().SetActive(false);
}

void PopupViewAds::OnButtonViewAds() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    if (mainChild) mainChild->SetActive(false);
    // Connect before asking for the ad: with none ready, ShowRewardVideo raises the event at once
    // and a later listener would miss it.
    rewardVideoComplete_ = AdsManager::RewardVideoComplete.Connect(this, &PopupViewAds::CallbackSuccess);
    if (auto* ads = AdsManager::Instance()) {
        ads->ShowRewardVideo();
    } else {
        AdsManager::RewardVideoComplete.Invoke(false);  // no ad wrapper: no reward
    }
}

void PopupViewAds::CallbackSuccess(bool ok) {
    // The event is static and serves other ad flows too; still connected, this pop-up would open
    // the bar for their rewards.
    rewardVideoComplete_.Disconnect();
    if (ok) {
        if (auto* gm = GameManager::InstanceIfAny()) gm->OnButtonBarClick();
    }
    Close();
}

float BannerCentreFromBottom() {
    // The centre is half a banner inside the safe area: a bottom inset of 34 gives 34 + 45 = 79.
    return SafeAreaInsetsFor(Screen::Width(), Screen::Height()).bottom + kBannerHeight * 0.5f;
}

float BannerCentreFromTop() { return SafeAreaInsetsFor(Screen::Width(), Screen::Height()).top + kBannerHeight * 0.5f; }

namespace {
// The anchor applies a changed offset by itself.
void PlaceOnAnchor(Component& c, float y) {
    if (auto* anchor = c.Object().GetComponent<UIAnchor>()) anchor->offset.y = y;
}
}  // namespace

void TopBanner::Update() { PlaceOnAnchor(*this, -BannerCentreFromTop()); }
void BotBanner::Update() { PlaceOnAnchor(*this, BannerCentreFromBottom()); }

}  // namespace vt
