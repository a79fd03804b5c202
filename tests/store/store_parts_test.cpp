// The store's other parts in the real scene: upgrades through the information
// pop-up, the out-of-vegetables pop-up, the stock panel, the delivery truck,
// the produce buyer and the store player's walking.
#include <gtest/gtest.h>

#include "core/upgrade_button.h"
#include "farm/player.h"
#include "platform/input.h"
#include "store/store_item_amount_manager.h"
#include "store/vendor_manager.h"
#include "store_fixture.h"

namespace vt {
namespace {

// Plays the store's and farm's parts in the real scene, with GoogleTest's fixture and the scene
// helpers joined in one class. A test usually writes a save inside Prepare, which then rebuilds
// the scene from it, and goes on by calling button handlers directly and running frames. Pointers
// and references to scene objects must be fetched after Prepare, because it clears the old scene.
// Results are read from the parts themselves and from UserData, through which the barn, the truck,
// the stalls and the panels share their amounts.
class StoreParts : public ::testing::Test, public testing::StoreScene {};

UIButton* Button(const char* name) { return UISystem::FindWidget<UIButton>(name); }
// The named object must exist: the result of Find is used unchecked.
UpgradeButton* Upgrade(const char* name) { return CurrentScene().Find(name, true)->GetComponent<UpgradeButton>(); }

TEST_F(StoreParts, UpgradesRaiseTheFocusedStallUpToTen) {
    Prepare([] { BoughtFirstStall(3, 0, 0); });
    TheStore& stall = Stall(1);
    // Set by hand in place of walking the player to the stall; the upgrade handlers work on the
    // focused stall.
    Player().theStoreFocus = &stall;
    UserData::SetCoins(1000000);
    Manager().ShowStoreInfo(stall.storeLevel, stall.speedLevel, stall.MyLevel);
    EXPECT_TRUE(Manager().upgradePopup->ActiveSelf());
    EXPECT_EQ(Manager().isShowingUIStatus, StoreManager::kPopupOpen);
    EXPECT_EQ(Manager().storePriceLevelText->Text(), "等级.1");
    EXPECT_EQ(Manager().storeCurrentPriceText->Text(), "100%");
    EXPECT_EQ(Manager().storeCurrentSpeedText->Text(), "100%");
    EXPECT_EQ(Manager().Price, 500);
    EXPECT_EQ(Manager().PriceSpeedUp, 200);

    int paid = 0;
    // Nine clicks take the stall from level 1 to 10, each costing 500 times the level it leaves:
    // 500 * (1 + ... + 9) = 22500 coins.
    for (int level = 1; level < 10; ++level) {
        paid += 500 * level;
        Manager().OnButtonUpgradeLevelClicked();
    }
    EXPECT_EQ(UserData::Coins(), 1000000 - paid);
    EXPECT_EQ(stall.storeLevel, 10);
    // Stall 1 keeps its save in record 0, so the upgrade is checked both in the live stall and on
    // record.
    EXPECT_EQ(UserData::LoadStore(0).storeLevel, 10);
    EXPECT_EQ(Manager().storePriceLevelText->Text(), "等级.10");
    EXPECT_EQ(Manager().storeCurrentPriceText->Text(), "235%");
    EXPECT_EQ(Upgrade("StoreManager.OnButtonUpgradeLevelClicked")->coinNeedText->Text(), "MAX");
    EXPECT_FALSE(Button("StoreManager.OnButtonUpgradeLevelClicked")->ColliderEnabled());
    // Calling the handler goes past the disabled button, so the handler itself has to refuse the
    // click and leave the coins alone.
    Manager().OnButtonUpgradeLevelClicked();  // ignored at the top
    EXPECT_EQ(UserData::Coins(), 1000000 - paid);
    Frames(1);
    EXPECT_EQ(stall.Store3D->Children().back()->Name(), "stall_10");

    // Without the coins the speed button is off and ignores clicks.
    UserData::SetCoins(150);
    // Opened again so that the buttons are set for the new balance: 150 coins do not cover the
    // speed price of 200.
    Manager().ShowStoreInfo(stall.storeLevel, stall.speedLevel, stall.MyLevel);
    EXPECT_FALSE(Button("StoreManager.OnButtonStoreSpeedUpClicked")->ColliderEnabled());
    Manager().OnButtonStoreSpeedUpClicked();
    EXPECT_EQ(stall.speedLevel, 1);
    // The pop-up stays open while the balance changes, so the handler must look at the current
    // coins: 300 - 200 leaves 100.
    UserData::SetCoins(300);
    Manager().OnButtonStoreSpeedUpClicked();
    EXPECT_EQ(stall.speedLevel, 2);
    EXPECT_EQ(UserData::Coins(), 100);
    EXPECT_EQ(Manager().storeCurrentSpeedText->Text(), "110%");
    EXPECT_EQ(stall.speedLevelLabel->text, "2");

    Manager().OnButtonClosePopupClicked();
    EXPECT_FALSE(Manager().upgradePopup->ActiveSelf());
    // Closing leaves a state of its own, distinct from open, which the test pins right after the
    // click.
    EXPECT_EQ(Manager().isShowingUIStatus, StoreManager::kJustClosed);
}

TEST_F(StoreParts, OutOfVegetablesOpensOncePerVisitAfterTheTutorial) {
    Prepare([] {
        // The stall is bought but neither salad nor tomato is in stock, which is what brings the
        // pop-up.
        BoughtFirstStall(3, 0, 0);
        UserData::SetTutorialIndex(12);
        UserData::SetIsBarTutorial(0);
    });
    Gm().OnButtonStoreClick();
    Seconds(5.0f);
    EXPECT_TRUE(Manager().popupOutOfVegetable->ActiveSelf());
    EXPECT_TRUE(Player().IsOtherPopUp());
    Manager().OnButtonClosePopupOutOfVegetable();
    EXPECT_FALSE(Player().IsOtherPopUp());
    // Twice the wait that opened it the first time, with the stock still empty, so a repeat within
    // the visit would have shown.
    Seconds(10.0f);
    EXPECT_FALSE(Manager().popupOutOfVegetable->ActiveSelf());  // once per visit
    // Going to the farm and back starts a new visit, which allows the pop-up once more.
    Gm().OnButtonFarmClick();
    Gm().OnButtonStoreClick();
    Seconds(5.0f);
    EXPECT_TRUE(Manager().popupOutOfVegetable->ActiveSelf());
}

TEST_F(StoreParts, StockPanelShowsTheNonEmptyRowsInItsOrder) {
    Frames(1);
    auto* panel = CurrentScene().FindObjectOfType<StoreItemAmountManager>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsActiveAndEnabled());  // on the farm it is off
    // Set while the panel is off, so the row can appear only if the panel reads the stock again on
    // entering the store.
    UserData::SetCarrotCuaHang(40);
    Gm().OnButtonStoreClick();
    Frames(1);
    EXPECT_EQ(panel->VisibleRows(), 1);
    EXPECT_TRUE(panel->ItemList[2]->Object().ActiveSelf());  // Carrot is the third row
    EXPECT_EQ(panel->ItemList[2]->amountLabel->Text(), "40");
    EXPECT_FLOAT_EQ(panel->frameScale->LocalScale().y, 0.6f);

