// Progress survives every way of leaving the game. The real binary is played
// through touches and clicks on a data directory until fields, tiles and
// stalls hold progress that only lives in memory, then left by quitting, by a
// pause followed by kill -9, by SIGTERM, or by kill -9 after more than 30 s of
// play without a pause; restarted on the same directory, it must come back as
// it was left. Nothing here uses the driver's save op.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "child_process.h"
#include "core/field_type.h"
#include "farm_scenario.h"

namespace vt {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using testing::ChildProcess;
using testing::FarmPlayer;

enum class Leave { Quit, PauseThenKill, Terminate, AutosaveThenKill };

struct LeaveCase {
    const char* name;
    Leave how;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

constexpr LeaveCase kLeaveCases[] = {
    {"Quit", Leave::Quit},
    {"PauseThenKill", Leave::PauseThenKill},
    {"Terminate", Leave::Terminate},
    {"KillAfterThirtySecondsOfPlay", Leave::AutosaveThenKill},
};

constexpr int kStartCoins = 500;

// Part of a price of 100 paid, and the coins gone with it.
void ExpectPartlyPaid(const json& s) {
    EXPECT_FALSE(s["isUnlocked"].get<bool>()) << s.dump();
    const int remaining = s["unlockPrice"].get<int>();
    EXPECT_GT(remaining, 0);
    EXPECT_LT(remaining, 100);
    EXPECT_EQ(s["coins"], kStartCoins - (100 - remaining));
}

class Durability : public ::testing::TestWithParam<LeaveCase> {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("vt-durable-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        player_.reset();
        game_.reset();
        fs::remove_all(dir_);
    }

    FarmPlayer& Start() {
        player_.reset();
        game_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{VT_BINARY, "--headless", "--data-dir", dir_.string(), "--seed", "7"});
        player_ = std::make_unique<FarmPlayer>(*game_);
        return *player_;
    }

    // Leaves the running game the way the case says, then starts it again.
    // `snapshot` is what must survive.
    FarmPlayer& LeaveAndRestart(const std::function<json()>& snapshot) {
        FarmPlayer& p = *player_;
        switch (GetParam().how) {
            case Leave::Quit:
                game_->CloseInput();
                EXPECT_EQ(game_->Wait(), 0);
                break;
            case Leave::PauseThenKill:
                EXPECT_TRUE(p.Ask({{"op", "app"}, {"event", "pause"}})["ok"].get<bool>());
                game_->Signal(SIGKILL);
                EXPECT_EQ(game_->Wait(), -SIGKILL);
                break;
            case Leave::Terminate:
                game_->Signal(SIGTERM);
                EXPECT_EQ(game_->Wait(), 0);
                break;
            case Leave::AutosaveThenKill: {
                // 31 s of game time hold at least one autosave; the state
                // itself stands still meanwhile, so the last save holds it.
                const json before = snapshot();
                for (int i = 0; i < 31; ++i) p.Step(60);
                EXPECT_EQ(snapshot(), before);
                game_->Signal(SIGKILL);
                EXPECT_EQ(game_->Wait(), -SIGKILL);
                break;
            }
        }
        return Start();
    }

