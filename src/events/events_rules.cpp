/*
 * Plain arithmetic without state: results depend on the arguments alone, and out-of-range input is
 * mostly clamped, not reported.
 */
#include "events/events_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vt {

// The first 15 coin objects drop nothing: 40 gives 25.
int DroppedCashCount(int countCoin) { return std::max(0, countCoin - 15); }

std::vector<int> SplitStolenCoins(int coins, int count) {
    coins = std::max(0, coins);
    // Nothing to scatter over: the whole haul becomes one pick-up.
    if (count <= 0) return coins > 0 ? std::vector<int>{coins} : std::vector<int>{};
    // 17 coins over 5 give 3 each with 2 left over, so 4, 4, 3, 3, 3. With fewer coins than
    // pick-ups, the last ones hold 0.
    std::vector<int> out(static_cast<std::size_t>(count), coins / count);
    const int rest = coins % count;
    for (int i = 0; i < rest; ++i) ++out[static_cast<std::size_t>(i)];
    return out;
}

// Below 20 there is one sprite per coin; from there the count goes in steps, such as 10 for 20 to
// 49 and 60 from 2000 up.
int CoinBurstCount(int value) {
    if (value <= 0) return 0;
    if (value < 20) return value;
    if (value < 50) return 10;
    if (value < 100) return 20;
    if (value < 500) return 30;
    if (value < 1000) return 40;
    if (value < 2000) return 50;
    return 60;
}

double SecondsAway(std::int64_t departureTicks, std::int64_t nowTicks) {
    constexpr double kTicksPerSecond = 10'000'000.0;
    return std::max(0.0, static_cast<double>(nowTicks - departureTicks) / kTicksPerSecond);
}

int OfflineBonus(int level, double secondsAway) {
    const double t = std::clamp(secondsAway, 4.0, 540.0);
    const std::int64_t whole = static_cast<std::int64_t>(t);
    const std::int64_t g = level;
    // Whole blocks of 4 s count: level 5 after 103 s gives 5 * 4 * 25 * 12 = 6000. Level 1 earns
    // 0.
    return static_cast<int>(g * (g - 1) * (whole / 4) * 12);
}

float OfflineLabelX(std::size_t characters) {
    if (characters <= 3) return 0.0f;
    if (characters >= 8) return -55.0f;
    // 10 units left per character beyond 3, so 5 characters give -20.
    return -10.0f * static_cast<float>(characters - 3);
}

int OfferRemaining(double elapsedSeconds, int waitingSeconds) {
    // A started second is not yet taken off: 10.9 s into a 60 s offer leaves 50.
    const double whole = std::trunc(elapsedSeconds);
    return static_cast<int>(std::clamp(static_cast<double>(waitingSeconds) - whole, 0.0,
                                       static_cast<double>(waitingSeconds)));
}

std::string FormatMinutesSeconds(int seconds) {
    seconds = std::max(0, seconds);
    char text[16];
    // Minutes do not roll over into hours: 3725 s reads 62:05.
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace vt
