/*
 * Declares the component that shows saved barn, farmer and staff levels and sells their upgrades.
 * Its prices and counts are working copies of values derived from UserData and the farm rules,
 * refreshed by the update methods and shared by the button checks and the click handlers.
 */
#pragma once
// The barn: its board of per-crop stock rows and its upgrade panel (farmer
// speed and stack, staff count, speed and stack, barn level).
#include <vector>

#include "core/upgrade_button.h"
#include "farm/farm_rules.h"
#include "farm/item_kho.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vt {

class StoreOfFarm : public Component {
public:
    Ref<SceneObject> handAtBarnUpgrade;
    Ref<TextMesh> storeLevelLabel;
    Ref<SceneObject> upgradeStoreUI;
    Ref<UILabel> playerSpeedLvText, playerCurrentSpeedText;
    Ref<UpgradeButton> playerButtonSpeedUp;
    Ref<UILabel> playerSTACKLvText, playerCurrentSTACKText;
    Ref<UpgradeButton> playerButtonSTACK;
    Ref<UILabel> staffAmountText;
    Ref<UpgradeButton> staffButtonBuy;
    Ref<UILabel> staffSpeedLvText, staffCurrentSpeedText;
    Ref<UpgradeButton> staffButtonSpeedUp;
    Ref<UILabel> staffSTACKLvText, staffCurrentSTACKText;
    Ref<UpgradeButton> staffButtonSTACK;
    Ref<UILabel> barnLvText, barnCapacityText;
    Ref<UpgradeButton> barnButtonUpgrade;
    // Indexed by FieldType value; it may be shorter than the number of crops.
    std::vector<Ref<ItemKho>> itemList;
    Ref<SceneObject> topFrame, centerFrame, bottomFrame;
    Ref<SceneObject> myGrid;
    Ref<SceneObject> mainGroup;
    // The six prices hold these values only until their row is first drawn with a level still to
    // buy. At the top level a price is no longer updated.
    int Price = 500;
    int StaffPrice = 1000;
    int PricePlayerSpeed = 400;
    int PriceStaffSpeed = 800;
    int PlayerStackPrice = 200;
    int StaffStackPrice = 400;
    // Crop groups still waiting for a worker at the last count; hiring is refused at 0.
    int countTask = 0;
    // Also decides the size and position of the board.
    int countFruitUnlocked = 0;
    // 0 until the panel is first requested, 1 from the request on, 2 once closed, or half a second
    // after a request below game level 2.
    int isShowingUIStatus = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateBarnLevel(int value);
    void UpdatePlayerSpeedLevel(int value);
    void UpdateStaffSpeedLevel(int value);
    void UpdatePlayerSTACK(int value);
    void UpdateStaffSTACK(int value);
    void UnlockedNewField(int fruitIdx);
    void ShowUpgradePopUp();
    void OnButtonCloseClicked();
    void OnButtonPlayerSpeedUpClicked();
    void OnButtonPlayerStackUp();
    void OnButtonBuyStaffClicked();
    void OnButtonStaffSpeedUpClicked();
    void OnButtonStaffStackUp();
    void OnButtonUpgradeBarnClicked();
    void CHECK_COIN_OTHER_BUTTON();
    void UpdateFrame();
    void Inspect(Inspector& out) const override;

private:
    void Subscribe();
    void CountUnlockedFruits();
    void RefreshHireButton();
    int CountNewTask() const;
    // Pays and raises one row's value; false when it cannot be bought now.
    bool Buy(farm::Upgrade kind, int level, int price, void (*raise)(int));
    // Set by Start; until then OnEnable does not subscribe.
    bool started_ = false;
    // Cleared on disable, because the connections end there and must be made again.
    bool subscribed_ = false;
};

}  // namespace vt
