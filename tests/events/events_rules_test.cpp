// The store events' arithmetic as tables: the thief's drop, the coin burst,
// the offline bonus and its label, the offer's countdown.
#include <gtest/gtest.h>

#include <numeric>

#include "events/events_rules.h"

namespace vt {
namespace {

// 1003 coins over 25 pick-ups are 40 each with 3 left over, so three hold 41 and 22 hold 40. The
// coin counts used here each give 15 fewer pick-ups: 40 gives 25, 45 gives 30, 30 gives 15.
TEST(EventsRules, ACaughtThiefsDropHoldsExactlyTheStolenCoins) {
    struct Case {
        int coins, countCoin;
        std::size_t pickUps;
        int low, high;
    } const cases[] = {
        {1000, 40, 25, 40, 40},  // 25 pick-ups of 40
        {1003, 40, 25, 40, 41},  // the remainder is not lost
        {29, 45, 30, 0, 1},      // fewer coins than pick-ups
        {900, 30, 15, 60, 60},
        {0, 30, 15, 0, 0},
    };
    for (const Case& c : cases) {
        const auto drop = SplitStolenCoins(c.coins, DroppedCashCount(c.countCoin));
        EXPECT_EQ(drop.size(), c.pickUps) << c.coins;
        EXPECT_EQ(std::accumulate(drop.begin(), drop.end(), 0), c.coins) << c.coins;
        // Dereferencing needs a non-empty drop, so a row expecting no pick-ups does not belong in
        // this table.
        EXPECT_EQ(*std::min_element(drop.begin(), drop.end()), c.low) << c.coins;
        EXPECT_EQ(*std::max_element(drop.begin(), drop.end()), c.high) << c.coins;
    }
    // No pick-ups to scatter over: the whole haul lies in one.
    EXPECT_EQ(SplitStolenCoins(57, 0), std::vector<int>{57});
    EXPECT_TRUE(SplitStolenCoins(0, 0).empty());
}

TEST(EventsRules, CoinBurstCounts) {
    // Values sit on both sides of each step. Below 20 there is one coin per unit of value, so the
    // count falls from 19 to 10 at 20.
    const std::pair<int, int> cases[] = {{-5, 0},  {0, 0},   {1, 1},    {19, 19},  {20, 10},  {49, 10},
                                         {50, 20}, {99, 20}, {100, 30}, {499, 30}, {500, 40}, {999, 40},
                                         {1000, 50}, {1999, 50}, {2000, 60}, {1000000, 60}};
    for (auto [value, coins] : cases) EXPECT_EQ(CoinBurstCount(value), coins) << value;
}

// The rows fit 12 * level * (level - 1) for each full four seconds, with at least one such block
// and at most 540 s counted. Level 2 for 61 s: 15 blocks * 24 = 360; level 5 for 539.9 s: 134 *
// 240 = 32160.
TEST(EventsRules, OfflineBonusAtTheThresholdsOfLevelAndTime) {
    struct Case {
        int level;
        double seconds;
        int bonus;
    } const cases[] = {
        {1, 600, 0},      {2, 61, 360},      {2, 3, 24},        {2, 0, 24},       {2, 4, 24},
        {2, 7.9, 24},     {2, 8, 48},        {5, 600, 32400},   {5, 540, 32400},  {5, 539.9, 32160},
        {13, 540, 252720}, {2, 1e9, 3240},
    };
    for (const Case& c : cases) EXPECT_EQ(OfflineBonus(c.level, c.seconds), c.bonus) << c.level << " " << c.seconds;
}

TEST(EventsRules, TimeAwayNeverCountsBelowZero) {
    // Times are passed in ticks of a ten-millionth of a second, while the result is in seconds.
    constexpr std::int64_t kSecond = 10'000'000;
    EXPECT_EQ(SecondsAway(100 * kSecond, 700 * kSecond), 600.0);
    EXPECT_EQ(SecondsAway(700 * kSecond, 100 * kSecond), 0.0);
    EXPECT_EQ(SecondsAway(5 * kSecond, 5 * kSecond), 0.0);
}

TEST(EventsRules, OfflineLabelPositions) {
    // Ten units further left per character from the fourth to the seventh, then 15 more at the
    // eighth, where it stops.
    const std::pair<std::size_t, float> cases[] = {{0, 0.0f},   {3, 0.0f},   {4, -10.0f}, {5, -20.0f},
                                                   {6, -30.0f}, {7, -40.0f}, {8, -55.0f}, {12, -55.0f}};
    for (auto [characters, x] : cases) EXPECT_EQ(OfflineLabelX(characters), x) << characters;
}

TEST(EventsRules, AnOffersRemainingTimeStaysWithinItsLength) {
    // Only whole elapsed seconds are taken off: 179.5 counts as 179 and leaves 1. Negative elapsed
    // time gives the full length, never more.
    const std::pair<double, int> cases[] = {{0.0, 180},   {0.9, 180}, {1.0, 179}, {179.5, 1},
                                            {180.0, 0},   {5000, 0},  {-1.0, 180}, {-86400.0, 180}};
    for (auto [elapsed, left] : cases) EXPECT_EQ(OfferRemaining(elapsed, 180), left) << elapsed;
    EXPECT_EQ(FormatMinutesSeconds(180), "03:00");
    EXPECT_EQ(FormatMinutesSeconds(59), "00:59");
    EXPECT_EQ(FormatMinutesSeconds(0), "00:00");
    EXPECT_EQ(FormatMinutesSeconds(-3), "00:00");
}

}  // namespace
}  // namespace vt
