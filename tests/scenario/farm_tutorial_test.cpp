// The whole tutorial from an empty store, played through touches under the
// follow camera and widget clicks only, on the screens players have: buy salad,
// grow and harvest it, unload, the same with tomatoes, then the store, a stall
// bought and upgraded, a payment at the next one, the coins collected, a first
// bar visit, and back on the farm the barn's upgrade panel.
#include <gtest/gtest.h>

#include "farm_scenario.h"

namespace vt {
namespace {

using testing::FarmPlayer;
using nlohmann::json;

// Seeds, waters and harvests one bought field, pressing the control button for
// each job as soon as it shows and walking across the field while it runs.
void GrowAndHarvest(FarmPlayer& p, const std::string& field) {
    const json at = p.PositionOf(field);
    const char* jobs[] = {"btn_seed", "btn_water", "btn_sickle"};
    const int states[] = {1, 2, 3};  // Seeding, Spraying, Harvesting
    for (int j = 0; j < 3; ++j) {
        const char* job = jobs[j];
        // Stand at the field's front edge until the button offers the job.
        p.WalkTo(at[0].get<double>(), at[2].get<double>() - 2.0, 0.2);
        ASSERT_TRUE(p.StepUntil([&] { return p.Visible("Player.OnButtonControlClick"); }, 60)) << job;
        ASSERT_EQ(p.Ui("Player.OnButtonControlClick")["sprite"], job);
        // A drawn button answers a tap at once: past the half second after
        // the offer the job still runs, unless the field has moved on to the
        // next one meanwhile.
        const int step = p.Value("KEY_TutorialIndex");
        ASSERT_TRUE(p.Click("Player.OnButtonControlClick")) << job;
        p.Step(35);
        const int state = p.Ask({{"op", "find"}, {"name", "Player"}})["objects"][0]["components"]["Player"]["myState"];
        const json button = p.Ui("Player.OnButtonControlClick");
        EXPECT_TRUE(state == states[j] || (button["visible"] == true && button["sprite"] != job) ||
                    p.Value("KEY_TutorialIndex") != step)
            << job << ": state " << state << ", button " << button.dump();
        // Across the field and back, working the tiles in front.
        p.WalkThrough(at, true);
        p.WalkThrough(at, false);
        p.Step(5);
    }
}

struct Screen {
    const char* name;
    int width, height;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class TutorialScenario : public ::testing::TestWithParam<Screen> {
protected:
    static GameOptions Options() {
        GameOptions o;
        o.screenWidth = GetParam().width;
        o.screenHeight = GetParam().height;
        return o;
    }
    headless::HeadlessDriver driver{Options()};
    FarmPlayer p{driver, static_cast<double>(GetParam().width), static_cast<double>(GetParam().height)};

    bool Shows(const char* widget) { return p.Visible(widget); }
    std::string Scene() { return p.State()["scene"].get<std::string>(); }
    // The buttons that switch scenes: only the ones that lead elsewhere show.
    void ExpectSceneButtons(bool store, bool farm, bool bar) {
        EXPECT_EQ(Shows("GameManager.OnButtonStoreClick"), store);
        EXPECT_EQ(Shows("GameManager.OnButtonFarmClick"), farm);
        EXPECT_EQ(Shows("ButtonGoToBar.OnClick"), bar);
    }
    // The follow camera starts at the character it follows.
    void ExpectCameraAt(const char* target) {
        const double d = FarmPlayer::FlatDistance(p.PositionOf("CameraFollow"), p.PositionOf(target));
        EXPECT_LT(d, 0.5) << "camera " << d << " from " << target;
    }
    int Step() { return p.Value("KEY_TutorialIndex"); }

    // Steps 1 to 7, on the farm.
    void FarmSteps() {
        EXPECT_EQ(Step(), 1);
        ExpectSceneButtons(false, false, false);

        // 1: walk to the salad field and stand there while the coins go in.
        const json salad = p.PositionOf("Salad_0");
        ASSERT_TRUE(p.WalkTo(salad[0].get<double>(), salad[2].get<double>() - 0.9, 0.2));
        p.Step(120);
        EXPECT_EQ(Step(), 2);
        EXPECT_EQ(p.Value("KEY_COIN_AMOUNT"), 400);

        // 2: seed, water and harvest: nine tiles of three salad each.
        GrowAndHarvest(p, "Salad_0");
        EXPECT_EQ(p.Value("KEY_SaladThuHoach"), 27);
        EXPECT_EQ(Step(), 3);
        // 3: field work is off; carry the salad to the barn.
        EXPECT_FALSE(Shows("Player.OnButtonControlClick"));
        const json unload = p.PositionOf("Player.centerOfZoneSendToBarn");
        ASSERT_TRUE(p.WalkTo(unload[0].get<double>(), unload[2].get<double>(), 1.0));
        p.Step(60);
        // The truck may already be carrying part of it to the store.
        EXPECT_GT(p.Value("KEY_SaladKho") + p.Value("KEY_SaladCuaHang"), 0);
        EXPECT_EQ(p.Value("KEY_SaladThuHoach"), 0);
        EXPECT_EQ(Step(), 4);

        // 4 and 5: the tomato field shows; buy it and grow it.
        EXPECT_TRUE(p.Ask({{"op", "find"}, {"name", "Player.TomatoGroup"}})["objects"][0]["active"].get<bool>());
        const json tomato = p.PositionOf("Tomato_0");
        ASSERT_TRUE(p.WalkTo(tomato[0].get<double>(), tomato[2].get<double>() - 0.9, 0.2));
        p.Step(120);
        EXPECT_EQ(Step(), 5);
        GrowAndHarvest(p, "Tomato_0");
        EXPECT_EQ(p.Value("KEY_TomatoThuHoach"), 36);
        EXPECT_EQ(Step(), 6);

        // 6: unload the tomatoes; the store button appears.
        ASSERT_TRUE(p.WalkTo(unload[0].get<double>(), unload[2].get<double>(), 1.0));
        p.Step(60);
        EXPECT_EQ(p.Value("KEY_TomatoThuHoach"), 0);
        EXPECT_EQ(Step(), 7);
        ExpectSceneButtons(true, false, false);
        EXPECT_TRUE(Shows("Player.handAtStore"));
    }

    // Steps 7 to 12, in the store.
    void StoreSteps() {
        // 7: to the store.
        ASSERT_TRUE(p.ClickThroughAd("GameManager.OnButtonStoreClick"));
        ASSERT_EQ(Scene(), "Store");
        EXPECT_EQ(Step(), 8);
        ExpectCameraAt("PlayerStore");
        // No way back while the store's steps run.
        ExpectSceneButtons(false, false, false);
        p.Step(10);

        // 8: stand at the first stall while it is paid for.
        const json first = p.PositionOf("Store_0");
        const double fx = first[0].get<double>(), fz = first[2].get<double>();
        const int coins = p.Value("KEY_COIN_AMOUNT");
        ASSERT_TRUE(p.WalkInStoreTo(fx, fz + 1.2));
        auto stall = [&](int i) {
            return p.Ask({{"op", "find"}, {"name", "Store_" + std::to_string(i)}})["objects"][0]["components"]["TheStore"];
        };
        ASSERT_TRUE(p.StepUntil([&] { return stall(0)["isUnlocked"].get<bool>(); }, 200));
        EXPECT_EQ(p.Value("KEY_COIN_AMOUNT"), coins - 100);
        EXPECT_EQ(p.Value("KEY_GameLevel"), 2);
        EXPECT_EQ(Step(), 9);
        // The level-up bonus.
        ASSERT_TRUE(p.StepUntil([&] { return Shows("LevelUpManager.OnButtonCloseClicked"); }, 200));
        ASSERT_TRUE(p.Click("LevelUpManager.OnButtonCloseClicked"));
        EXPECT_EQ(p.Value("KEY_COIN_AMOUNT"), coins);

        // 9: still there, the stall's pop-up opens; look and close it.
        ASSERT_TRUE(p.StepUntil([&] { return p.PopupOpen("StoreManager.upgradePopup"); }, 150));
        ASSERT_TRUE(p.Click("StoreManager.OnButtonClosePopupClicked"));
        EXPECT_EQ(Step(), 10);

        // 10: pay at the next stall, round the first stall's pile.
        const json second = p.PositionOf("Store_1");
        const double sx = second[0].get<double>(), sz = second[2].get<double>();
        ASSERT_TRUE(p.WalkInStoreTo(fx + 2.0, fz + 4.0));
        ASSERT_TRUE(p.WalkInStoreTo(sx, sz + 4.0));
        ASSERT_TRUE(p.WalkInStoreTo(sx, sz + 1.2));
        ASSERT_TRUE(p.StepUntil([&] { return Step() == 11; }, 60));
        EXPECT_LT(stall(1)["unlockPrice"].get<int>(), stall(1)["priceInit"].get<int>());

        // 11: the customers have paid for the delivered produce; walk over the pile.
        ASSERT_TRUE(p.StepUntil([&] { return stall(0)["coinGet"].get<int>() > 0; }, 1200));
        const int earned = stall(0)["coinGet"].get<int>();
        const int before = p.Value("KEY_COIN_AMOUNT");
        const json pile = p.PositionOf("Store_0.coinPile");
        ASSERT_TRUE(p.WalkInStoreTo(sx, sz + 4.0));
        ASSERT_TRUE(p.WalkInStoreTo(pile[0].get<double>(), sz + 4.0));
        p.WalkInStoreTo(pile[0].get<double>(), pile[2].get<double>(), 0.5);
        ASSERT_TRUE(p.StepUntil([&] { return Step() == 12; }, 30));
        EXPECT_GE(p.Value("KEY_COIN_AMOUNT"), before + earned);

        // 12: the store player waits for the first bar visit; the bar button is offered.
        p.Step(5);
        ExpectSceneButtons(false, false, true);
    }

    // From step 12 on, a stall that runs out of salad or tomato says so once a
    // visit; the player reads it and taps OK.
    void CloseOutOfStock() {
        p.Step(5);
        if (p.PopupOpen("StoreManager.popupOutOfVegetable"))
            ASSERT_TRUE(p.Click("StoreManager.OnButtonClosePopupOutOfVegetable"));
    }

    // The first bar visit, out by its quit button, back to the store and on to the farm.
    void BarVisitAndBack() {
        CloseOutOfStock();
        ASSERT_TRUE(p.Click("ButtonGoToBar.OnClick"));
        ASSERT_EQ(Scene(), "Bar");
        ExpectSceneButtons(false, false, false);
        EXPECT_FALSE(Shows("GameManager.SettingButton"));
        // Out by the quit button, confirmed in the bar's pop-up.
        ASSERT_TRUE(p.Click("GameManager.OnButtonQuitBarClick"));
        ASSERT_TRUE(p.StepUntil([&] { return Shows("BarManager.OnButtonQuitBarClick"); }, 60));
        ASSERT_TRUE(p.Click("BarManager.OnButtonQuitBarClick"));
        p.Step(2);
        ASSERT_EQ(Scene(), "Store");
        EXPECT_EQ(p.Value("KEY_IsBarTutorial"), 0);
        EXPECT_TRUE(Shows("GameManager.SettingButton"));
        p.Step(5);
        ExpectSceneButtons(false, true, true);

        CloseOutOfStock();
        ASSERT_TRUE(p.ClickThroughAd("GameManager.OnButtonFarmClick"));
        ASSERT_EQ(Scene(), "Farm");
        ExpectCameraAt("Player");
        ExpectSceneButtons(true, false, true);
    }

    // 12 on the farm: the barn's upgrade panel, closed, leads to free play.
    void BarnUpgrade() {
        EXPECT_EQ(Step(), 12);
        const json spot = p.PositionOf("GameManager.barnUpgradeTrigger");
        // Standing on the spot, the panel opens after its count-down.
        ASSERT_TRUE(p.PopupOpen("StoreOfFarm.upgradeStoreUI") || p.WalkTo(spot[0].get<double>(), spot[2].get<double>(), 1.0));
        ASSERT_TRUE(p.StepUntil([&] { return p.PopupOpen("StoreOfFarm.upgradeStoreUI"); }, 120));
        ASSERT_TRUE(p.Click("StoreOfFarm.OnButtonCloseClicked"));
        EXPECT_EQ(Step(), 13);
        EXPECT_EQ(Scene(), "Farm");
    }

    // After a restart the farm shows the store and bar buttons, not its own,
    // and the farmer starts where standing still buys nothing.
    void Restart() {
        p.Ask({{"op", "reload"}});
        p.PressPlay();
        ExpectSceneButtons(true, false, true);
        const int coins = p.Value("KEY_COIN_AMOUNT");
        p.Step(180);
        EXPECT_EQ(p.Value("KEY_COIN_AMOUNT"), coins);
    }
};

TEST_P(TutorialScenario, FollowingTheArrowsAndHandsLeadsFromSaladToFreePlay) {
    p.PressPlay();
    ASSERT_NO_FATAL_FAILURE(FarmSteps());
    ASSERT_NO_FATAL_FAILURE(StoreSteps());
    ASSERT_NO_FATAL_FAILURE(BarVisitAndBack());
    ASSERT_NO_FATAL_FAILURE(BarnUpgrade());
    ASSERT_NO_FATAL_FAILURE(Restart());
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialScenario,
                         ::testing::Values(Screen{"Phone540x960", 540, 960}, Screen{"Phone1080x1920", 1080, 1920},
                                           Screen{"Tall1080x2340", 1080, 2340}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

TEST(FarmScenario, HiredStaffWorkUnloadAndWaitWhenTheBarnIsFull) {
    headless::HeadlessDriver driver(GameOptions{});
    FarmPlayer p(driver);
    // A save past the tutorial with salad and tomato bought and grown.
    auto set = [&](const std::string& key, int v) { p.Ask({{"op", "store_set"}, {"key", key}, {"int", v}}); };
    set("KEY_TutorialIndex", 13);
    set("KEY_IsBarTutorial", 0);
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
