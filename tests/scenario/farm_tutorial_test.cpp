// The farm tutorial from an empty store, played through touches and clicks
// only: buy salad, grow and harvest it, unload, then the same with tomatoes,
// until the store button shows.
#include <gtest/gtest.h>

#include "farm_scenario.h"

namespace vt {
namespace {

using testing::FarmPlayer;
using nlohmann::json;

TEST(FarmScenario, TutorialFromSaladToTheStoreButton) {
    headless::HeadlessDriver driver(GameOptions{});
    FarmPlayer p(driver);
    p.PressPlay();
    EXPECT_EQ(p.Value("KEY_TutorialIndex"), 1);
    EXPECT_FALSE(p.Ui("GameManager.OnButtonStoreClick")["visible"].get<bool>());

    // 1: walk to the salad field and stand there while the coins go in.
    ASSERT_TRUE(p.StandToBuy("Salad_0"));
    EXPECT_EQ(p.Value("KEY_TutorialIndex"), 2);
    EXPECT_EQ(p.Value("KEY_COIN_AMOUNT"), 400);

    // 2: seed, water and harvest: nine tiles of three salad each.
    p.GrowAndHarvest("Salad_0");
    EXPECT_EQ(p.Value("KEY_SaladThuHoach"), 27);
    EXPECT_EQ(p.Value("KEY_TutorialIndex"), 3);
    // 3: field work is off; carry the salad to the barn.
    EXPECT_FALSE(p.Ui("Player.OnButtonControlClick")["visible"].get<bool>());
    const json unload = p.PositionOf("Player.centerOfZoneSendToBarn");
    ASSERT_TRUE(p.WalkTo(unload[0].get<double>(), unload[2].get<double>(), 1.0));
    p.Step(60);
    // The truck may already be carrying part of it to the store.
    EXPECT_GT(p.Value("KEY_SaladKho") + p.Value("KEY_SaladCuaHang"), 0);
    EXPECT_EQ(p.Value("KEY_SaladThuHoach"), 0);
    EXPECT_EQ(p.Value("KEY_TutorialIndex"), 4);

    // 4 and 5: the tomato field shows; buy it and grow it.
    EXPECT_TRUE(p.Ask({{"op", "find"}, {"name", "Player.TomatoGroup"}})["objects"][0]["active"].get<bool>());
    ASSERT_TRUE(p.StandToBuy("Tomato_0"));
    EXPECT_EQ(p.Value("KEY_TutorialIndex"), 5);
    p.GrowAndHarvest("Tomato_0");
    EXPECT_EQ(p.Value("KEY_TomatoThuHoach"), 36);
    EXPECT_EQ(p.Value("KEY_TutorialIndex"), 6);

    // 6: unload the tomatoes; the store button appears.
    ASSERT_TRUE(p.WalkTo(unload[0].get<double>(), unload[2].get<double>(), 1.0));
    p.Step(60);
    EXPECT_EQ(p.Value("KEY_TomatoThuHoach"), 0);
    EXPECT_EQ(p.Value("KEY_TutorialIndex"), 7);
    EXPECT_TRUE(p.Ui("GameManager.OnButtonStoreClick")["visible"].get<bool>());
    EXPECT_TRUE(p.Ui("Player.handAtStore")["visible"].get<bool>());
}

TEST(FarmScenario, HiredStaffWorkUnloadAndWaitWhenTheBarnIsFull) {
    headless::HeadlessDriver driver(GameOptions{});
    FarmPlayer p(driver);
    // A save past the tutorial with salad and tomato bought and grown.
    auto set = [&](const std::string& key, int v) { p.Ask({{"op", "store_set"}, {"key", key}, {"int", v}}); };
    set("KEY_TutorialIndex", 13);
    set("KEY_IsBarTutorial", 0);  // the bar was visited at the end of the tutorial
    set("KEY_GameLevel", 2);
    set("KEY_COIN_AMOUNT", 5000);
    set("KEY_Fruit_1_Unlocked", 1);
    set("KEY_Fruit_2_Unlocked", 1);
    p.Ask({{"op", "reload"}});
    p.PressPlay();
    // Buy both first fields by standing at them.
    for (const char* field : {"Salad_0", "Tomato_0"}) {
        const json at = p.PositionOf(field);
        ASSERT_TRUE(p.WalkTo(at[0].get<double>(), at[2].get<double>() - 0.9, 0.2));
        p.Step(120);
        ASSERT_TRUE(p.Ask({{"op", "find"}, {"name", field}})["objects"][0]["components"]["TheField"]["isUnlocked"].get<bool>()) << field;
    }
    // Open the barn panel by standing at its upgrade spot, and hire.
    const json spot = p.PositionOf("GameManager.barnUpgradeTrigger");
    ASSERT_TRUE(p.WalkTo(spot[0].get<double>(), spot[2].get<double>(), 0.5));
    p.Step(90);
    const json popups = p.State()["popups"];
    ASSERT_NE(std::find(popups.begin(), popups.end(), "StoreOfFarm.upgradeStoreUI"), popups.end());
    ASSERT_TRUE(p.Click("StoreOfFarm.OnButtonBuyStaffClicked"));
    EXPECT_EQ(p.Value("KEY_StaffAmount"), 1);
    ASSERT_TRUE(p.Click("StoreOfFarm.OnButtonCloseClicked"));
    p.Step(5);

    auto staff = [&] { return p.Ask({{"op", "find"}, {"name", "TheStaff"}})["objects"][0]["components"]["TheStaff"]; };
    EXPECT_EQ(staff()["fieldType"], 2);  // salad, the first group
    // It seeds, waters and harvests on its own, then unloads at the barn.
    int kho = 0;
    for (int i = 0; i < 120 && kho == 0; ++i) {
        p.Step(60);
        kho = p.Value("KEY_SaladKho");
    }
    EXPECT_GT(kho, 0);
    EXPECT_EQ(p.Value("KEY_SaladThuHoach"), 0);  // the farmer carried none of it
    // With the barn's salad at capacity it waits under the sign. The truck
    // keeps taking salad away, so the barn is topped up as it goes.
    bool waiting = false;
    for (int i = 0; i < 600 && !waiting; ++i) {
        set("KEY_SaladKho", 100);
        p.Step(10);
        waiting = staff()["isWaitingStore"].get<bool>();
    }
    ASSERT_TRUE(waiting);
    EXPECT_TRUE(staff()["barnFull"].get<bool>());
    EXPECT_EQ(staff()["lastAnim"], "idle_wait");
    EXPECT_TRUE(p.Ask({{"op", "find"}, {"name", "TheStaff.barnFull"}})["objects"][0]["active"].get<bool>());
}

}  // namespace
}  // namespace vt
