/*
 * Runs the store's two pop-ups and charges for stall upgrades. ShowStoreInfo copies a stall's
 * levels into this object and derives both prices; the upgrade buttons then spend coins, tell the
 * store player to apply the upgrade, and advance the copied level, price and texts. Both pop-ups
 * and ShowAd share isShowingUIStatus, which also decides whether the out-of-vegetables pop-up may
 * open.
 */
#include "store/store_manager.h"

#include "core/define.h"
#include "core/game_manager.h"
#include "core/se_manager.h"
#include "core/user_data.h"
#include "store/player_store.h"
#include "store/store_rules.h"
#include "presentation/localized_text.h"

namespace vt {
namespace {
void PlaySE(const char* name) {
    if (auto* se = SEManager::InstanceIfAny()) se->PlaySE(name);
}
std::string Percent(int value) { return std::to_string(value) + "%"; }

// Below the top level the button shows its price and is enabled only if the coins cover it. At the
// top level it is disabled with the second flag set, and the price text is left as it was.
void RefreshButton(UpgradeButton* button, int level, int price) {
    if (button == nullptr) return;
    if (level < kMaxStallLevel) {
        button->SetPriceText(Define::ConvertCoinView(price, 2));
        button->SetButtonEnable(UserData::Coins() >= price, false);
    } else {
        button->SetButtonEnable(false, true);
    }
}
}  // namespace

void StoreManager::RefreshLevelTexts() {
    SetLocalizedText(storePriceLevelText, "level", {std::to_string(currentLevel)});
    if (storeCurrentPriceText) storeCurrentPriceText->SetText(Percent(PriceRatePercent(currentLevel)));
}

void StoreManager::RefreshSpeedTexts() {
    SetLocalizedText(storeSpeedLevelText, "level", {std::to_string(currentSpeedLevel)});
    if (storeCurrentSpeedText) storeCurrentSpeedText->SetText(Percent(SpeedRatePercent(currentSpeedLevel)));
}

void StoreManager::RefreshLevelButton() { RefreshButton(storeButtonUpgradePrice.Get(), currentLevel, Price); }
void StoreManager::RefreshSpeedButton() { RefreshButton(storeButtonSpeedUp.Get(), currentSpeedLevel, PriceSpeedUp); }

void StoreManager::ShowStoreInfo(int level, int speedLevel, int unlockByGameLevel) {
    PlaySE(Define::SE_POPUP);
    currentLevel = level;
    currentSpeedLevel = speedLevel;
    currentUnlockByGameLevel = unlockByGameLevel;
    isShowingUIStatus = kPopupOpen;
    // Both prices must be set before the button refreshes below, which compare them with the
    // player's coins.
    Price = StallUpgradePrice(level, unlockByGameLevel);
    PriceSpeedUp = SpeedUpgradePrice(speedLevel, unlockByGameLevel);
    RefreshLevelTexts();
    RefreshSpeedTexts();
    RefreshLevelButton();
    RefreshSpeedButton();
    if (upgradePopup) upgradePopup->SetActive(true);
}

void StoreManager::OnButtonUpgradeLevelClicked() {
    // Coins and level are checked again at the click, so a button drawn earlier cannot push the
    // balance below zero or the level past the top.
    if (UserData::Coins() < Price || currentLevel >= kMaxStallLevel) return;
    PlaySE(Define::SE_BUTTON);
    UserData::SetCoins(UserData::Coins() - Price);
    if (playerStore) playerStore->UpgradeThisStore();
    currentLevel = ClampLevel(currentLevel + 1);
    RefreshLevelTexts();
    // The price follows the new level and must change before the button is redrawn: with an unlock
    // level of 3, going from level 1 to 2 raises it from 1500 to 3000.
    Price = StallUpgradePrice(currentLevel, currentUnlockByGameLevel);
    RefreshLevelButton();
    // The coins just spent may have put the other upgrade out of reach, so its button is redrawn
    // too. At the top level its state no longer depends on coins.
    if (currentSpeedLevel < kMaxStallLevel) RefreshSpeedButton();
    EndTutorialUpgradeStep();
}

void StoreManager::OnButtonStoreSpeedUpClicked() {
    if (UserData::Coins() < PriceSpeedUp || currentSpeedLevel >= kMaxStallLevel) return;
    PlaySE(Define::SE_BUTTON);
    UserData::SetCoins(UserData::Coins() - PriceSpeedUp);
    if (playerStore) playerStore->SpeedUpThisStore();
    currentSpeedLevel = ClampLevel(currentSpeedLevel + 1);
    RefreshSpeedTexts();
    PriceSpeedUp = SpeedUpgradePrice(currentSpeedLevel, currentUnlockByGameLevel);
    RefreshSpeedButton();
    if (currentLevel < kMaxStallLevel) RefreshLevelButton();
    EndTutorialUpgradeStep();
}

// Closing the pop-up ends the step just as buying does. Only index 9 moves on to 10, so repeated
// calls leave later steps alone.
void StoreManager::EndTutorialUpgradeStep() {
    if (UserData::TutorialIndex() == 9) UserData::SetTutorialIndex(10);
    if (handUpgradeUI) handUpgradeUI->SetActive(false);
}

void StoreManager::OnButtonClosePopupClicked() {
    PlaySE(Define::SE_BUTTON);
    // This is not yet kNoPopup, so ShowPopupOutOfVegetable keeps refusing until the status is set
    // back to that value.
    isShowingUIStatus = kJustClosed;
    if (upgradePopup) upgradePopup->SetActive(false);
    EndTutorialUpgradeStep();
}

void StoreManager::ShowAd(bool iShow) { isShowingUIStatus = iShow ? kPopupOpen : kNoPopup; }

void StoreManager::ShowPopupOutOfVegetable() {
    auto* gm = GameManager::InstanceIfAny();
    if (isShowingUIStatus != kNoPopup || gm == nullptr) return;
    // The flag lives in the game manager and is set once the pop-up has opened, so later calls
    // return here for as long as it stays set.
    if (gm->sceneType != GameManager::SceneType::Store || gm->WasShowPopupOutOfVegetable) return;
    PlaySE(Define::SE_POPUP);
    isShowingUIStatus = kPopupOpen;
    if (playerStore) playerStore->SetIsOtherPopUp(true);
    if (popupOutOfVegetable) popupOutOfVegetable->SetActive(true);
    gm->WasShowPopupOutOfVegetable = true;
}

void StoreManager::OnButtonClosePopupOutOfVegetable() {
    PlaySE(Define::SE_BUTTON);
    // Unlike the stall pop-up, this one goes straight to kNoPopup without passing through
    // kJustClosed.
    isShowingUIStatus = kNoPopup;
    if (playerStore) playerStore->SetIsOtherPopUp(false);
    if (popupOutOfVegetable) popupOutOfVegetable->SetActive(false);
}

void StoreManager::Inspect(Inspector& out) const {
    out.Field("isShowingUIStatus", isShowingUIStatus);
    out.Field("Price", Price);
    out.Field("PriceSpeedUp", PriceSpeedUp);
    out.Field("currentLevel", currentLevel);
    out.Field("currentSpeedLevel", currentSpeedLevel);
    out.Field("currentUnlockByGameLevel", currentUnlockByGameLevel);
    out.Field("theCustomerBase", theCustomerBase);
}

}  // namespace vt
