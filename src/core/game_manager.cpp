/*
 * Moves the game between farm, store and bar by setting sceneType, raising OnSwitchScene and then
 * switching the three object groups. A farm or store click first goes through an interstitial,
 * whose closing event runs the real switch; entering and leaving the bar do not ask for one.
 * Tutorial index, game level and unlocked crop count decide which extras, such as the cooking
 * button and the barn upgrade, are offered along the way.
 */
#include "core/game_manager.h"

#include "core/bgm_manager.h"
#include "core/define.h"
#include "core/level_up_manager.h"
#include "core/se_manager.h"
#include "core/user_data.h"
#include "platform/settings_store.h"
#include "platform/tween.h"
#include "presentation/localization.h"
#include "presentation/localized_text.h"
#include "services/ads_manager.h"

namespace vt {

void GameManager::Init() {
    Localization::SetJapaneseFont(japaneseFont);
    Listen(UserData::OnUpdateGameLevel, &GameManager::UpdateGameLevel);
    // Run once by hand so that the label and barn trigger match the saved level without waiting
    // for a level change.
    UpdateGameLevel(UserData::GameLevel());
    Listen(OnSwitchScene, &GameManager::SwitchScene);
}

void GameManager::Start() {
    if (auto* bgm = BGMManager::Instance()) bgm->PlayBGM(kFarmMusic);
    if (UserData::TutorialIndex() > 11) CallCookingButton();
}

void GameManager::SwitchScene(SceneType type) {
    // Going to the farm or the bar clears the flag; entering the store leaves it as it was.
    if (type != SceneType::Store) WasShowPopupOutOfVegetable = false;
}

void GameManager::OnButtonStoreClick() {
    if (sceneType == SceneType::Store) return;
    AskInterstitialThen(&GameManager::FinishedInterStoreClick);
}

void GameManager::AskInterstitialThen(void (GameManager::*finish)()) {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    // Connected before the ad is requested, because the closing event may be raised inside the
    // calls below and would otherwise be missed.
    interAdClose_ = AdsManager::InterAdClose.Connect(this, finish);
    if (auto* ads = AdsManager::Instance()) {
        ads->ShowInterstitial();
    } else {
        AdsManager::InterAdClose.Invoke();  // no wrapper: the flow ends at once
    }
}

void GameManager::FinishedInterStoreClick() {
    // InterAdClose is shared by the whole game, so the connection is dropped first; left in place,
    // the end of a later ad would switch the scene again.
    interAdClose_.Disconnect();
    EnterStore();
}

void GameManager::EnterStore() {
    // Set before the event is raised, so a listener that reads sceneType already sees the store.
    sceneType = SceneType::Store;
    OnSwitchScene.Invoke(SceneType::Store);
    ShowStore(true);
    ShowFarm(false);
    ShowBar(false);
    // The drag hint belongs to one tutorial step: the visit made at index 7 moves it to 8 and
    // shows the hint, and a later visit hides it.
    if (UserData::TutorialIndex() == 7) {
        UserData::SetTutorialIndex(8);
        ShowDragTUT(true);
    } else {
        ShowDragTUT(false);
    }
    if (UserData::TutorialIndex() > 11) CallCookingButton();
}

void GameManager::OnButtonFarmClick() {
    if (sceneType == SceneType::Farm) return;
    AskInterstitialThen(&GameManager::FinishedInterFarmClick);
}

void GameManager::FinishedInterFarmClick() {
    interAdClose_.Disconnect();
    EnterFarm();
}

void GameManager::EnterFarm() {
    sceneType = SceneType::Farm;
    OnSwitchScene.Invoke(SceneType::Farm);
    ShowFarm(true);
    ShowBar(false);
    ShowStore(false);
    if (UserData::TutorialIndex() > 11) CallCookingButton();
}

void GameManager::OnButtonBarClick() {
    if (sceneType == SceneType::Bar) return;
    if (auto* ads = AdsManager::Instance()) ads->ShowBanner(false);
    // Remembered for QuitBarNow. The check above returns when the bar is already open, so the bar
    // cannot be stored as its own way back.
    previousSceneType = sceneType;
    sceneType = SceneType::Bar;
    if (ButtonQuitBar) ButtonQuitBar->SetActive(true);
    if (SettingButton) SettingButton->SetActive(false);
    if (SpecialTimerGroup) SpecialTimerGroup->SetActive(false);
    if (ButtonGoToBar) ButtonGoToBar->SetActive(false);
    OnSwitchScene.Invoke(SceneType::Bar);
    ShowDragTUT(false);
    ShowBar(true);
    ShowStore(false);
    ShowFarm(false);
    UserData::SetWaitingTimeOfButtonBar(1800);
    // Raised last, so listeners find the bar's objects shown and those of the farm and store
    // hidden.
    OnBarEntered.Invoke();
}

void GameManager::OnButtonQuitBarClick() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    // The cooking bar's quit confirmation listens here once it exists; until
    // then the quit is confirmed at once.
    if (OnQuitBarRequested.Count() == 0) {
        QuitBarNow();
    } else {
        OnQuitBarRequested.Invoke();
    }
}

