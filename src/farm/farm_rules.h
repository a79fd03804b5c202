#pragma once
// The farm's numbers: prices, payment steps, yields, capacities, speeds, group
// summaries and the staff path. Pure functions, so each rule is testable alone.
#include <array>
#include <span>

#include "core/field_type.h"
#include "core/save_ranges.h"

namespace vt::farm {

// Full price of a field that opens at `myLevel`: 100, 250, 400, ...
constexpr int FieldPrice(int myLevel) { return myLevel * 150 - 50; }

// Coins taken by one payment step: the game level while both the remaining
// price and the purse allow it, else 1, else nothing.
constexpr int PaymentStep(int unlockPrice, int coins, int gameLevel) {
    if (gameLevel >= 1 && unlockPrice >= gameLevel && coins >= gameLevel) return gameLevel;
    if (unlockPrice >= 1 && coins >= 1) return 1;
    return 0;
}

// Gauge arc in degrees for what is still to pay.
constexpr float PriceArc(int unlockPrice, int priceInit) {
    return priceInit > 0 ? static_cast<float>(unlockPrice) * 360.0f / static_cast<float>(priceInit) : 0.0f;
}

// Produce one harvested tile adds to its worker's count.
constexpr int HarvestYield(FieldType crop) { return crop == FieldType::Tomato ? 4 : 3; }

// Plant visuals of the small crops are drawn at double scale.
constexpr float PlantScale(FieldType crop) { return static_cast<int>(crop) <= 6 ? 2.0f : 1.0f; }

// Tile (idx) position inside its field: three to a row, rows towards +z.
constexpr std::array<float, 2> TileOffset(int idx) {
    return {-1.0f + static_cast<float>(idx % 3), -1.0f + static_cast<float>(idx / 3)};
}

struct TileCounts {
    int clear = 0;
    int haveSeed = 0;
    int growUp = 0;
    int Total() const { return clear + haveSeed + growUp; }
};

// What work a group needs.
constexpr LandStatus GroupStatus(const TileCounts& t) {
    if (t.clear > 0 && t.growUp == 0) return LandStatus::Clear;
    if (t.clear == 0 && t.haveSeed > 0) return LandStatus::HaveSeed;
    if (t.growUp > 0 && t.haveSeed == 0) return LandStatus::GrowUp;
    return LandStatus::None;
}

// The phase a newly bought field joins.
constexpr LandStatus GroupStatusWithPlayer(const TileCounts& t) {
    if (t.growUp > 0) return LandStatus::GrowUp;
    if (t.haveSeed > 0) return LandStatus::HaveSeed;
    return LandStatus::None;
}

// Whether the rest of a large group is finished at once: n tiles, k already done.
constexpr bool ShouldAutoComplete(int n, int k) {
    if (n < 10 || k >= n) return false;
    if (n <= 18) return k >= 15;
    if (n <= 27) return k >= 23;
    if (n <= 36) return k >= n - 5;
    return k >= n - 6;
}

// Carry stack.
inline constexpr int kAmountPerRow = 20;
constexpr int RowsFor(int count) {
    if (count <= 0) return 0;
    return count / kAmountPerRow + (count % kAmountPerRow != 0 ? 1 : 0);
}

using vt::BarnCapacity;
constexpr int PlayerCapacity(int stackLevel) { return CarryCapacity(stackLevel); }
constexpr int StaffCapacity(int stackLevel) { return CarryCapacity(stackLevel); }

struct UnloadResult {
    bool moved = false;  // false: the barn was already full, nothing changed
    int carried = 0;
    int stock = 0;
};
// One row from the carrier into the barn, the excess going back to the carrier.
constexpr UnloadResult UnloadRow(int carried, int stock, int capacity) {
    if (stock >= capacity) return {false, carried, stock};
    if (carried >= kAmountPerRow) {
        carried -= kAmountPerRow;
        stock += kAmountPerRow;
    } else {
        stock += carried;
        carried = 0;
    }
    if (stock > capacity) {
        carried += stock - capacity;
        stock = capacity;
    }
    return {true, carried, stock};
}

// Walking speeds.
constexpr float PlayerSpeedForLevel(int level) {
    return (static_cast<float>(level - 1) * 4.5f) * 0.1f + 6.5f;
}
constexpr float StaffSpeedForLevel(int level) { return (static_cast<float>(level - 1) * 4.0f) * 0.1f + 5.0f; }
// Staff walk twice as fast with the speed-up; they work at half the walking speed
// of their level, or at the full level speed with the speed-up.
constexpr float StaffWalkSpeed(int level, bool speedUp) {
    return StaffSpeedForLevel(level) * (speedUp ? 2.0f : 1.0f);
}
constexpr float StaffWorkSpeed(int level, bool speedUp) {
    return speedUp ? StaffSpeedForLevel(level) : StaffSpeedForLevel(level) * 0.5f;
}

// Barn panel rows.
enum class Upgrade { PlayerSpeed, PlayerStack, StaffSpeed, StaffStack, HireStaff, Barn };

constexpr int UpgradePrice(Upgrade u, int level) {
    switch (u) {
        case Upgrade::PlayerSpeed: return level * 400;
        case Upgrade::PlayerStack: return level * 200;
        case Upgrade::StaffSpeed: return level * 800;
        case Upgrade::StaffStack: return level * 400;
        case Upgrade::HireStaff: return level * 2000 + 1000;
        case Upgrade::Barn: return level * 500;
    }
    return 0;
}

// Whether the value can still be raised (hiring also needs a free crop group).
constexpr bool UpgradeBuyable(Upgrade u, int level) {
    switch (u) {
        case Upgrade::HireStaff: return level <= 11;
        case Upgrade::Barn: return level < 20;
        default: return level <= 10;
    }
}

// The current-value label number of a row.
constexpr int UpgradeValue(Upgrade u, int level) {
    switch (u) {
        case Upgrade::PlayerSpeed:
        case Upgrade::StaffSpeed: return level * 10 + 90;
        case Upgrade::PlayerStack:
        case Upgrade::StaffStack: return level * 20 + 30;
        case Upgrade::HireStaff: return level;
        case Upgrade::Barn: return BarnCapacity(level);
    }
    return 0;
}

// Barn board sizing for n bought crops.
struct BoardFrame {
    float centreScaleY;
    float centreY;
    float bottomY;
};
constexpr BoardFrame BoardFrameFor(int n) {
    if (n <= 3) return {2.55f, 7.15f, 5.5f};
    const float a = static_cast<float>(n - 3) * 0.65f;
    return {2.55f + a, 7.15f - a / 2.0f, 5.5f - a};
}
std::array<float, 3> BoardPosition(int n);

// Staff path: the index after `idx`, skipping locked fields; after the last
// field it goes to 0 without a test. `unlocked` has one entry per path field.
int NextPathIndex(int idx, std::span<const bool> unlocked);

// Where a staff member working a lone field walks: 1.5 behind or in front of it.
constexpr float LoneFieldOffsetZ(int walkingEnd) { return walkingEnd != 0 ? 1.5f : -1.5f; }

// Farmer's pointer filter: the top of the screen belongs to the UI.
constexpr bool PointerInUiBand(float pointerY, int screenHeight, float touchTopY = 0.85f) {
    return pointerY > touchTopY * static_cast<float>(screenHeight);
}

// Barn count-down ring while the panel is shut.
constexpr float CountDownArc(int countDown) { return static_cast<float>(countDown) * 360.0f / 80.0f; }

// Save values out of range read as defaults.
constexpr LandStatus SanitizeLandStatus(LandStatus s) {
    const int v = static_cast<int>(s);
    return (v >= 1 && v <= 3) ? s : LandStatus::Clear;
}

}  // namespace vt::farm
