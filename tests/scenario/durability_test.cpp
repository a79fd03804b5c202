// Progress survives every way of leaving the game. The real binary is played
// from an empty save, through touches and clicks, on a data directory until
// fields, tiles and stalls hold progress that only lives in memory, then left
// by quitting, by a pause followed by kill -9, by SIGTERM, or by kill -9 after
// more than 30 s of play without a pause; restarted on the same directory, it
// must come back as it was left (after a kill without a pause: as the last
// autosave held it). Nothing here uses the driver's save op.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "child_process.h"
#include "core/field_type.h"
#include "core/main_manager.h"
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
void ExpectPartlyPaid(const json& s, int coinsBefore) {
    EXPECT_FALSE(s["isUnlocked"].get<bool>()) << s.dump();
    const int remaining = s["unlockPrice"].get<int>();
    EXPECT_GT(remaining, 0);
    EXPECT_LT(remaining, 100);
    EXPECT_EQ(s["coins"], coinsBefore - (100 - remaining));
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

    // Leaves the running game the way the case says and starts it again.
    // Answers the state that must come back: the state when it was left, or,
    // after a kill without a pause, the state the last autosave held.
    json LeaveAndRestart(const std::function<json()>& snapshot) {
        FarmPlayer& p = *player_;
        json kept = snapshot();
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
            case Leave::AutosaveThenKill:
                // More than 30 s of play, up to the end of a frame that saved:
                // the game saves at the end of a frame, so the state read
                // between frames is the state saved.
                p.Step(static_cast<int>(MainManager::kAutosaveSeconds * 60.0f));
                EXPECT_TRUE(PlayUntilAnAutosave());
                kept = snapshot();
                game_->Signal(SIGKILL);
                EXPECT_EQ(game_->Wait(), -SIGKILL);
                break;
        }
        Start();
        return kept;
    }

    // Steps frame by frame until the game has saved by itself; false when no
    // save came within 31 s.
    bool PlayUntilAnAutosave() {
        FarmPlayer& p = *player_;
        auto sinceSave = [&] {
            return p.Ask({{"op", "find"}, {"name", "MainManager"}})["objects"][0]["components"]["MainManager"]["sinceSave"]
                .get<double>();
        };
        double last = sinceSave();
        p.Step(std::max(0, static_cast<int>((MainManager::kAutosaveSeconds - last) * 60.0) - 3));
        last = sinceSave();
        for (int i = 0; i < 31 * 60; ++i) {
            p.Step(1);
            const double now = sinceSave();
            if (now < last) return true;
            last = now;
        }
        return false;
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
    ExpectPartlyPaid(snapshot(), kStartCoins);

    const json partlyPaid = LeaveAndRestart(snapshot);
    player_->PressPlay();
    EXPECT_EQ(snapshot(), partlyPaid);

    // Pay the rest, seed every tile and water the front ones.
    FarmPlayer& again = *player_;
    ASSERT_TRUE(again.StandToBuy("Salad_0"));
    ASSERT_TRUE(snapshot()["isUnlocked"].get<bool>());
    again.Work("Salad_0", "btn_seed");
    again.Work("Salad_0", "btn_water", false);
    ASSERT_TRUE(again.WalkTo(x, z - 4.0, 0.3));
    const json worked = snapshot();
    int grown = 0, seeded = 0;
    for (const json& t : worked["tiles"]) {
        grown += t == static_cast<int>(LandStatus::GrowUp);
        seeded += t == static_cast<int>(LandStatus::HaveSeed);
    }
    ASSERT_EQ(grown + seeded, 9) << worked.dump();
    ASSERT_GT(grown, 0) << worked.dump();

    const json kept = LeaveAndRestart(snapshot);
    player_->PressPlay();
    EXPECT_EQ(snapshot(), kept);
}

// ---- Store -----------------------------------------------------------------------

json StallSnapshot(FarmPlayer& p) {
    json s;
    s["coins"] = p.Value("KEY_COIN_AMOUNT");
    s["gameLevel"] = p.Value("KEY_GameLevel");
    s["tutorialIndex"] = p.Value("KEY_TutorialIndex");
    const json stall = p.Ask({{"op", "find"}, {"name", "Store_0"}})["objects"][0]["components"]["TheStore"];
    for (const char* member : {"isUnlocked", "unlockPrice", "coinGet", "coinCount"}) s[member] = stall[member];
    return s;
}

