// The offline reward the player's way: leaving by pause or quit, coming back
// after time away on the pinned clock, taking the bonus with its button.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

#include "core/define.h"
#include "headless/headless_driver.h"

namespace vt {
namespace {
using nlohmann::json;
namespace fs = std::filesystem;

// Plays the game through a headless driver that takes JSON requests and answers in JSON, so the
// checks rest on what a player would see. SetUp makes an empty save directory and launches at a
// fixed time; PlayingAt writes a save and reloads; AwayFor pauses, moves the clock and resumes.
// Launch may be called again within a test: the directory stays, so the second game reads what the
// first one wrote when it quit.
class OfflineScenario : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // The random suffix keeps test processes that run at the same time out of each other's
        // saves.
        dir_ = fs::temp_directory_path() / ("vt-offline-" + std::to_string(rd()));
        fs::create_directories(dir_);
        Launch(*Clock::ParseIsoUtc("2026-12-24T09:00:00Z"));
    }
    void TearDown() override {
        driver_.reset();
        fs::remove_all(dir_);
    }
    void Launch(Clock::TimePoint now) {
        // Released first because make_unique would otherwise build the new game while the old one
        // still held the same directory.
        driver_.reset();
        GameOptions o;
        o.dataDir = dir_.string();
        o.now = now;
        driver_ = std::make_unique<headless::HeadlessDriver>(o);
    }
    json Ask(const json& r) {
        json a = json::parse(driver_->Handle(r.dump()));
        // A refused request fails the test with both texts but still returns the answer, so the
        // caller goes on with it.
        EXPECT_TRUE(a["ok"].get<bool>()) << r.dump() << " -> " << a.dump();
        return a;
    }
    void Step(int frames) { Ask({{"op", "step"}, {"frames", frames}}); }
    int Coins() { return Ask({{"op", "state"}})["userData"]["KEY_COIN_AMOUNT"].get<int>(); }
    bool PopupOpen() {
        const json popups = Ask({{"op", "state"}})["popups"];
        for (const json& n : popups)
            if (n == "OfflineRewardManager.content") return true;
        return false;
    }
    bool CoverShown() {
        const json o = Ask({{"op", "find"}, {"name", "OfflineRewardManager.Loading"}})["objects"];
        // An object that is not found counts as not shown.
        return !o.empty() && o[0]["active"].get<bool>();
    }
    json Ui(const char* name) { return Ask({{"op", "ui"}, {"name", name}}); }
    // A player at `level` who has played a while (past the loading cover).
    void PlayingAt(int level) {
        for (auto [key, value] : {std::pair{"KEY_TutorialIndex", 13}, std::pair{"KEY_IsBarTutorial", 0},
                                  std::pair{"KEY_GameLevel", level}, std::pair{"KEY_StoreUnlockedId", level - 1}})
            Ask({{"op", "store_set"}, {"key", key}, {"int", value}});
        // The values above went straight into the store; the reload makes the scene start from
        // them.
        Ask({{"op", "reload"}});
        Step(150);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_FALSE(CoverShown());
        ASSERT_FALSE(PopupOpen());
    }
    void AwayFor(double seconds) {
        Ask({{"op", "app"}, {"event", "pause"}});
        Ask({{"op", "clock"}, {"advance", seconds}});
        Ask({{"op", "app"}, {"event", "resume"}});
        Step(1);
    }

    fs::path dir_;
    std::unique_ptr<headless::HeadlessDriver> driver_;
};

TEST_F(OfflineScenario, TenMinutesAwayAtLevelFivePaysTheCappedBonus) {
    PlayingAt(5);
    const int coins = Coins();
    AwayFor(600);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(Ui("OfflineRewardManager.coinText")["text"], "+" + Define::ConvertCoinView(32400, 2));
    EXPECT_FALSE(Ui("OfflineRewardManager.OnButtonGetClick").value("visible", false));
    Step(31);
    ASSERT_TRUE(Ui("OfflineRewardManager.OnButtonGetClick").value("visible", false));
    // A pause with the pop-up open keeps counting from the first departure.
    AwayFor(30);
    ASSERT_TRUE(PopupOpen());
    // The same amount after 630 s as after 600 s shows the cap. Had the second pause started a new
    // count, 30 s would have been too short for any bonus.
    EXPECT_EQ(Ui("OfflineRewardManager.coinText")["text"], "+" + Define::ConvertCoinView(32400, 2));
    Step(31);
    Ask({{"op", "click"}, {"name", "OfflineRewardManager.OnButtonGetClick"}});
    EXPECT_EQ(Coins(), coins + 32400);
    EXPECT_FALSE(PopupOpen());
}

TEST_F(OfflineScenario, NoBonusForAMinuteOrLessNorAtLevelOne) {
    PlayingAt(2);
    const int coins = Coins();
    AwayFor(59);
    EXPECT_FALSE(PopupOpen());
    // Exactly 60 s is still too short, and the 59 s before it are not added: together they would
    // be 119 s.
    AwayFor(60);
    EXPECT_FALSE(PopupOpen());
    // 61 s at level 2: 2 × 1 × 15 × 12.
    AwayFor(61);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(Ui("OfflineRewardManager.coinText")["text"], "+" + Define::ConvertCoinView(360, 2));
    Step(31);
    Ask({{"op", "click"}, {"name", "OfflineRewardManager.OnButtonGetClick"}});
    EXPECT_EQ(Coins(), coins + 360);

    // No reload follows, so the level has to be read when the player comes back.
    Ask({{"op", "store_set"}, {"key", "KEY_GameLevel"}, {"int", 1}});
    AwayFor(600);
    EXPECT_FALSE(PopupOpen());
}

TEST_F(OfflineScenario, ARelaunchAfterQuitSeesTheDepartureTime) {
    PlayingAt(5);
    const int coins = Coins();
    // Read before quitting, so that the relaunch is placed relative to the departure.
    const auto quitAt = Clock::UtcNow();
    EXPECT_TRUE(json::parse(driver_->Handle(R"({"op":"app","event":"quit"})"))["ok"].get<bool>());
    Launch(quitAt + std::chrono::seconds(600));
    // The loading cover, then the check.
    Step(1);
    EXPECT_TRUE(CoverShown());
    Step(140);
    EXPECT_FALSE(CoverShown());
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(Ui("OfflineRewardManager.coinText")["text"], "+" + Define::ConvertCoinView(32400, 2));
    Step(31);
    Ask({{"op", "click"}, {"name", "OfflineRewardManager.OnButtonGetClick"}});
    EXPECT_EQ(Coins(), coins + 32400);
}

TEST_F(OfflineScenario, AShortStayAwayAtStartUpCountsAsFourSeconds) {
    PlayingAt(2);
    const auto quitAt = Clock::UtcNow();
    json::parse(driver_->Handle(R"({"op":"app","event":"quit"})"));
    // Three seconds away; the check runs 2.1 s after the start.
    Launch(quitAt + std::chrono::seconds(1));
    Step(140);
    ASSERT_TRUE(PopupOpen());
    // The product for 61 s with 1 in place of 15: 2 × 1 × 1 × 12 = 24. Both fit one unit per four
    // whole seconds. The one-minute minimum of a resume does not apply here.
    EXPECT_EQ(Ui("OfflineRewardManager.coinText")["text"], "+" + Define::ConvertCoinView(24, 2));
}

}  // namespace
}  // namespace vt
