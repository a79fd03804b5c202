#include "events/offline_reward_manager.h"

#include "core/define.h"
#include "core/game_manager.h"
#include "core/main_manager.h"
#include "core/se_manager.h"
#include "core/title_manager.h"
#include "core/user_data.h"
#include "events/events_rules.h"
#include "farm/player.h"
#include "platform/settings_store.h"
#include "services/ads_manager.h"

namespace vt {

bool OfflineRewardManager::ShowingAds() {
    const MainManager* main = MainManager::InstanceIfAny();
    return main != nullptr && main->IsShowingAds;
}

void OfflineRewardManager::FreezeFarmer(bool frozen) {
    if (Player* farmer = Player::InstanceIfAny()) farmer->SetIsOtherPopUp(frozen);
}

void OfflineRewardManager::Start() {
    if (Loading) Loading->SetActive(true);
    DelayMethod(this, kLoadingSeconds, [this] {
        if (Loading) Destroy(Loading.Get());
        IsFirstOpenGame = false;
        Check(0.0);
        if (auto* ads = AdsManager::Instance()) ads->ShowBanner(true);
    });
}

void OfflineRewardManager::StoreDeparture() { UserData::SaveTimeOfKey(Key_Next_Reward_DateTime, DateTime::Now()); }

void OfflineRewardManager::SaveProgress() {
    // While the pop-up is open the earlier departure still counts; a
    // full-screen ad is no departure.
    if (PopupOpen() || ShowingAds()) return;
    StoreDeparture();
}

void OfflineRewardManager::OnApplicationPause(bool paused) {
    // Leaving is written by the save that the pause runs (SaveProgress).
    if (paused || IsFirstOpenGame || ShowingAds()) return;
    Check(kResumeThreshold);
}

void OfflineRewardManager::Check(double threshold) {
    // Never left before (a first start): no time away. A clock set back
    // before the departure counts as no time away either.
    const bool everLeft = SettingsStore::Current().HasKey(Key_Next_Reward_DateTime);
    const DateTime departure = UserData::LoadTimeOfKey(Key_Next_Reward_DateTime);
    const double t = everLeft ? SecondsAway(departure.ToUniversalTime().Ticks(), DateTime::UtcNow().Ticks()) : 0.0;
    const int g = UserData::GameLevel();
    lastAway_ = t;
    if (g <= 1 || t <= threshold) {
        if (threshold <= 0.0) {
            FreezeFarmer(false);
            hintPending_ = true;
            if (content) content->SetActive(false);
        }
        return;
    }
    if (content) content->SetActive(true);
    SEManager::PlayIfAny(Define::SE_POPUP);
    FreezeFarmer(true);
    bonusCoin = OfflineBonus(g, t);
    if (coinText) coinText->SetText("+" + Define::ConvertCoinView(bonusCoin, 2));
    CenterCoinLabel();
    if (buttonGet) buttonGet->SetActive(false);
    DelayMethod(this, 0.5f, [this] {
        if (buttonGet) buttonGet->SetActive(true);
    });
}

void OfflineRewardManager::CenterCoinLabel() {
    if (!coinText) return;
    glm::vec3 p = coinText->Object().LocalPosition();
    p.x = OfflineLabelX(CharacterCount(coinText->Text()));
    coinText->Object().SetLocalPosition(p);
}

void OfflineRewardManager::OnButtonGetClick() {
    if (!PopupOpen()) return;
    SEManager::PlayIfAny(Define::SE_BUTTON);
    FreezeFarmer(false);
    if (NeedShowTutWhenOpenGame) {
        NeedShowTutWhenOpenGame = false;
        hintPending_ = true;
    }
    UserData::AddCoins(bonusCoin);
    if (content) content->SetActive(false);
}

// The drag-to-walk hint waits for the title to go: over the title it would
// point at nothing the player can drag yet.
void OfflineRewardManager::Update() {
    if (!hintPending_ || CurrentScene().FindObjectOfType<TitleManager>() != nullptr) return;
    hintPending_ = false;
    if (auto* gm = GameManager::InstanceIfAny()) gm->ShowDragTUT(true);
}

void OfflineRewardManager::Inspect(Inspector& out) const {
    out.Field("bonusCoin", bonusCoin);
    out.Field("IsFirstOpenGame", IsFirstOpenGame);
    out.Field("NeedShowTutWhenOpenGame", NeedShowTutWhenOpenGame);
    out.Field("secondsAway", lastAway_);
    out.Field("popupOpen", PopupOpen());
}

}  // namespace vt
