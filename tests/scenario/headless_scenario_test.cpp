// The game through its outside doors: the line protocol in-process, and the
// real binary killed and restarted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "child_process.h"
#include "core/game_manager.h"
#include "farm_scenario.h"
#include "headless/headless_driver.h"

namespace vt {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

using testing::FreshDir;

// Keeps the announced scene types in order, so a test can check the whole sequence of switches and
// not only the scene it ends in. The subscription is made in Start, so a switch that happens
// before the component has started is not recorded.
struct SwitchCounter : Component {
    std::vector<int> scenes;
    void Start() override { GameManager::Instance()->OnSwitchScene.Add(this, &SwitchCounter::On); }
    void On(GameManager::SceneType t) { scenes.push_back(static_cast<int>(t)); }
};

// Goes through text both ways, as an outside client would. A reply that is not JSON throws from
// parse and so fails the test.
json Ask(headless::HeadlessDriver& d, const json& request) { return json::parse(d.Handle(request.dump())); }

// The store button shows once the farm tutorial is done; these runs start from
// such a save.
void PastFarmTutorial(headless::HeadlessDriver& d) {
    // The value is stored first and the reload comes second, so that the rebuilt scene starts from
    // it.
    Ask(d, {{"op", "store_set"}, {"key", "KEY_TutorialIndex"}, {"int", 11}});
    Ask(d, {{"op", "reload"}});
}

TEST(HeadlessScenario, WidgetClicksGoToTheStoreAndBack) {
    headless::HeadlessDriver driver(GameOptions{});
    PastFarmTutorial(driver);
    // Created after the reload in PastFarmTutorial, because a reload rebuilds the scene. No reload
    // follows in this test, so the raw pointer can still be read at the end.
    auto* counter = CurrentScene().CreateObject("counter")->AddComponent<SwitchCounter>();
    // These frames let the counter's Start subscribe before the first click.
    ASSERT_TRUE(Ask(driver, {{"op", "step"}, {"frames", 2}})["ok"]);
    EXPECT_EQ(Ask(driver, {{"op", "state"}})["scene"], "Farm");

    EXPECT_TRUE(Ask(driver, {{"op", "click"}, {"name", "GameManager.OnButtonStoreClick"}})["ok"]);
    EXPECT_EQ(Ask(driver, {{"op", "state"}})["scene"], "Store");
    EXPECT_FALSE(Ask(driver, {{"op", "find"}, {"name", "Farm"}})["objects"][0]["active"]);

    EXPECT_TRUE(Ask(driver, {{"op", "click"}, {"name", "GameManager.OnButtonFarmClick"}})["ok"]);
    EXPECT_EQ(Ask(driver, {{"op", "state"}})["scene"], "Farm");
    // The store click announces 1 and the farm click 0. Exact equality also rules out a doubled
    // announcement.
    EXPECT_EQ(counter->scenes, (std::vector<int>{1, 0}));

    // A hidden widget cannot be clicked, and the refusal changes nothing.
    const json refused = Ask(driver, {{"op", "click"}, {"name", "ButtonGoToBar.OnClick"}});
    EXPECT_FALSE(refused["ok"]);
    EXPECT_EQ(Ask(driver, {{"op", "state"}})["scene"], "Farm");
}

TEST(HeadlessScenario, BadRequestsAreAnsweredAndChangeNothing) {
    headless::HeadlessDriver driver(GameOptions{});
    // The stored values are kept as one string, so a change to any of them shows in a single
    // comparison.
    const std::string before = json::parse(driver.Handle(R"({"op":"state"})"))["userData"].dump();
    // The cases run from text that is no JSON object, through missing or unknown ops, to wrong
    // types and values out of range: 99999999999 does not fit a 32-bit int, whose maximum is
    // 2147483647. The last one holds bytes that are not valid UTF-8, which the JSON library
    // refuses to write out by default, so echoing the name in the error needs care.
    const char* bad[] = {
        "not json",
        "[1,2,3]",
        R"({"op":"fly"})",
        R"({"frames":3})",
        R"({"op":"step","frames":"ten"})",
        R"({"op":"step","frames":-1})",
        R"({"op":"touch","phase":"sideways","x":1,"y":2})",
        R"({"op":"touch","phase":"down","x":"1","y":2})",
        R"({"op":"click","name":"NoSuchWidget"})",
        R"({"op":"ui","name":42})",
        R"({"op":"find"})",
        R"({"op":"store_set","key":"KEY_COIN_AMOUNT","int":1.5})",
        R"({"op":"store_set","key":"KEY_COIN_AMOUNT","int":1,"text":"x"})",
        R"({"op":"store_set","key":"KEY_COIN_AMOUNT","int":99999999999})",
        R"({"op":"app","event":"explode"})",
        R"({"op":"clock","advance":-5})",
        R"({"op":"ad","action":"close"})",
        "{\"op\":\"ui\",\"name\":\"\xff\xfe\"}",
    };
    for (const char* line : bad) {
        const json answer = json::parse(driver.Handle(line));
        EXPECT_FALSE(answer["ok"]) << line;
        EXPECT_TRUE(answer["error"].is_string()) << line;
    }
    EXPECT_EQ(json::parse(driver.Handle(R"({"op":"state"})"))["userData"].dump(), before);
}

TEST(HeadlessScenario, StoreOpsAndProjection) {
    headless::HeadlessDriver driver(GameOptions{});
    EXPECT_TRUE(Ask(driver, {{"op", "store_set"}, {"key", "KEY_COIN_AMOUNT"}, {"int", 4321}})["ok"]);
    EXPECT_EQ(Ask(driver, {{"op", "state"}})["userData"]["KEY_COIN_AMOUNT"], 4321);
    EXPECT_EQ(Ask(driver, {{"op", "store_get"}, {"key", "KEY_COIN_AMOUNT"}})["int"], 4321);
    EXPECT_EQ(Ask(driver, {{"op", "ui"}, {"name", "CoinManager.CoinText"}})["text"], "500");  // label waits for the event
    EXPECT_TRUE(Ask(driver, {{"op", "store_delete_all"}})["ok"]);
    // Deleting removes the key itself; it does not write a starting amount back.
    EXPECT_FALSE(Ask(driver, {{"op", "store_get"}, {"key", "KEY_COIN_AMOUNT"}})["exists"]);
    // The camera starts over the farmer, 30 up and 30 back.
    const json cam = Ask(driver, {{"op", "find"}, {"tag", "MainCamera"}})["objects"][0]["position"];
    // Undoes the camera's offset, 30 down and 30 forward, to get the point it looks at. That point
    // must land in the middle of the default 1080 x 1920 screen, at 540, 960.
    const json centre = Ask(driver, {{"op", "project"}, {"x", cam[0]}, {"y", cam[1].get<double>() - 30.0}, {"z", cam[2].get<double>() + 30.0}});
    EXPECT_NEAR(centre["x"].get<double>(), 540.0, 1.0);
    EXPECT_NEAR(centre["y"].get<double>(), 960.0, 1.0);
}

TEST(HeadlessScenario, ReloadRebuildsTheSceneAndKeepsTheApplicationObject) {
    headless::HeadlessDriver driver(GameOptions{});
    PastFarmTutorial(driver);
    // Taken before the reload, so that the address can be compared afterwards: an equal pointer
    // means the object was kept, not built again under the same name.
    SceneObject* mainManager = CurrentScene().Find("MainManager");
    ASSERT_NE(mainManager, nullptr);
    ASSERT_TRUE(Ask(driver, {{"op", "click"}, {"name", "GameManager.OnButtonStoreClick"}})["ok"]);
    ASSERT_TRUE(Ask(driver, {{"op", "store_set"}, {"key", "KEY_COIN_AMOUNT"}, {"int", 9000}})["ok"]);
    ASSERT_TRUE(Ask(driver, {{"op", "reload"}})["ok"]);
    EXPECT_EQ(CurrentScene().Find("MainManager"), mainManager);
    // A count of one shows that the old scene's manager went away and was not joined by a second.
    EXPECT_EQ(CurrentScene().FindAll("GameManager").size(), 1u);
    const json state = Ask(driver, {{"op", "state"}});
    EXPECT_EQ(state["scene"], "Farm");  // a rebuilt scene starts on the farm
    EXPECT_EQ(state["userData"]["KEY_COIN_AMOUNT"], 9000);
    ASSERT_TRUE(Ask(driver, {{"op", "step"}, {"frames", 1}})["ok"]);
    EXPECT_EQ(Ask(driver, {{"op", "ui"}, {"name", "CoinManager.CoinText"}})["text"], "9k");
    // The rebuilt buttons are wired: the switch still works after a reload.
    EXPECT_TRUE(Ask(driver, {{"op", "click"}, {"name", "GameManager.OnButtonStoreClick"}})["ok"]);
    EXPECT_EQ(Ask(driver, {{"op", "state"}})["scene"], "Store");
}

// Runs given the same folder share one save, so starting the game again with these arguments is a
// restart.
std::vector<std::string> GameArgs(const fs::path& dir) {
    return {VT_BINARY, "--headless", "--data-dir", dir.string(), "--seed", "7"};
}

TEST(HeadlessDurability, SavedValuesSurviveAKill) {
    const fs::path dir = FreshDir("kill");
    {
        testing::ChildProcess game(GameArgs(dir));
        ASSERT_EQ(json::parse(game.Ask(R"({"op":"store_set","key":"KEY_COIN_AMOUNT","int":1234})"))["ok"], true);
        ASSERT_EQ(json::parse(game.Ask(R"({"op":"store_set","key":"KEY_GameLevel","int":6})"))["ok"], true);
        ASSERT_EQ(json::parse(game.Ask(R"({"op":"save"})"))["ok"], true);
        // SIGKILL cannot be caught, so no quitting code runs. What the next run reads must have
        // reached the disk by the time the save op was answered.
        game.Signal(SIGKILL);
        // Death by a signal is reported as the negative signal number, an orderly exit as 0.
        EXPECT_EQ(game.Wait(), -SIGKILL);
    }
    testing::ChildProcess again(GameArgs(dir));
    const json state = json::parse(again.Ask(R"({"op":"state"})"));
    EXPECT_EQ(state["userData"]["KEY_COIN_AMOUNT"], 1234);
    EXPECT_EQ(state["userData"]["KEY_GameLevel"], 6);
    fs::remove_all(dir);
}

// The save op saves what a pause saves: a field's record, held in memory
// until a save, is written before the commit.
TEST(HeadlessDurability, TheSaveOpWritesTheRecordsFirst) {
    const fs::path dir = FreshDir("save-op");
    json paid;
    {
        testing::ChildProcess game(GameArgs(dir));
        testing::FarmPlayer p(game);
        p.PressPlay();
        const json salad = p.PositionOf("Salad_0");
        const double x = salad[0].get<double>(), z = salad[2].get<double>();
        const int coins = p.Value("KEY_COIN_AMOUNT");
        // Into the buy ring just long enough to pay part of the price.
        ASSERT_TRUE(p.WalkTo(x, z - 4.0, 0.3));
        p.Steer("player", 4, 5);
        // The walk stops as soon as the coins drop below the starting count, which leaves the rest
        // of the price unpaid.
        ASSERT_TRUE(p.WalkTo(x, z, 0.3, 200, [&] { return p.Value("KEY_COIN_AMOUNT") < coins; }));
        // Leaves the ring before the field is read; standing in it could lower the price further
        // between the reading and the save.
        ASSERT_TRUE(p.WalkTo(x, z - 4.0, 0.3));
        paid = p.Ask({{"op", "find"}, {"name", "Salad_0"}})["objects"][0]["components"]["TheField"];
        // Still locked, yet with the price below 100: both must hold, or the comparison after the
        // restart would not prove that a partial payment was kept.
        ASSERT_FALSE(paid["isUnlocked"].get<bool>());
        ASSERT_LT(paid["unlockPrice"].get<int>(), 100);
        ASSERT_EQ(p.Ask({{"op", "save"}})["ok"], true);
        game.Signal(SIGKILL);
        EXPECT_EQ(game.Wait(), -SIGKILL);
    }
    testing::ChildProcess again(GameArgs(dir));
    testing::FarmPlayer p(again);
    p.PressPlay();
    const json field = p.Ask({{"op", "find"}, {"name", "Salad_0"}})["objects"][0]["components"]["TheField"];
    // The exact remainder must return. If 70 was left to pay, a fresh 100 would mean the field's
    // record was not written.
    EXPECT_EQ(field["unlockPrice"], paid["unlockPrice"]);
    EXPECT_EQ(field["isUnlocked"], false);
    fs::remove_all(dir);
}

TEST(HeadlessDurability, TerminationAndEndOfInputQuitAndSave) {
    const fs::path dir = FreshDir("term");
    {
        testing::ChildProcess game(GameArgs(dir));
        ASSERT_EQ(json::parse(game.Ask(R"({"op":"store_set","key":"KEY_COIN_AMOUNT","int":777})"))["ok"], true);
        // No save op is sent here, so the value survives only if the termination path saves.
        // Unlike SIGKILL, this signal can be handled, and the exit code must be 0.
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Wait(), 0);
    }
    {
        testing::ChildProcess game(GameArgs(dir));
        EXPECT_EQ(json::parse(game.Ask(R"({"op":"state"})"))["userData"]["KEY_COIN_AMOUNT"], 777);
        ASSERT_EQ(json::parse(game.Ask(R"({"op":"store_set","key":"KEY_TutorialIndex","int":5})"))["ok"], true);
        // End of input is the other way to quit, and it too must save without being asked.
        game.CloseInput();
        EXPECT_EQ(game.Wait(), 0);
    }
    testing::ChildProcess game(GameArgs(dir));
    EXPECT_EQ(json::parse(game.Ask(R"({"op":"state"})"))["userData"]["KEY_TutorialIndex"], 5);
    fs::remove_all(dir);
}

TEST(HeadlessDurability, ADamagedSaveStartsFreshAndIsKept) {
    const fs::path dir = FreshDir("damaged");
    {
        // The inner scope closes the stream, so all the bytes are in the file before the game
        // opens it.
        std::ofstream garbage(dir / "settings.db", std::ios::binary);
        // A fixed pattern gives the same garbage on every run: 0, 131, then 262 % 251 = 11, then
        // 142.
        for (int i = 0; i < 5000; ++i) garbage.put(static_cast<char>((i * 131) % 251));
    }
    testing::ChildProcess game(GameArgs(dir));
    const json state = json::parse(game.Ask(R"({"op":"state"})"));
    EXPECT_EQ(state["userData"]["KEY_COIN_AMOUNT"], 500);
    EXPECT_EQ(state["scene"], "Farm");
    int kept = 0;
    // The damaged file must be set aside under a new name exactly once, neither deleted nor copied
    // repeatedly.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("settings.db.damaged-", 0) == 0) ++kept;
    EXPECT_EQ(kept, 1);
    // The game is ended and waited for first, so it no longer uses the folder when that is
    // removed.
    game.CloseInput();
    game.Wait();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vt
