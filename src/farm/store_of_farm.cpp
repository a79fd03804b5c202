/*
 * Draws the barn's stock board and upgrade panel from the saved levels, coins and unlocked crops,
 * and carries out the purchases made there. Start fills everything once and then subscribes; after
 * that, level signals redraw single rows and a new crop re-lays the board. Drawing a row caches
 * its price in a member, and both the affordability check and the click handlers use that cached
 * price. Clicks go through Buy, which takes the coins and raises the level.
 */
#include "farm/store_of_farm.h"

#include <algorithm>
#include <string>

#include "core/define.h"
#include "core/game_manager.h"
#include "core/user_data.h"
#include "farm/farm_sound.h"
#include "farm/staff_manager.h"
#include "platform/settings_store.h"
#include "presentation/localized_text.h"

namespace vt {
namespace {

void SetText(const Ref<UILabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// Labels and button of one level row.
void ShowRow(farm::Upgrade kind, int level, int& price, const Ref<UILabel>& lvText, const Ref<UILabel>& valueText,
             const Ref<UpgradeButton>& button, bool percent) {
    SetLocalizedText(lvText, "level", {std::to_string(level)});
    const int value = farm::UpgradeValue(kind, level);
    SetText(valueText, std::to_string(value) + (percent ? "%" : ""));
    if (!button) return;
    // The price is written only while another level can be bought. At the top level the old price
    // stays in the member and the button gets its other flag instead.
    if (farm::UpgradeBuyable(kind, level)) {
        price = farm::UpgradePrice(kind, level);
        button->SetPriceText(Define::ConvertCoinView(price, 2));
        button->SetButtonEnable(UserData::Coins() >= price, false);
    } else {
        button->SetButtonEnable(false, true);
    }
}

}  // namespace

// Before Start has run this does nothing, because Start subscribes by itself once the first values
// are drawn.
void StoreOfFarm::OnEnable() {
    if (started_) Subscribe();
}

void StoreOfFarm::OnDisable() { subscribed_ = false; }  // the connections end with the disable

void StoreOfFarm::Subscribe() {
    // Start and OnEnable both lead here; without the flag a signal could be connected twice and
    // each redraw would run double.
    if (subscribed_) return;
    subscribed_ = true;
    ListenWhileEnabled(UserData::OnUpdateStoreOfFarmLevel, &StoreOfFarm::UpdateBarnLevel);
    ListenWhileEnabled(UserData::OnUnlockedNewField, &StoreOfFarm::UnlockedNewField);
    ListenWhileEnabled(UserData::OnUpdatePlayerSpeedLv, &StoreOfFarm::UpdatePlayerSpeedLevel);
    ListenWhileEnabled(UserData::OnUpdateStaffSpeedLv, &StoreOfFarm::UpdateStaffSpeedLevel);
    ListenWhileEnabled(UserData::OnUpdatePlayerStackLv, &StoreOfFarm::UpdatePlayerSTACK);
    ListenWhileEnabled(UserData::OnUpdateStaffStackLv, &StoreOfFarm::UpdateStaffSTACK);
}

int StoreOfFarm::CountNewTask() const {
    auto* manager = StaffManager::InstanceIfAny();
    // Without a staff manager the count is 0, which keeps the hire button disabled.
    return manager != nullptr ? manager->CountNewTask() : 0;
}

// Reads countTask without refreshing it, so callers update the count first.
void StoreOfFarm::RefreshHireButton() {
    const int staff = UserData::StaffAmount();
    SetText(staffAmountText, std::to_string(staff));
    if (!staffButtonBuy) return;
    if (!farm::UpgradeBuyable(farm::Upgrade::HireStaff, staff)) {
        staffButtonBuy->SetButtonEnable(false, true);
        return;
    }
    StaffPrice = farm::UpgradePrice(farm::Upgrade::HireStaff, staff);
    staffButtonBuy->SetPriceText(Define::ConvertCoinView(StaffPrice, 2));
    // Hiring needs a group without a worker as well as the coins: with 5000 coins, a price of 1000
    // and no waiting group, the button stays disabled.
    staffButtonBuy->SetButtonEnable(countTask > 0 && UserData::Coins() >= StaffPrice, false);
}

void StoreOfFarm::Start() {
    started_ = true;
    UpdateBarnLevel(UserData::StoreOfFarmLevel());
    // The order matters: RefreshHireButton reads countTask, and the board's visibility and
    // UpdateFrame read the count that CountUnlockedFruits sets.
    countTask = CountNewTask();
    RefreshHireButton();
    CountUnlockedFruits();
    if (mainGroup) mainGroup->SetActive(countFruitUnlocked > 0);
    UpdateFrame();
    UpdatePlayerSpeedLevel(UserData::PlayerSpeedLv());
    UpdateStaffSpeedLevel(UserData::StaffSpeedLv());
    UpdatePlayerSTACK(UserData::PlayerStackLv());
    UpdateStaffSTACK(UserData::StaffStackLv());
    Subscribe();
}

void StoreOfFarm::UpdateBarnLevel(int value) {
    ShowRow(farm::Upgrade::Barn, value, Price, barnLvText, barnCapacityText, barnButtonUpgrade, false);
    SetLocalizedText(storeLevelLabel, "level", {std::to_string(value)});
    // A level change usually follows a purchase, so the other rows are checked again against the
    // coins that are left.
    CHECK_COIN_OTHER_BUTTON();
}

void StoreOfFarm::UpdatePlayerSpeedLevel(int value) {
    ShowRow(farm::Upgrade::PlayerSpeed, value, PricePlayerSpeed, playerSpeedLvText, playerCurrentSpeedText,
            playerButtonSpeedUp, true);
    CHECK_COIN_OTHER_BUTTON();
}

void StoreOfFarm::UpdateStaffSpeedLevel(int value) {
    ShowRow(farm::Upgrade::StaffSpeed, value, PriceStaffSpeed, staffSpeedLvText, staffCurrentSpeedText,
            staffButtonSpeedUp, true);
    CHECK_COIN_OTHER_BUTTON();
}

void StoreOfFarm::UpdatePlayerSTACK(int value) {
    ShowRow(farm::Upgrade::PlayerStack, value, PlayerStackPrice, playerSTACKLvText, playerCurrentSTACKText,
            playerButtonSTACK, false);
    CHECK_COIN_OTHER_BUTTON();
}

void StoreOfFarm::UpdateStaffSTACK(int value) {
    ShowRow(farm::Upgrade::StaffStack, value, StaffStackPrice, staffSTACKLvText, staffCurrentSTACKText,
            staffButtonSTACK, false);
    CHECK_COIN_OTHER_BUTTON();
}

// Compares the coins with the cached prices and changes only whether each button can be pressed.
// Rows at their top level are skipped, so they keep the look ShowRow gave them. During Start some
// rows are checked against their initial prices, which is harmless because each is redrawn with
// its real price straight after.
void StoreOfFarm::CHECK_COIN_OTHER_BUTTON() {
    const int coins = UserData::Coins();
    auto check = [coins](farm::Upgrade kind, int level, int price, const Ref<UpgradeButton>& b, bool extra) {
        if (b && farm::UpgradeBuyable(kind, level)) b->SetButtonEnable(coins >= price && extra, false);
    };
    check(farm::Upgrade::PlayerSpeed, UserData::PlayerSpeedLv(), PricePlayerSpeed, playerButtonSpeedUp, true);
    check(farm::Upgrade::PlayerStack, UserData::PlayerStackLv(), PlayerStackPrice, playerButtonSTACK, true);
    check(farm::Upgrade::StaffSpeed, UserData::StaffSpeedLv(), PriceStaffSpeed, staffButtonSpeedUp, true);
    check(farm::Upgrade::StaffStack, UserData::StaffStackLv(), StaffStackPrice, staffButtonSTACK, true);
    check(farm::Upgrade::Barn, UserData::StoreOfFarmLevel(), Price, barnButtonUpgrade, true);
    check(farm::Upgrade::HireStaff, UserData::StaffAmount(), StaffPrice, staffButtonBuy,
          countTask > 0);
}

void StoreOfFarm::CountUnlockedFruits() {
    // Counted afresh from the settings each time, so repeated calls do not add up.
    countFruitUnlocked = 0;
    for (int i = 0; i < kFieldTypeCount; ++i) {
        const bool bought =
            SettingsStore::Current().GetInt(UserData::FruitUnlockedKey(static_cast<FieldType>(i)), 0) == 1;
        if (!bought) continue;
        // A crop without a row in itemList still counts as unlocked. Rows are only switched on
        // here, not off.
        if (static_cast<std::size_t>(i) < itemList.size() && itemList[static_cast<std::size_t>(i)])
            itemList[static_cast<std::size_t>(i)]->Object().SetActive(true);
        ++countFruitUnlocked;
    }
}

void StoreOfFarm::UnlockedNewField(int) {
    CountUnlockedFruits();
    // From the second crop on, and above game level 1, the game manager is told and the board's
    // visibility is left alone. With one crop, or at level 1, the board is simply shown.
    if (countFruitUnlocked > 1 && UserData::GameLevel() > 1) {
        if (auto* gm = GameManager::InstanceIfAny()) gm->CanShowCookingButtonAndUpgradeBarn();
        UpdateFrame();
        return;
    }
    if (mainGroup && countFruitUnlocked > 0) mainGroup->SetActive(true);
    UpdateFrame();
}

void StoreOfFarm::UpdateFrame() {
    // The frame is stretched and moved along y only; x and z keep the values set in the scene.
    const auto frame = farm::BoardFrameFor(countFruitUnlocked);
    if (centerFrame) {
        glm::vec3 s = centerFrame->LocalScale();
        s.y = frame.centreScaleY;
        centerFrame->SetLocalScale(s);
        glm::vec3 p = centerFrame->LocalPosition();
        p.y = frame.centreY;
        centerFrame->SetLocalPosition(p);
    }
    if (bottomFrame) {
        glm::vec3 p = bottomFrame->LocalPosition();
        p.y = frame.bottomY;
        bottomFrame->SetLocalPosition(p);
    }
    if (myGrid) {
        // Off and on again re-lays the visible rows.
        myGrid->SetActive(false);
        myGrid->SetActive(true);
        float y = 0.0f;
        for (SceneObject* row : myGrid->Children()) {
            // Hidden rows take up no slot, so the visible ones close up: three active rows land at
            // y 0, -0.65 and -1.3 whatever lies between them.
            if (!row->ActiveSelf()) continue;
            row->SetLocalPosition({0.0f, y, 0.0f});
            y -= 0.65f;
        }
    }
    if (mainGroup) {
        const auto pos = farm::BoardPosition(countFruitUnlocked);
        mainGroup->SetLocalPosition({pos[0], pos[1], pos[2]});
    }
}

void StoreOfFarm::ShowUpgradePopUp() {
    // 1 means the panel was asked for, 2 that it is finished with.
    isShowingUIStatus = 1;
    // Below game level 2 no panel opens. The status still passes through 1 and reaches 2 after
    // half a second, so code waiting for the close is not left hanging.
    if (UserData::GameLevel() < 2) {
        DelayMethod(this, 0.5f, [this] { isShowingUIStatus = 2; });
        return;
    }
    farm::PlaySE(Define::SE_POPUP);
    if (upgradeStoreUI) upgradeStoreUI->SetActive(true);
    // Fields may have been unlocked since the last opening, so the waiting groups are counted
    // again before the hire button is drawn.
    countTask = CountNewTask();
    RefreshHireButton();
    CHECK_COIN_OTHER_BUTTON();
}

void StoreOfFarm::OnButtonCloseClicked() {
    farm::PlaySE(Define::SE_BUTTON);
    isShowingUIStatus = 2;
    if (upgradeStoreUI) upgradeStoreUI->SetActive(false);
    UserData::SetTutorialIndex(13);
    if (handAtBarnUpgrade) handAtBarnUpgrade->SetActive(false);
}

// Tests coins and level again at the moment of the click, since the button's state may be older.
// The coins go first and the level after, so whatever reacts to the new level reads the reduced
// balance: with 1000 coins and a price of 400, level 3 becomes 4 with 600 left. On false nothing
// has changed.
bool StoreOfFarm::Buy(farm::Upgrade kind, int level, int price, void (*raise)(int)) {
    if (UserData::Coins() < price || !farm::UpgradeBuyable(kind, level)) return false;
    farm::PlaySE(Define::SE_BUTTON);
    UserData::SetCoins(UserData::Coins() - price);
    raise(level + 1);
    UserData::SetTutorialIndex(13);
    if (handAtBarnUpgrade) handAtBarnUpgrade->SetActive(false);
    return true;
}

void StoreOfFarm::OnButtonPlayerSpeedUpClicked() {
    Buy(farm::Upgrade::PlayerSpeed, UserData::PlayerSpeedLv(), PricePlayerSpeed, &UserData::SetPlayerSpeedLv);
}

void StoreOfFarm::OnButtonPlayerStackUp() {
    Buy(farm::Upgrade::PlayerStack, UserData::PlayerStackLv(), PlayerStackPrice, &UserData::SetPlayerStackLv);
}

void StoreOfFarm::OnButtonStaffSpeedUpClicked() {
    Buy(farm::Upgrade::StaffSpeed, UserData::StaffSpeedLv(), PriceStaffSpeed, &UserData::SetStaffSpeedLv);
}

void StoreOfFarm::OnButtonStaffStackUp() {
    Buy(farm::Upgrade::StaffStack, UserData::StaffStackLv(), StaffStackPrice, &UserData::SetStaffStackLv);
}

void StoreOfFarm::OnButtonUpgradeBarnClicked() {
    Buy(farm::Upgrade::Barn, UserData::StoreOfFarmLevel(), Price, &UserData::SetStoreOfFarmLevel);
}

void StoreOfFarm::OnButtonBuyStaffClicked() {
    // Buy knows nothing about waiting groups, so that condition is tested here.
    if (countTask <= 0) return;
    const int staff = UserData::StaffAmount();
    if (!Buy(farm::Upgrade::HireStaff, staff, StaffPrice, &UserData::SetStaffAmount)) return;
    // Subscribe does not listen for staff changes, so unlike the other rows this one has to be
    // redrawn by hand, with the price for the next hire.
    countTask = CountNewTask();
    RefreshHireButton();
    CHECK_COIN_OTHER_BUTTON();
}

void StoreOfFarm::Inspect(Inspector& out) const {
    out.Field("isShowingUIStatus", isShowingUIStatus);
    out.Field("countTask", countTask);
    out.Field("countFruitUnlocked", countFruitUnlocked);
    out.Field("Price", Price);
    out.Field("StaffPrice", StaffPrice);
    out.Field("PricePlayerSpeed", PricePlayerSpeed);
    out.Field("PriceStaffSpeed", PriceStaffSpeed);
    out.Field("PlayerStackPrice", PlayerStackPrice);
    out.Field("StaffStackPrice", StaffStackPrice);
}

}  // namespace vt
