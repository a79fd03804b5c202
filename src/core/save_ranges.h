#pragma once
// The range each stored value can take in play. Values are read from the save
// through these, so a damaged entry never reaches the game out of range.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace vt {

namespace save_range {
inline constexpr int kMaxGameLevel = 13;       // 1, plus one per stall bought
inline constexpr int kMaxUpgradeLevel = 11;    // farmer and staff speed and stack
inline constexpr int kMaxStaff = 12;
inline constexpr int kMaxBarnLevel = 20;
inline constexpr int kStallCount = 12;         // the highest StoreUnlockedId
inline constexpr int kMaxStallLevel = 10;      // a stall's level and speed level
inline constexpr int kMaxCoinPile = 60;        // coin objects on one stall
inline constexpr int kMaxTutorialIndex = 13;
inline constexpr int kMaxBarTutorialIndex = 3;
inline constexpr int kLandsPerField = 9;
// Store stock has no capacity; this ceiling keeps every delivery added to it
// far from overflowing.
inline constexpr int kMaxStoreStock = 1'000'000'000;
// A harvest frame is tested against the capacity before it clears the tiles
// in reach, so a carrier may end above its capacity by at most one frame's
// yield: every tile of a nine-field group at four units.
inline constexpr int kMostHarvestInOneFrame = 9 * kLandsPerField * 4;
}  // namespace save_range

// What one crop's barn stock may reach at this barn level.
constexpr int BarnCapacity(int barnLevel) { return barnLevel * 50 + 50; }
// What a carrier (the farmer or a staff member) holds at this stack level.
constexpr int CarryCapacity(int stackLevel) { return stackLevel * 20 + 30; }

// a + b, held at the int limits instead of wrapping.
constexpr int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace vt
