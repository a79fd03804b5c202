#include "services/popup_view_ads.h"

#include "core/define.h"
#include "core/game_manager.h"
#include "core/se_manager.h"
#include "farm/player.h"
#include "services/ads_manager.h"
#include "store/player_store.h"

namespace vt {

void PopupViewAds::Freeze(bool frozen) {
    if (Player* player = Player::InstanceIfAny()) player->SetIsOtherPopUp(frozen);
    if (playerStore) playerStore->SetIsOtherPopUp(frozen);
}

void PopupViewAds::Show() {
    Object().SetActive(true);
    if (mainChild) mainChild->SetActive(true);
    Freeze(true);
}

void PopupViewAds::OnButtonClosePopupClick() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    Close();
}

void PopupViewAds::Close() {
    Freeze(false);
    Object().SetActive(false);
}

void PopupViewAds::OnButtonViewAds() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    if (mainChild) mainChild->SetActive(false);
    AdsManager::RewardVideoComplete.Add(this, &PopupViewAds::CallbackSuccess);
    if (auto* ads = AdsManager::Instance()) {
        ads->ShowRewardVideo();
    } else {
        AdsManager::RewardVideoComplete.Invoke(false);  // no wrapper: no ad, the wait stays
    }
}

void PopupViewAds::CallbackSuccess(bool ok) {
    AdsManager::RewardVideoComplete.Remove(this, &PopupViewAds::CallbackSuccess);
    // Entering this way leaves the button's countdown running.
    if (ok)
        if (auto* gm = GameManager::Instance()) gm->OnButtonBarClick();
    Close();
}

}  // namespace vt
