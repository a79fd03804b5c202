#pragma once
// The store's manager: the stall information pop-up with its two upgrade
// buttons, the out-of-vegetables pop-up, the customer template, and the
// store-wide pop-up status that the store player reads every frame.
#include <string>

#include "core/singleton_component.h"
#include "core/upgrade_button.h"
#include "platform/ui.h"

namespace vt {

class PlayerStore;

class StoreManager : public SingletonComponent<StoreManager> {
public:
    // isShowingUIStatus values.
    static constexpr int kNoPopup = 0;
    static constexpr int kPopupOpen = 1;
    static constexpr int kJustClosed = 2;

    Ref<SceneObject> handUpgradeUI;
    std::string theCustomerBase = "Prefabs/STORE/Customer";
    Ref<SceneObject> upgradePopup;
    Ref<UILabel> storePriceLevelText;
    Ref<UILabel> storeCurrentPriceText;
    Ref<UpgradeButton> storeButtonUpgradePrice;
    Ref<UILabel> storeSpeedLevelText;
    Ref<UILabel> storeCurrentSpeedText;
    Ref<UpgradeButton> storeButtonSpeedUp;
    Ref<PlayerStore> playerStore;
    Ref<SceneObject> popupOutOfVegetable;
    int Price = 0;
    int PriceSpeedUp = 0;
    int currentLevel = 1;
    int currentSpeedLevel = 1;
    int currentUnlockByGameLevel = 1;
    int isShowingUIStatus = kNoPopup;

    void ShowStoreInfo(int level, int speedLevel, int unlockByGameLevel);
    void OnButtonUpgradeLevelClicked();
    void OnButtonStoreSpeedUpClicked();
    void OnButtonClosePopupClicked();
    void ShowAd(bool iShow);
    void ShowPopupOutOfVegetable();
    void OnButtonClosePopupOutOfVegetable();
    void Inspect(Inspector& out) const override;

private:
    void RefreshLevelTexts();
    void RefreshSpeedTexts();
    void RefreshLevelButton();
    void RefreshSpeedButton();
    void EndTutorialUpgradeStep();
};

}  // namespace vt
