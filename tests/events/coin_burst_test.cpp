// The coin burst on the real engine: nothing in play starts one, so the
// tests call it as a caller would and read the coins from the scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/user_data.h"
#include "events/coin_reward_manager.h"
#include "headless/headless_driver.h"

namespace vt {
namespace {
using nlohmann::json;

class CoinBurst : public ::testing::Test {
protected:
    void SetUp() override {
        Step(150);
        burst = CurrentScene().FindObjectOfType<CoinRewardManager>();
        ASSERT_NE(burst, nullptr);
        burst->OnCoinRewardFinished.AddFunction([this] { ++finished; });
    }
    void Step(int frames) { driver.Handle(json{{"op", "step"}, {"frames", frames}}.dump()); }
    int Coins() { return json::parse(driver.Handle(R"({"op":"find","name":"RewardCoin"})"))["objects"].size(); }

    headless::HeadlessDriver driver{GameOptions{}};
    CoinRewardManager* burst = nullptr;
    int finished = 0;
};

TEST_F(CoinBurst, ShowsTheCountForTheRewardAndPaysItOnce) {
    for (auto [value, shown] : {std::pair{19, 19}, std::pair{20, 10}, std::pair{750, 40}}) {
        const int coins = UserData::Coins();
        const int before = finished;
        burst->ShowReward(value, {100.0f, -200.0f, 0.0f}, 80.0f);
        EXPECT_EQ(Coins(), shown) << value;
        Step(150);  // 2.1 s and the counter's count-up
        EXPECT_EQ(Coins(), 0) << value;
        EXPECT_EQ(UserData::Coins(), coins + value) << value;
        EXPECT_EQ(finished, before + 1) << value;
    }
}

TEST_F(CoinBurst, NothingForNoReward) {
    const int coins = UserData::Coins();
    for (int value : {0, -5}) burst->ShowReward(value, {0.0f, 0.0f, 0.0f}, 50.0f);
    EXPECT_EQ(Coins(), 0);
    Step(150);
    EXPECT_EQ(UserData::Coins(), coins);
    EXPECT_EQ(finished, 0);
}

TEST_F(CoinBurst, EndingOneBurstLeavesTheCoinsOfAnotherStillFlying) {
    const int coins = UserData::Coins();
    burst->ShowReward(19, {0.0f, 0.0f, 0.0f}, 50.0f);
    Step(60);
    burst->ShowReward(15, {50.0f, 0.0f, 0.0f}, 50.0f);
    EXPECT_EQ(Coins(), 34);
    Step(80);  // the first has ended, the second has not
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Coins(), 15);
    Step(80);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(Coins(), 0);
    Step(60);
    EXPECT_EQ(UserData::Coins(), coins + 34);
}

}  // namespace
}  // namespace vt
