#pragma once
// The store events' arithmetic: how a caught thief's haul is split into
// pick-ups, how many coins a reward burst shows, the offline bonus and its
// label, and what is left of a timed offer.
#include <cstdint>
#include <string>
#include <vector>

namespace vt {

// Pick-ups a caught thief drops for a pile of `countCoin` coin objects.
int DroppedCashCount(int countCoin);
// The values of `count` pick-ups that together hold exactly `coins`: the
// remainder of an even split goes one coin each to the first pick-ups.
std::vector<int> SplitStolenCoins(int coins, int count);

// Coin sprites a reward burst of `value` shows (0 for nothing to pay).
int CoinBurstCount(int value);

// Seconds away as the offline check counts them: never below zero.
double SecondsAway(std::int64_t departureTicks, std::int64_t nowTicks);
// The offline bonus at game level `level` after `secondsAway` (already at
// least the check's threshold): time counted within 4..540 s.
int OfflineBonus(int level, double secondsAway);
// Local x of the bonus label for a text of `characters` characters.
float OfflineLabelX(std::size_t characters);

// What is left of an offer of `waitingSeconds` after `elapsedSeconds`, whole
// seconds, within 0..waitingSeconds: a clock set back never stretches an offer.
int OfferRemaining(double elapsedSeconds, int waitingSeconds);
// "mm:ss".
std::string FormatMinutesSeconds(int seconds);

}  // namespace vt
