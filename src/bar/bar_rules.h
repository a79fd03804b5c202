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

// Digits after the point in the shortest text that reads back as `value`,
// written plainly or with an exponent, whichever is shorter (plain on a tie);
// 0 when it takes an exponent. Built on printf, which every standard library
// has for floats (the browser's libc++ has no float to_chars).
int ShortestDecimalPlaces(float value);

// The language tables' keys of a recipe row's and a dressing row's text.
std::string RecipeTextKey(int cookType);  // empty for a cook type outside 1..3
std::string FlavorTextKey(int flavorIdx);
// Their Japanese or Chinese text.
std::string RecipeText(int cookType, bool japanese);
std::string FlavorText(int flavorIdx, bool japanese);

}  // namespace vt::bar

namespace vt::bar {

// Dressing points after a bottle's first pour of the dish: one more per new
// bottle up to 6, and 6 at once for the dressing the order asked for.
int DecorPointsAfterPour(int decorScore, int bottleIndex, int decorIdx);

// The six step scores of a dish, as the judge reads them.
struct DishScores {
    int select = 0, cutting = 0, fry = 0, boil = 0, steam = 0, decor = 0;
};
// Review steps, in the order of the icons.
enum ReviewStep { kStepSelect, kStepCutting, kStepSteam, kStepFry, kStepBoil, kStepDecor, kReviewSteps };

struct Review {
    std::array<bool, kReviewSteps> shown{};  // the cooking icons of methods the order uses
    std::array<int, kReviewSteps> faces{};   // 1 frowning, 2 content, 3 delighted
    int total = 0;                           // after the low-selection cut
    int grade = 0;                           // 0 not good, 1 and 2 good, 3 perfect
};
// `cookTypes` as in the order (1 boil, 2 fry, 3 steam); `fullScore` for
// three ingredient rows.
Review JudgeDish(const DishScores& scores, const std::vector<int>& cookTypes, bool fullScore);
// Coins of the dish at game level `level`, held within the int range.
int DishCoins(int total, int grade, int level);
// Local x of the coin label for a text of `chars` characters.
float CoinLabelX(int chars);

}  // namespace vt::bar