void GameManager::QuitBarNow() {
    if (auto* ads = AdsManager::Instance()) ads->ShowBanner(true);
    // The FromBar variants return without an interstitial. They also bring back the cooking button
    // through EnterFarm or EnterStore, which is why it is not among the objects restored below.
    if (previousSceneType == SceneType::Farm) {
        OnButtonFarmClickFromBar();
    } else {
        OnButtonStoreClickFromBar();
    }
    if (ButtonQuitBar) ButtonQuitBar->SetActive(false);
    if (SettingButton) SettingButton->SetActive(true);
    if (SpecialTimerGroup) SpecialTimerGroup->SetActive(true);
    OnBarLeft.Invoke();
}

void GameManager::OnButtonStoreClickFromBar() {
    if (sceneType == SceneType::Store) return;
    SEManager::PlayIfAny(Define::SE_BUTTON);
    EnterStore();
}

void GameManager::OnButtonFarmClickFromBar() {
    if (sceneType == SceneType::Farm) return;
    SEManager::PlayIfAny(Define::SE_BUTTON);
    EnterFarm();
}

void GameManager::ShowGroup(const std::vector<Ref<SceneObject>>& list, bool value) {
    for (const auto& o : list)
        if (o) o->SetActive(value);
}

void GameManager::ShowFarm(bool value) {
    ShowGroup(FarmList, value);
    auto* bgm = BGMManager::Instance();
    // The farm objects have been switched by now; without a music manager only the sound part is
    // skipped.
    if (bgm == nullptr) return;
    if (value) {
        bgm->PlayBGM(kFarmMusic);
    } else {
        bgm->StopBGM();
    }
}

void GameManager::ShowStore(bool value) { ShowGroup(StoreList, value); }
void GameManager::ShowBar(bool value) { ShowGroup(BarList, value); }

void GameManager::UpdateGameLevel(int value) {
    // At level 1 the barn upgrade is withheld and the label keeps its text. Level 5 shows the
    // number 5, and level 13 or above the maximum text.
    if (value < 2) {
        if (barnUpgradeTrigger) barnUpgradeTrigger->SetActive(false);
        return;
    }
    if (value >= 13)
        SetLocalizedText(gameLevelText, "hud.game_level_max");
    else
        SetLocalizedText(gameLevelText, "hud.game_level", {std::to_string(value)});
    if (UnlockedCropCount() >= 2) CanShowCookingButtonAndUpgradeBarn();
}

int GameManager::UnlockedCropCount() {
    int unlocked = 0;
    for (int crop = 0; crop < 10; ++crop) {
        // Read from the store on each call, with a missing key counting as locked, so the result
        // follows purchases without a cache to refresh.
        if (SettingsStore::Current().GetInt(UserData::FruitUnlockedKey(static_cast<FieldType>(crop)), 0) == 1)
            ++unlocked;
    }
    return unlocked;
}

void GameManager::CanShowCookingButtonAndUpgradeBarn() {
    if (UserData::TutorialIndex() > 11) CallCookingButton();
    if (barnUpgradeTrigger) barnUpgradeTrigger->SetActive(true);
}

// Only ever switches the button on; OnButtonBarClick hides it. The tutorial condition is left to
// the callers, which test for an index above 11 first.
void GameManager::CallCookingButton() {
    // Without two crops there is no order to cook: the button is not offered.
    if (ButtonGoToBar && UnlockedCropCount() >= 2) ButtonGoToBar->SetActive(true);
}

void GameManager::ShowLevelUpPopUp() {
    // Stays true until the pop-up's close button clears it.
    isShowingLevelUpPopUp = true;
    if (!levelUpManager) return;
    levelUpManager->Object().SetActive(true);
    levelUpManager->ShowPopup();
}

void GameManager::SetSpeedUp(bool value) {
    IsSpeedUp = value;
    OnSpeedUp.Invoke(value);
}

void GameManager::ShowDragTUT(bool value) {
    if (!dragTUT) return;
    Widget* widget = dragTUT->GetComponent<Widget>();
    if (value) {
        dragTUT->SetActive(true);
        if (widget) widget->FadeTo(1.0f, 0.25f);
        return;
    }
    // A hint that is already out of sight needs neither a fade nor a timer.
    if (!dragTUT->ActiveInHierarchy()) return;
    if (widget) widget->FadeTo(0.0f, 0.25f);
    // The delay equals the fade time, so the object is switched off once it has faded out. The
    // reference is tested again because the hint may be gone by then.
    DelayMethod(this, 0.25f, [target = dragTUT] {
        if (target) target->SetActive(false);
    });
}

bool GameManager::ActiveInScene(const SceneObject& o) const {
    auto isSceneGroup = [this](const SceneObject* group) {
        for (const auto* list : {&FarmList, &StoreList, &BarList})
            for (const auto& g : *list)
                if (g.Get() == group) return true;
        return false;
    };
    // Walks from the object up to the root; one inactive ancestor that is not a scene group is
    // enough to answer false. A worker under a hidden farm group still counts as active, but not
    // if a parent in between is switched off.
    for (const SceneObject* at = &o; at != nullptr; at = at->Parent())
        if (!at->ActiveSelf() && !isSceneGroup(at)) return false;
    return true;
}

void GameManager::Inspect(Inspector& out) const {
    out.Field("sceneType", static_cast<int>(sceneType));
    out.Field("previousSceneType", static_cast<int>(previousSceneType));
    out.Field("IsSpeedUp", IsSpeedUp);
    out.Field("isShowingLevelUpPopUp", isShowingLevelUpPopUp);
    out.Field("WasShowPopupOutOfVegetable", WasShowPopupOutOfVegetable);
}

}  // namespace vt