    fs::path dir_;
    std::unique_ptr<ChildProcess> game_;
    std::unique_ptr<FarmPlayer> player_;
};

// ---- Farm ------------------------------------------------------------------------

json FieldSnapshot(FarmPlayer& p) {
    json s;
    s["coins"] = p.Value("KEY_COIN_AMOUNT");
    const json field = p.Ask({{"op", "find"}, {"name", "Salad_0"}})["objects"][0]["components"]["TheField"];
    s["isUnlocked"] = field["isUnlocked"];
    s["unlockPrice"] = field["unlockPrice"];
    s["tiles"] = json::array();
    for (int i = 0; i < 9; ++i) {
        const json tile = p.Ask({{"op", "find"}, {"name", "Salad_0_" + std::to_string(i)}})["objects"];
        s["tiles"].push_back(tile.empty() ? json() : tile[0]["components"]["TheLand"]["landStatus"]);
    }
    return s;
}

// Stands at the field's front edge until the control button offers `job`,
// taps it and walks across the field.
void Work(FarmPlayer& p, const json& field, const char* job, bool andBack) {
    const double x = field[0].get<double>(), z = field[2].get<double>();
    p.WalkTo(x, z - 2.0, 0.2);
    p.Step(40);
    const json button = p.Ui("Player.OnButtonControlClick");
    ASSERT_TRUE(button["visible"].get<bool>()) << job;
    ASSERT_EQ(button["sprite"], job);
    ASSERT_TRUE(p.Click("Player.OnButtonControlClick"));
    p.WalkThrough(field, true);
    if (andBack) p.WalkThrough(field, false);
}

TEST_P(Durability, AFieldPartlyPaidThenSeededAndWateredComesBackAsLeft) {
    FarmPlayer& p = Start();
    p.PressPlay();
    const json salad = p.PositionOf("Salad_0");
    const double x = salad[0].get<double>(), z = salad[2].get<double>();
    auto snapshot = [&] { return FieldSnapshot(*player_); };

    // Step into the buy ring just long enough to pay part of the price.
    ASSERT_TRUE(p.WalkTo(x, z - 4.0, 0.3));
    ASSERT_EQ(p.Value("KEY_COIN_AMOUNT"), kStartCoins);
    p.Steer("player", 4, 5);
    ASSERT_TRUE(p.WalkTo(x, z, 0.3, 200, [&] { return p.Value("KEY_COIN_AMOUNT") < kStartCoins; }));
    ASSERT_TRUE(p.WalkTo(x, z - 4.0, 0.3));
    const json partlyPaid = snapshot();
    ExpectPartlyPaid(partlyPaid);

    FarmPlayer& again = LeaveAndRestart(snapshot);
    again.PressPlay();
    EXPECT_EQ(snapshot(), partlyPaid);

    // Pay the rest, seed every tile and water the front ones.
    ASSERT_TRUE(again.WalkTo(x, z - 0.9, 0.2));
    for (int i = 0; i < 120 && !snapshot()["isUnlocked"].get<bool>(); i += 10) again.Step(10);
    ASSERT_TRUE(snapshot()["isUnlocked"].get<bool>());
    Work(again, salad, "btn_seed", true);
    Work(again, salad, "btn_water", false);
    ASSERT_TRUE(again.WalkTo(x, z - 4.0, 0.3));
    const json worked = snapshot();
    int grown = 0, seeded = 0;
    for (const json& t : worked["tiles"]) {
        grown += t == static_cast<int>(LandStatus::GrowUp);
        seeded += t == static_cast<int>(LandStatus::HaveSeed);
    }
    ASSERT_EQ(grown + seeded, 9) << worked.dump();
    ASSERT_GT(grown, 0) << worked.dump();

    FarmPlayer& third = LeaveAndRestart(snapshot);
    third.PressPlay();
    EXPECT_EQ(snapshot(), worked);
}

// ---- Store -----------------------------------------------------------------------

json StallSnapshot(FarmPlayer& p) {
    json s;
    s["coins"] = p.Value("KEY_COIN_AMOUNT");
    s["gameLevel"] = p.Value("KEY_GameLevel");
    const json stall = p.Ask({{"op", "find"}, {"name", "Store_0"}})["objects"][0]["components"]["TheStore"];
    for (const char* member : {"isUnlocked", "unlockPrice", "coinGet", "coinCount"}) s[member] = stall[member];
    return s;
}

// The store part begins where the farm tutorial ends: the store button is
// offered (step 7) and the truck has brought two salads and two tomatoes.
// The farm part itself is played in the test above and in the tutorial test.
void FarmTutorialDone(FarmPlayer& p) {
    for (auto [key, value] : {std::pair{"KEY_TutorialIndex", 7}, std::pair{"KEY_SaladCuaHang", 2},
                              std::pair{"KEY_TomatoCuaHang", 2}})
        ASSERT_TRUE(p.Ask({{"op", "store_set"}, {"key", key}, {"int", value}})["ok"].get<bool>());
}

void EnterStore(FarmPlayer& p) {
    p.PressPlay();
    ASSERT_TRUE(p.Click("GameManager.OnButtonStoreClick"));
    ASSERT_EQ(p.State()["scene"], "Store");
    p.Steer("playerStore", 4, 5);
    p.Step(2);
}

TEST_P(Durability, AStallPartlyPaidThenHoldingItsEarningsComesBackAsLeft) {
    FarmPlayer& p = Start();
    FarmTutorialDone(p);
    EnterStore(p);
    auto snapshot = [&] { return StallSnapshot(*player_); };
    // The first stall's spot and a point in front of it, out of its reach,
    // reached around the stall.
    constexpr double kStallX = -62.0, kStallZ = -68.3, kAwayZ = -72.0;
    auto stepAway = [](FarmPlayer& f) {
        ASSERT_TRUE(f.WalkTo(-57.5, kAwayZ, 0.4));
        ASSERT_TRUE(f.WalkTo(kStallX, kAwayZ, 0.4));
    };

    stepAway(p);
    ASSERT_EQ(p.Value("KEY_COIN_AMOUNT"), kStartCoins);
    ASSERT_TRUE(p.WalkTo(kStallX, kStallZ, 0.4, 200, [&] { return p.Value("KEY_COIN_AMOUNT") < kStartCoins; }));
    ASSERT_TRUE(p.WalkTo(kStallX, kAwayZ, 0.4));
    const json partlyPaid = snapshot();
    ExpectPartlyPaid(partlyPaid);

    FarmPlayer& again = LeaveAndRestart(snapshot);
    EnterStore(again);
    EXPECT_EQ(snapshot(), partlyPaid);

    // Buy it, take the level-up bonus, close the stall's pop-up, step away and
    // let two customers pay.
    ASSERT_TRUE(again.WalkTo(kStallX, kStallZ, 0.4));
    for (int i = 0; i < 200 && !snapshot()["isUnlocked"].get<bool>(); i += 10) again.Step(10);
    ASSERT_TRUE(snapshot()["isUnlocked"].get<bool>());
    for (int i = 0; i < 200 && again.Ui("LevelUpManager.OnButtonCloseClicked")["visible"] != true; i += 10) again.Step(10);
    ASSERT_TRUE(again.Click("LevelUpManager.OnButtonCloseClicked"));
    // Still standing there, the stall's information pop-up opens: close it.
    for (int i = 0; i < 200 && again.Ui("StoreManager.OnButtonClosePopupClicked")["visible"] != true; i += 10)
        again.Step(10);
    ASSERT_TRUE(again.Click("StoreManager.OnButtonClosePopupClicked"));
    ASSERT_TRUE(again.WalkTo(kStallX, kAwayZ, 0.4));
    for (int i = 0; i < 900 && again.Value("KEY_SaladCuaHang") + again.Value("KEY_TomatoCuaHang") > 0; i += 30)
        again.Step(30);
    again.Step(30);
    const json earning = snapshot();
    ASSERT_EQ(again.Value("KEY_SaladCuaHang") + again.Value("KEY_TomatoCuaHang"), 0);
    ASSERT_GT(earning["coinGet"].get<int>(), 0) << earning.dump();
    ASSERT_EQ(earning["coinCount"], 2) << earning.dump();

    FarmPlayer& third = LeaveAndRestart(snapshot);
    EnterStore(third);
    EXPECT_EQ(snapshot(), earning);
}

INSTANTIATE_TEST_SUITE_P(Leaving, Durability, ::testing::ValuesIn(kLeaveCases),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt
