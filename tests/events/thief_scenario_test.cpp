// Thieves through the player's doors: a pile left lying is stolen, a pile
// collected in time is not, and a thief the store player runs into drops the
// whole haul as cash that is picked up after half a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "events_scenario.h"

namespace vt {
namespace {
using nlohmann::json;
using testing::EventsScenario;

using ThiefScenario = EventsScenario;

// The aisle between the first two rows, a spot below the first row clear of
// every way in, and the gap between two stalls that the thief's way out from
// the first stall crosses.
constexpr glm::vec3 kAisle{-48.5f, 0.0f, -65.5f};
constexpr glm::vec3 kAside{-48.5f, 0.0f, -74.0f};
constexpr glm::vec3 kOnTheWayOut{-48.5f, 0.0f, -69.4f};

TEST_F(ThiefScenario, APileLeftLyingIsStolenAndTheCoinsAreGone) {
    Returning(2, 1, 900, 35);
    EnterStore();
    const int coins = Value("KEY_COIN_AMOUNT");
    ASSERT_TRUE(StepUntil([&] { return ThiefOut(); }, 60 * 7));
    EXPECT_EQ(Thief()["targetStoreIndex"], 0);
    ASSERT_TRUE(StepUntil([&] { return Thief()["carriesCash"].get<bool>(); }, 60 * 12));
    // One piece of the bundle shows per coin object over 30.
    int pieces = 0;
    for (int i = 0; i < 30; ++i)
        pieces += Ask({{"op", "find"}, {"name", "TheThief.cashList_" + std::to_string(i)}})["objects"][0]["active"].get<bool>();
    EXPECT_EQ(pieces, Thief()["coinCount"].get<int>() - 30);
    EXPECT_GE(pieces, 5);
    ASSERT_TRUE(StepUntil([&] { return !ThiefOut(); }, 60 * 12));
    EXPECT_GE(Thief()["lastEscapedCoins"].get<int>(), 900);
    EXPECT_EQ(Value("KEY_COIN_AMOUNT"), coins);
    EXPECT_LT(Stall(0)["coinGet"].get<int>(), 900);
    EXPECT_LT(Stall(0)["countCoin"].get<int>(), 30);
    EXPECT_FALSE(Stall(0)["_wasStolen"].get<bool>());
}

TEST_F(ThiefScenario, APileCollectedBeforeTheThiefArrivesIsNotStolen) {
    Returning(2, 1, 900, 35);
    EnterStore();
    const int coins = Value("KEY_COIN_AMOUNT");
    ASSERT_TRUE(StepUntil([&] { return ThiefOut(); }, 60 * 7));
    // Over the pile while he is on his way.
    WalkTo(PositionOf("Store_0.coinPile"));
    EXPECT_GE(Value("KEY_COIN_AMOUNT"), coins + 900);
    ASSERT_TRUE(StepUntil([&] { return !ThiefOut(); }, 60 * 20));
    EXPECT_TRUE(Thief()["wasFailedThisTime"].get<bool>());
    EXPECT_EQ(Thief()["lastEscapedCoins"], 0);
    EXPECT_GE(Value("KEY_COIN_AMOUNT"), coins + 900);
}

TEST_F(ThiefScenario, ACaughtThiefDropsTheWholeHaulAsCash) {
    // 40 coin objects worth 1003 (and what customers add before the catch):
    // one pick-up per coin object over 15, all within a coin of each other.
    // Two stalls bought, so no stall on the way takes coins for its purchase.
    Returning(3, 2, 1003, 40);
    EnterStore();
    WalkTo(kAisle);
    WalkTo(kAside);
    ASSERT_TRUE(StepUntil([&] { return Thief()["carriesCash"].get<bool>(); }, 60 * 20));
    WalkTo(kOnTheWayOut);
    ASSERT_TRUE(StepUntil([&] { return Thief()["hitPlayerOne"].get<bool>(); }, 60 * 8));
    const json drop = Thief()["lastDrop"];
    ASSERT_GE(drop.size(), 25u);
    const int dropped = std::accumulate(drop.begin(), drop.end(), 0, [](int s, const json& v) { return s + v.get<int>(); });
    EXPECT_GE(dropped, 1003);
    EXPECT_EQ(dropped, Thief()["lastHaul"].get<int>());
    const auto [low, high] = std::minmax_element(drop.begin(), drop.end());
    EXPECT_LE(high->get<int>() - low->get<int>(), 1);
    EXPECT_EQ(Stall(0)["countCoin"], 0);
    // Each pick-up carries its value in its name, as the store player reads it.
    int named = 0;
    for (const json& o : Drops()) named += std::stoi(o["name"].get<std::string>());
    EXPECT_EQ(named, dropped);

    // Standing on the cash: none of it is taken in the first half second.
    const int coins = Value("KEY_COIN_AMOUNT");
    Step(20);
    EXPECT_EQ(Value("KEY_COIN_AMOUNT"), coins);
    EXPECT_EQ(Drops().size(), drop.size());

    // The cash has come to rest on the floor; walk over every piece.
    Step(120);
    for (int round = 0; round < 40 && !Drops().empty(); ++round) {
        const json p = Drops()[0]["position"];
        EXPECT_GT(p[1].get<float>(), -0.5f);  // on the floor, not through it
        WalkTo({p[0].get<float>(), 0.0f, p[2].get<float>()});
        Step(2);
    }
    EXPECT_TRUE(Drops().empty());
    // Every pick-up paid (the second stall's pile, walked over, may add more).
    EXPECT_GE(Value("KEY_COIN_AMOUNT"), coins + dropped);
}

// The raid runs on while the farm is shown: the thief gets away with the
// pile, and the next raid still comes.
TEST_F(ThiefScenario, RaidsGoOnWhileTheFarmIsShown) {
    Returning(2, 1, 900, 35);
    ASSERT_EQ(State()["scene"], "Farm");
    ASSERT_TRUE(StepUntil([&] { return ThiefOut(); }, 60 * 7));
    ASSERT_TRUE(StepUntil([&] { return !ThiefOut(); }, 60 * 20));
    EXPECT_GE(Thief()["lastEscapedCoins"].get<int>(), 900);
    EXPECT_FALSE(Stall(0)["_wasStolen"].get<bool>());
    const int decisions = Component("ThiefManager", "ThiefManager")["decisions"];
    Step(60 * 6);
    EXPECT_GT(Component("ThiefManager", "ThiefManager")["decisions"].get<int>(), decisions);
}

// A raid cut short (the thief switched off while he holds the pile) settles
// the pile as gone with him and leaves the scheduler running.
TEST_F(ThiefScenario, ARaidCutShortEndsCleanly) {
    Returning(2, 1, 900, 35);
    ASSERT_TRUE(StepUntil([&] { return Thief()["carriesCash"].get<bool>(); }, 60 * 20));
    ASSERT_TRUE(Stall(0)["_wasStolen"].get<bool>());
    CurrentScene().Find("TheThief", true)->SetActive(false);
    EXPECT_FALSE(Stall(0)["_wasStolen"].get<bool>());
    EXPECT_LT(Stall(0)["countCoin"].get<int>(), 30);
    EXPECT_EQ(Thief()["phase"], "Idle");
    EXPECT_FALSE(Ask({{"op", "find"}, {"name", "TheThief.cash"}})["objects"][0]["active"].get<bool>());
    const int decisions = Component("ThiefManager", "ThiefManager")["decisions"];
    Step(60 * 6);
    EXPECT_GT(Component("ThiefManager", "ThiefManager")["decisions"].get<int>(), decisions);
}

}  // namespace
}  // namespace vt