// The farm tutorial as a new player plays it: buy, grow and unload the salad,
// then the tomatoes, until the store button shows (step 7).
void PlayTheFarmTutorial(FarmPlayer& p) {
    p.PressPlay();
    const json unload = p.PositionOf("Player.centerOfZoneSendToBarn");
    for (const char* field : {"Salad_0", "Tomato_0"}) {
        ASSERT_TRUE(p.StandToBuy(field)) << field;
        p.GrowAndHarvest(field);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(p.WalkTo(unload[0].get<double>(), unload[2].get<double>(), 1.0));
        p.Step(60);
    }
    ASSERT_EQ(p.Value("KEY_TutorialIndex"), 7);
}

void EnterStore(FarmPlayer& p) {
    ASSERT_TRUE(p.ClickThroughAd("GameManager.OnButtonStoreClick"));
    ASSERT_EQ(p.State()["scene"], "Store");
    p.Steer("playerStore", 4, 5);
    p.Step(2);
}

TEST_P(Durability, AStallPartlyPaidThenHoldingItsEarningsComesBackAsLeft) {
    FarmPlayer& p = Start();
    PlayTheFarmTutorial(p);
    EnterStore(p);
    auto snapshot = [&] { return StallSnapshot(*player_); };
    // The first stall's spot, and a point in front of it out of its reach,
    // reached around the stall.
    constexpr double kStallX = -62.0, kStallZ = -68.3, kAwayZ = -72.0;
    ASSERT_TRUE(p.WalkTo(-57.5, kAwayZ, 0.4));
    ASSERT_TRUE(p.WalkTo(kStallX, kAwayZ, 0.4));
    const int coins = p.Value("KEY_COIN_AMOUNT");
    ASSERT_GE(coins, 100);  // the stall's price
    ASSERT_TRUE(p.WalkTo(kStallX, kStallZ, 0.4, 200, [&] { return p.Value("KEY_COIN_AMOUNT") < coins; }));
    ASSERT_TRUE(p.WalkTo(kStallX, kAwayZ, 0.4));
    ExpectPartlyPaid(snapshot(), coins);

    const json partlyPaid = LeaveAndRestart(snapshot);
    player_->PressPlay();
    EnterStore(*player_);
    EXPECT_EQ(snapshot(), partlyPaid);

    // Buy it, take the level-up bonus, close the stall's pop-up, step away and
    // let the customers pay for the produce the truck brings.
    FarmPlayer& again = *player_;
    ASSERT_TRUE(again.WalkTo(kStallX, kStallZ, 0.4));
    ASSERT_TRUE(again.StepUntil([&] { return snapshot()["isUnlocked"].get<bool>(); }, 200));
    ASSERT_TRUE(again.StepUntil([&] { return again.Visible("LevelUpManager.OnButtonCloseClicked"); }, 200));
    ASSERT_TRUE(again.Click("LevelUpManager.OnButtonCloseClicked"));
    // Still standing there, the stall's information pop-up opens.
    ASSERT_TRUE(again.StepUntil([&] { return again.Visible("StoreManager.OnButtonClosePopupClicked"); }, 200));
    ASSERT_TRUE(again.Click("StoreManager.OnButtonClosePopupClicked"));
    ASSERT_TRUE(again.WalkTo(kStallX, kAwayZ, 0.4));
    ASSERT_TRUE(again.StepUntil([&] { return snapshot()["coinCount"].get<int>() >= 2; }, 1800));
    const json earning = snapshot();
    ASSERT_GT(earning["coinGet"].get<int>(), 0) << earning.dump();

    const json kept = LeaveAndRestart(snapshot);
    ASSERT_GT(kept["coinGet"].get<int>(), 0) << kept.dump();
    player_->PressPlay();
    EnterStore(*player_);
    EXPECT_EQ(snapshot(), kept);
}

INSTANTIATE_TEST_SUITE_P(Leaving, Durability, ::testing::ValuesIn(kLeaveCases),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt
