#pragma once
// The cooking bar's rules as plain computation: drawing an order, the case's
// page count, the wait text, and the points of each step.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vt::bar {

// In place: every element leaves its place (j is drawn below i).
void Shuffle(std::vector<int>& a);

struct Order {
    std::vector<int> select;     // crop of each ingredient row
    std::vector<int> cookTypes;  // 1 boil, 2 fry, 3 steam
    int decorIdx = 0;
    bool fullScore = true;       // three ingredient rows
};
// Crops unlocked, by crop number. Empty `select` when fewer than two are
// usable: there is no order to cook.
Order DrawOrder(const std::array<bool, 10>& unlocked, bool tutorial);
int UsableCropCount(const std::array<bool, 10>& unlocked);

// Pages of the produce case for the unlocked crops (1 to 3).
int CasePageCount(const std::array<bool, 10>& unlocked);

// Seconds left of the bar button's wait, `elapsed` whole seconds (on the UTC
// clock) after the last visit, kept within 0 .. waitingTime so a clock set
// back cannot stretch it.
std::int64_t WaitRemaining(std::int64_t waitingTime, std::int64_t elapsed);
// "mm:ss".
std::string WaitText(std::int64_t remainingSeconds);

// Blade contacts that fill the cutting bar for the items picked.
float CutTarget(int countFruit);
int CuttingPoints(float lastFill);
// Points of a cooker from the shown cursor position.
int GaugePoints(float shownCursorX);

// The language tables' keys of a recipe row's and a dressing row's text.
std::string RecipeTextKey(int cookType);  // empty for a cook type outside 1..3
std::string FlavorTextKey(int flavorIdx);
// Their Japanese or Chinese text.
std::string RecipeText(int cookType, bool japanese);
std::string FlavorText(int flavorIdx, bool japanese);

}  // namespace vt::bar
