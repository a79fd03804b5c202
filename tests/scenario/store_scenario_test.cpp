// The store played through the line protocol from a prepared save: the farm
// tutorial is done and the barn holds produce. Walk to the first stall and buy
// it, collect the level-up bonus, upgrade in the stall's pop-up, pay at the
// next stall and collect the coins the customers paid for delivered produce,
// all under the store's follow camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/define.h"
#include "farm_scenario.h"
#include "headless/headless_driver.h"
#include "store_scenario.h"

namespace vt {
namespace {
using nlohmann::json;

using testing::StoreScenario;

TEST_F(StoreScenario, FromTheFarmTutorialToTheFirstCollectedCoins) {
    for (auto [key, value] : {std::pair{"KEY_TutorialIndex", 7}, std::pair{"KEY_SaladKho", 60},
                              std::pair{"KEY_TomatoKho", 60}, std::pair{"KEY_COIN_AMOUNT", 2000}})
        Ask({{"op", "store_set"}, {"key", key}, {"int", value}});
    Ask({{"op", "reload"}});
    Step(2);
    Ask({{"op", "click"}, {"name", "GameManager.OnButtonStoreClick"}});
    ASSERT_EQ(State()["scene"], "Store");
    EXPECT_EQ(Value("KEY_TutorialIndex"), 8);
    Step(1);

    // Stand at the first stall: it is paid coin by coin and bought.
    EXPECT_LT(WalkTo({-62.0f, 0.0f, -68.3f}), 0.6f);
    ASSERT_TRUE(StepUntil([&] { return Stall(0)["isUnlocked"].get<bool>(); }, 200));
    EXPECT_EQ(Value("KEY_COIN_AMOUNT"), 1900);
    EXPECT_EQ(Value("KEY_GameLevel"), 2);
    EXPECT_EQ(Value("KEY_TutorialIndex"), 9);
    EXPECT_TRUE(PopupOpen("LevelUpManager"));

    // Collect the level-up bonus.
    ASSERT_TRUE(StepUntil([&] { return Visible("LevelUpManager.OnButtonCloseClicked"); }, 200));
    Ask({{"op", "click"}, {"name", "LevelUpManager.OnButtonCloseClicked"}});
    EXPECT_EQ(Value("KEY_COIN_AMOUNT"), 2000);
    EXPECT_FALSE(PopupOpen("LevelUpManager"));

    // Still standing there, the stall's information pop-up opens; upgrade and close.
    ASSERT_TRUE(StepUntil([&] { return PopupOpen("StoreManager.upgradePopup"); }, 150));
    Ask({{"op", "click"}, {"name", "StoreManager.OnButtonUpgradeLevelClicked"}});
    EXPECT_EQ(Value("KEY_COIN_AMOUNT"), 1500);
    EXPECT_EQ(Value("KEY_TutorialIndex"), 10);
    EXPECT_EQ(Stall(0)["storeLevel"], 2);
    Ask({{"op", "click"}, {"name", "StoreManager.OnButtonClosePopupClicked"}});
    EXPECT_FALSE(PopupOpen("StoreManager.upgradePopup"));
    Step(30);
    EXPECT_FALSE(PopupOpen("StoreManager.upgradePopup"));  // not again while standing there

    // Pay at the next stall, around the first stall's pile.
    EXPECT_LT(WalkTo({-60.0f, 0.0f, -65.5f}), 0.6f);
    EXPECT_LT(WalkTo({-53.0f, 0.0f, -65.5f}), 0.6f);
    EXPECT_LT(WalkTo({-53.0f, 0.0f, -68.3f}), 0.6f);
    ASSERT_TRUE(StepUntil([&] { return Stall(1)["isUnlocked"].get<bool>(); }, 200));
    EXPECT_EQ(Value("KEY_TutorialIndex"), 11);
    EXPECT_EQ(Value("KEY_COIN_AMOUNT"), 500);
    EXPECT_EQ(Value("KEY_GameLevel"), 3);
    ASSERT_TRUE(StepUntil([&] { return Visible("LevelUpManager.OnButtonCloseClicked"); }, 200));
    Ask({{"op", "click"}, {"name", "LevelUpManager.OnButtonCloseClicked"}});

    // The truck has brought Salad and Tomato; the first stall has served customers.
    EXPECT_GT(Value("KEY_SaladCuaHang") + Stall(0)["coinCount"].get<int>(), 0);
    ASSERT_TRUE(StepUntil([&] { return Stall(0)["coinGet"].get<int>() > 0; }, 900));
    EXPECT_LT(Value("KEY_SaladKho"), 60);
    Step(120);
    const int earned = Stall(0)["coinGet"].get<int>();
    const int coins = Value("KEY_COIN_AMOUNT");
    // Over the pile: once it is collected the tutorial moves on to the bar,
    // and the store player waits for it where it stands.
    WalkTo({-57.4f, 0.0f, -68.5f});
    EXPECT_EQ(Value("KEY_TutorialIndex"), 12);
    EXPECT_GE(Value("KEY_COIN_AMOUNT"), coins + earned);
    EXPECT_EQ(State()["scene"], "Store");
}

TEST(StoreBuyerScenario, SurplusBarnStockGoesToTheBuyerOnTheFarm) {
    headless::HeadlessDriver driver(GameOptions{});
    testing::FarmPlayer p(driver);
    // A barn of level 9 holds 500 of each crop.
    for (auto [key, value] : {std::pair{"KEY_GameLevel", 3}, std::pair{"KEY_StoreOfFarmLevel", 9},
                              std::pair{"KEY_SaladKho", 500},
                              std::pair{"KEY_TomatoKho", 400}, std::pair{"KEY_TutorialIndex", 13},
                              std::pair{"KEY_IsBarTutorial", 0}})
        p.Ask({{"op", "store_set"}, {"key", key}, {"int", value}});
    p.Ask({{"op", "reload"}});
    p.PressPlay();
    ASSERT_TRUE(p.Ask({{"op", "find"}, {"name", "VendorManager.content"}})["objects"][0]["active"].get<bool>());

    // The farmer walks onto the buyer's spot and waits there for the offer.
    const json spot = p.PositionOf("VendorManager.vendorPoint");
    ASSERT_TRUE(p.WalkTo(spot[0].get<double>(), spot[2].get<double>(), 0.8));
    auto open = [&] {
        const json popups = p.State()["popups"];
        return std::find(popups.begin(), popups.end(), "VendorManager.popupUI") != popups.end();
    };
    for (int i = 0; i < 30 && !open(); ++i) p.Step(5);
    ASSERT_TRUE(open());
    const json offer = p.Ask({{"op", "find"}, {"name", "VendorManager"}})["objects"][0]["components"]["VendorManager"];
    const int salad = p.Value("KEY_SaladKho"), tomato = p.Value("KEY_TomatoKho"), coins = p.Value("KEY_COIN_AMOUNT");
    const long long bought = p.State()["produce"]["bought"].get<long long>();
    EXPECT_GT(offer["SaladSell"].get<int>(), 0);
    EXPECT_EQ(p.Ui("VendorManager.priceText")["text"], "+" + Define::ConvertCoinView(offer["TotalPrice"].get<int>(), 2));
    ASSERT_TRUE(p.Click("VendorManager.OnButtonSellClicked"));
    EXPECT_EQ(p.Value("KEY_COIN_AMOUNT"), coins + offer["TotalPrice"].get<int>());
    EXPECT_EQ(p.Value("KEY_SaladKho"), salad - offer["SaladSell"].get<int>());
    EXPECT_EQ(p.Value("KEY_TomatoKho"), tomato - offer["TomatoSell"].get<int>());
    // The game's own count of produce gone to the buyer, which the soak
    // balances the stocks against.
    EXPECT_EQ(p.State()["produce"]["bought"].get<long long>() - bought,
              offer["SaladSell"].get<int>() + offer["TomatoSell"].get<int>());
    EXPECT_FALSE(open());
    EXPECT_FALSE(p.Ask({{"op", "find"}, {"name", "VendorManager.vendorPoint"}})["objects"][0]["active"].get<bool>());
}

}  // namespace
}  // namespace vt
