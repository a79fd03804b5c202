// The flip-books and spinners where the scenes place them, seen as a player
// meets them: the loading cover's ring of dots, the turning coin on a stall
// that waits to be bought, the coins of a reward burst.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "events/coin_reward_manager.h"
#include "scenario/farm_scenario.h"

namespace vt::testing {
namespace {

using json = nlohmann::json;

TEST(SmallVisualsScenario, TheLoadingCoversSpinnerGoesRoundUntilTheCoverLifts) {
    headless::HeadlessDriver driver(GameOptions{});
    FarmPlayer p(driver);
    p.Step(1);
    std::set<std::string> shown;
    int frames = 0;
    for (; frames < 300 && p.Ui("OfflineRewardManager.Loading.spinner")["visible"] == true; frames += 3) {
        shown.insert(p.Ui("OfflineRewardManager.Loading.spinner")["sprite"].get<std::string>());
        p.Step(3);
    }
    EXPECT_LT(frames, 300) << "the cover lifts";
    // Round and round: every frame of the ring, at 0.08 s each.
    EXPECT_EQ(shown.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(shown.count("loading_" + std::to_string(i))) << i;
}

TEST(SmallVisualsScenario, TheCoinOnAStallWaitingToBeBoughtTurns) {
    headless::HeadlessDriver driver(GameOptions{});
    FarmPlayer p(driver);
    p.Ask({{"op", "store_set"}, {"key", "KEY_TutorialIndex"}, {"int", 13}});
    p.Ask({{"op", "reload"}});
    p.PressPlay();
    ASSERT_TRUE(p.ClickThroughAd("GameManager.OnButtonStoreClick"));
    p.Step(10);
    ASSERT_EQ(p.State()["scene"], "Store");
    // The first stall not yet bought shows its price with the coin.
    json coin;
    for (int i = 0; i < 12 && coin.is_null(); ++i) {
        const json found = p.Ask({{"op", "find"}, {"name", "Store_" + std::to_string(i) + ".iconCash"}})["objects"];
        if (!found.empty() && found[0]["active"] == true) coin = found[0];
    }
    ASSERT_FALSE(coin.is_null()) << "a stall shows its price";
    const std::string name = coin["name"];
    auto turned = [&] {
        return p.Ask({{"op", "find"}, {"name", name}})["objects"][0]["components"]["Spinner"]["eulerAngles"][1].get<double>();
    };
    const double before = turned();
    p.Step(15);  // a quarter second: 30 degrees at 120 a second
    double step = turned() - before;
    if (step < 0.0) step += 360.0;
    EXPECT_NEAR(step, 30.0, 1.0);
}

TEST(SmallVisualsScenario, TheCoinsOfARewardBurstTurnAsTheyFly) {
    headless::HeadlessDriver driver(GameOptions{});
    FarmPlayer p(driver);
    p.PressPlay();
    auto* burst = CurrentScene().FindObjectOfType<CoinRewardManager>();
    ASSERT_NE(burst, nullptr);
    burst->ShowReward(10, {0.0f, 0.0f, 0.0f}, 60.0f);
    std::set<std::string> shown;
    for (int i = 0; i < 40; ++i) {
        const json coins = p.Ask({{"op", "find"}, {"name", "RewardCoin"}})["objects"];
        ASSERT_FALSE(coins.empty());
        shown.insert(p.Ui("RewardCoin")["sprite"].get<std::string>());
        p.Step(1);
    }
    // 20 flips a second: the whole turn in two thirds of a second.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(shown.count("coin_spin_" + std::to_string(i))) << i;
}

}  // namespace
}  // namespace vt::testing