    // No frame runs between these changes and the checks: the active panel has to follow the stock
    // as it is set. Three rows stretch the frame to 0.9, against 0.6 for one.
    UserData::SetSaladCuaHang(700);
    UserData::SetTomatoCuaHang(200);
    EXPECT_EQ(panel->VisibleRows(), 3);
    EXPECT_EQ(panel->ItemList[0]->mySprite->SpriteName(), "Storage_theme_1");
    EXPECT_EQ(panel->ItemList[1]->mySprite->SpriteName(), "Storage_theme_2");
    EXPECT_EQ(panel->ItemList[2]->mySprite->SpriteName(), "Storage_theme_3");
    EXPECT_FLOAT_EQ(panel->frameScale->LocalScale().y, 0.9f);
    EXPECT_FLOAT_EQ(panel->bottomFrame->LocalPosition().y, -115.0f);
    // The bottom piece takes the inverse of the frame's 0.9, about 1.111, so that the two scales
    // multiply to 1.
    EXPECT_NEAR(panel->bottomFrame->LocalScale().y, 1.0f / 0.9f, 1e-5);
    // Rows stack from the top in order.
    EXPECT_GT(panel->ItemList[0]->Object().LocalPosition().y, panel->ItemList[1]->Object().LocalPosition().y);

    UserData::SetSaladCuaHang(0);
    UserData::SetTomatoCuaHang(0);
    UserData::SetCarrotCuaHang(0);
    EXPECT_EQ(panel->VisibleRows(), 0);
    EXPECT_FALSE(panel->topFrame->ActiveSelf());
    EXPECT_FALSE(panel->frameScale->ActiveSelf());
    Gm().OnButtonFarmClick();
    // Leaving the store ends the panel's updates, so new stock does not bring a row back.
    UserData::SetSaladCuaHang(5);  // not listening on the farm
    EXPECT_EQ(panel->VisibleRows(), 0);
}

TEST_F(StoreParts, TheTruckDeliversOnTheFarmAndNeverDrainsTheBarnBelowZero) {
    Prepare([] {
        UserData::SetSaladKho(5);
        UserData::SetCarrotKho(100);
    });
    ASSERT_EQ(Gm().sceneType, GameManager::SceneType::Farm);
    // The load is the smaller of the truck's share and the barn's stock: all 5 salads, but 21 of
    // the 100 carrots.
    EXPECT_EQ(Car().SaladCar, 5);
    EXPECT_EQ(Car().CarrotCar, 21);
    EXPECT_TRUE(Car().NeedMoving);
    // Past the unloading but before the return. The goods have moved from barn to store: 100 - 21
    // leaves 79 carrots.
    Seconds(4.5f);
    EXPECT_EQ(UserData::SaladCuaHang(), 5);
    EXPECT_EQ(UserData::SaladKho(), 0);
    EXPECT_EQ(UserData::CarrotCuaHang(), 21);
    EXPECT_EQ(UserData::CarrotKho(), 79);
    EXPECT_FALSE(Car().NeedMoving);
    // Back at the loading point at 8.5 s; it loads again at once.
    Seconds(4.1f);
    EXPECT_EQ(Car().CarrotCar, 21);
    // A sale in between shrinks the delivery to what the barn still holds.
    UserData::SetCarrotKho(7);
    // The truck was loaded with 21 carrots, but the barn is charged on delivery, not on loading.
    // With 7 left there, 7 arrive: the store goes from 21 to 28 and the barn stops at 0.
    Seconds(4.5f);
    EXPECT_EQ(UserData::CarrotKho(), 0);
    EXPECT_EQ(UserData::CarrotCuaHang(), 28);
}

TEST_F(StoreParts, ASpeedUpDoublesTheNextLoadOnly) {
    Prepare([] { UserData::SetTomatoKho(200); });
    EXPECT_EQ(Car().TomatoCar, 22);
    Gm().SetSpeedUp(true);
    EXPECT_EQ(Car().TomatoCar, 22);  // already loaded
    // Just over one round trip of 8.5 s, enough to deliver the first load and take on the next.
    // The first arrives as the 22 loaded before the speed-up; the second is 2 * 22 = 44.
    Seconds(8.6f);
    EXPECT_EQ(UserData::TomatoCuaHang(), 22);
    EXPECT_EQ(Car().TomatoCar, 44);
}

TEST_F(StoreParts, TheBuyerOffersForAnOverfullBarnAndPaysOnSale) {
    Prepare([] {
        UserData::SetGameLevel(3);
        UserData::SetStoreOfFarmLevel(2);  // a barn that holds 150 of each
        UserData::SetSaladKho(150);
        UserData::SetTomatoKho(120);
    });
    auto* vendor = CurrentScene().FindObjectOfType<VendorManager>(true);
    ASSERT_NE(vendor, nullptr);
    // Stands in for the farm player, so the test can place it beside the buyer without steering
    // anyone there.
    SceneObject* farmer = CurrentScene().CreateObject("TestFarmer");
    vendor->player = farmer;
    // Reads the farm player's pop-up flag anew at each call, as it changes when the offer opens
    // and when it is sold.
    auto frozen = [] { return Player::Instance()->IsOtherPopUp(); };
    EXPECT_TRUE(vendor->content->ActiveSelf());
    farmer->SetPosition(vendor->vendorPoint->Position() + glm::vec3(1.0f, 0, 0));
    // Brackets the delay before the offer opens: still shut after 80 frames, about 1.33 s, and
    // open by frame 82.
    Frames(80);
    EXPECT_FALSE(vendor->popupUI->ActiveSelf());
    Frames(2);
    ASSERT_TRUE(vendor->popupUI->ActiveSelf());
    EXPECT_TRUE(frozen());
    EXPECT_EQ(vendor->TotalPrice, 1040);
    EXPECT_EQ(vendor->priceText->Text(), "+1.04k");
    // Kept from just before the sale, so the check measures the payment alone. The sale takes 20
    // salads (150 to 130) and 16 tomatoes (120 to 104) for 1040.
    const int coins = UserData::Coins();
    vendor->OnButtonSellClicked();
    EXPECT_FALSE(frozen());
    EXPECT_EQ(UserData::Coins(), coins + 1040);
    EXPECT_EQ(UserData::SaladKho(), 130);
    EXPECT_EQ(UserData::TomatoKho(), 104);
    EXPECT_FALSE(vendor->vendorPoint->ActiveSelf());
    // The full cart is looked for one frame after the sale.
    Frames(1);
    EXPECT_NE(CurrentScene().Find("CartFull", true), nullptr);
}

TEST_F(StoreParts, TheBuyerLeavesWithTheFarmAndComesBackLater) {
    Prepare([] {
        UserData::SetGameLevel(2);
        UserData::SetStoreOfFarmLevel(9);  // a barn that holds 500 of each
        UserData::SetSaladKho(500);
        UserData::SetTomatoKho(500);  // the truck keeps taking some
    });
    auto* vendor = CurrentScene().FindObjectOfType<VendorManager>(true);
    ASSERT_TRUE(vendor->content->ActiveSelf());
    // Showing the buyer uses up the flag, so a quick trip to the store and back does not bring him
    // again.
    EXPECT_FALSE(vendor->needShowGift);
    Gm().OnButtonStoreClick();
    EXPECT_FALSE(vendor->content->ActiveSelf());
    Gm().OnButtonFarmClick();
    EXPECT_FALSE(vendor->content->ActiveSelf());  // not re-armed yet
    Gm().OnButtonStoreClick();
    // Waits in the store until the flag is set again. The buyer still does not show until the farm
    // is entered, and the countdown then stands at 80.
    Seconds(20.5f);
    EXPECT_TRUE(vendor->needShowGift);
    Gm().OnButtonFarmClick();
    EXPECT_TRUE(vendor->content->ActiveSelf());
    EXPECT_EQ(vendor->countDownShowPopup, 80);
}

TEST_F(StoreParts, TheBuyerNeverComesAtLevelOne) {
    Prepare([] {
        UserData::SetStoreOfFarmLevel(2);
        UserData::SetSaladKho(150);
        UserData::SetTomatoKho(120);
    });
    auto* vendor = CurrentScene().FindObjectOfType<VendorManager>(true);
    // This is the same barn stock for which the buyer appears at level 3 right after loading; here
    // no level is written to the save, and he stays away on loading and on returning.
    EXPECT_FALSE(vendor->content->ActiveSelf());
    Gm().OnButtonStoreClick();
    Gm().OnButtonFarmClick();
    EXPECT_FALSE(vendor->content->ActiveSelf());
}

TEST_F(StoreParts, TheStorePlayerWalksWithTheDragAndStaysInTheStore) {
    Prepare([] {
        UserData::SetTutorialIndex(8);
        UserData::SetPlayerSpeedLv(3);
    });
    Gm().OnButtonStoreClick();
    Frames(1);
    // Must come before the drag: it fixes how screen directions map to walking directions, so that
    // down the screen is toward -z.
    AimCameraAtStorePlayer();
    PlayerStore& player = Player();
    // Speed level 3 adds 0.9 to the base of 6.5, giving 7.4.
    EXPECT_FLOAT_EQ(player.playerSpeed, 6.5f + 0.9f);
    // Straight down the screen toward the camera: the player walks to -z and stops at the edge.
    auto* input = Game().App().GetSubsystem<InputSystem>();
    const glm::vec2 start = Camera::Main()->WorldToScreenPoint(player.Object().Position());
    input->PointerDown(start.x, start.y);
    Frames(1);
    input->PointerMove(start.x, start.y - 40.0f);
    // No further pointer events are sent, so the walk rests on the held drag. Six seconds at 7.4
    // would cover about 44 units; the edge stops the player exactly at kMinZ.
    Seconds(6.0f);  // holding still keeps walking
    EXPECT_FLOAT_EQ(player.Object().Position().z, PlayerStore::kMinZ);
    EXPECT_EQ(player.lastAnim, "run");
    input->PointerUp(start.x, start.y - 40.0f);
    Frames(2);
    EXPECT_EQ(player.lastAnim, "idle");
    EXPECT_EQ(player.direction, glm::vec3(0.0f));
    // Checks the clamp alone, on the two limits the walk did not reach: x = -100 is raised to
    // kMinX and z = 0 lowered to kMaxZ, while the height of 3 passes unchanged.
    const glm::vec3 p = PlayerStore::ClampToStore({-100.0f, 3.0f, 0.0f});
    EXPECT_EQ(p, glm::vec3(PlayerStore::kMinX, 3.0f, PlayerStore::kMaxZ));
}

}  // namespace
}  // namespace vt
