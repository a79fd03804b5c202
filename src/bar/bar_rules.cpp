/*
 * Holds the bar's rules as functions that keep no state between calls; apart from random draws and
 * text lookups, results depend on the arguments alone. DrawOrder uses Shuffle to pair crops with
 * cooking methods, and the point functions turn cutting, gauge and pouring results into step
 * scores. JudgeDish combines such scores into faces, a total and a grade, and DishCoins prices a
 * total and grade at a game level.
 */
#include "bar/bar_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/engine.h"
#include "presentation/localization.h"

namespace vt::bar {

void Shuffle(std::vector<int>& a) {
    // Index i never draws itself, so a two-element list is always swapped: {1, 2} becomes {2, 1}.
    // Empty and one-element lists skip the loop.
    for (std::size_t i = a.size(); i-- > 1;) {
        const auto j = static_cast<std::size_t>(Random::Range(0, static_cast<int>(i)));
        std::swap(a[i], a[j]);
    }
}

int UsableCropCount(const std::array<bool, 10>& unlocked) {
    return static_cast<int>(std::count(unlocked.begin(), unlocked.end(), true));
}

Order DrawOrder(const std::array<bool, 10>& unlocked, bool tutorial) {
    Order order;
    std::vector<int> candidates;
    if (tutorial) {
        // After the shuffle this pair is always 2, 1, so the tutorial asks for crop 2 first.
        candidates = {1, 2};
    } else {
        for (int crop = 0; crop < 10; ++crop)
            if (unlocked[static_cast<std::size_t>(crop)]) candidates.push_back(crop);
    }
    Shuffle(candidates);
    order.decorIdx = Random::Range(0, 3);
    std::vector<int> cook{1, 2, 3};
    // Three elements that must all move leave just two results: 2, 3, 1 or 3, 1, 2.
    Shuffle(cook);
    // The case shows only unlocked produce: without two of them (or, in the
    // tutorial, without its tomato and salad) no order can be made.
    const bool usable = tutorial ? unlocked[1] && unlocked[2] : candidates.size() >= 2;
    // An unusable order still carries a dressing and the default fullScore, so callers must test
    // select for emptiness.
    if (!usable) return order;
    // Two candidates give two rows; three or more give three. Rows take successive entries of both
    // shuffled lists, so no crop or method repeats within an order.
    const std::size_t rows = candidates.size() < 3 ? 2 : 3;
    order.fullScore = rows == 3;
    for (std::size_t i = 0; i < rows; ++i) {
        order.select.push_back(candidates[i]);
        order.cookTypes.push_back(cook[i]);
    }
    return order;
}

int CasePageCount(const std::array<bool, 10>& unlocked) {
    int pages = 1;
    // Scanning from the highest crop lets 8 or 9 settle on three pages at once. Crops 4 to 7 give
    // two pages, and lower ones leave one.
    for (int crop = 9; crop >= 4; --crop) {
        if (!unlocked[static_cast<std::size_t>(crop)]) continue;
        if (crop >= 8) return 3;
        pages = 2;
    }
    return pages;
}

std::int64_t WaitRemaining(std::int64_t waitingTime, std::int64_t elapsed) {
    const std::int64_t remaining = waitingTime - elapsed;
    // With a wait of 300, an elapsed time of -50 gives 300 and one of 400 gives 0. The inner max
    // keeps the upper bound from falling below zero, which std::clamp requires.
    return std::clamp<std::int64_t>(remaining, 0, std::max<std::int64_t>(0, waitingTime));
}

std::string WaitText(std::int64_t remainingSeconds) {
    const std::int64_t s = std::max<std::int64_t>(0, remainingSeconds);
    char text[48];
    // Minutes are not folded into hours: 3725 seconds reads 62:05.
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
    return text;
}

float CutTarget(int countFruit) {
    if (countFruit == 3) return 380.0f;
    if (countFruit == 2) return 330.0f;
    return 280.0f;
}

int CuttingPoints(float lastFill) {
    // Bounds are exclusive: a fill of exactly 0.9 earns 2 points.
    if (lastFill > 0.9f) return 3;
    if (lastFill > 0.6f) return 2;
    return 1;
}

int GaugePoints(float x) {
    // Overshooting is tested first: 171 scores nothing, while 170 still earns the full 3 and 78
    // earns 2.
    if (x > 170.0f) return 0;
    if (x > 78.0f) return 3;
    if (x > 25.0f) return 2;
    return 1;
}

std::string RecipeTextKey(int cookType) {
    return cookType >= 1 && cookType <= 3 ? "bar.recipe." + std::to_string(cookType) : std::string();
}

// An index other than 0 or 1 falls back to the third text, so a key is always produced.
std::string FlavorTextKey(int flavorIdx) { return "bar.flavor." + std::to_string(flavorIdx == 0 || flavorIdx == 1 ? flavorIdx : 2); }

std::string RecipeText(int cookType, bool japanese) {
    const std::string key = RecipeTextKey(cookType);
    return key.empty() ? key : Localization::TextIn(japanese ? Language::Japanese : Language::Chinese, key);
}

std::string FlavorText(int flavorIdx, bool japanese) {
    return Localization::TextIn(japanese ? Language::Japanese : Language::Chinese, FlavorTextKey(flavorIdx));
}

}  // namespace vt::bar

namespace vt::bar {

int DecorPointsAfterPour(int decorScore, int bottleIndex, int decorIdx) {
    // The increment stops at 6: a score of 3 becomes 4 for another bottle, or 6 for the ordered
    // one.
    if (decorScore <= 5) ++decorScore;
    if (bottleIndex == decorIdx) decorScore = 6;
    return decorScore;
}

namespace {

bool Uses(const std::vector<int>& cookTypes, int type) {
    return std::find(cookTypes.begin(), cookTypes.end(), type) != cookTypes.end();
}

// Maps a step score to its face. Selection and cutting use bands up to 9 for three ingredients and
// 6 for two; a value above the top band also gets face 1.
int FaceOf(int step, int value, bool fullScore) {
    auto within = [value](int lo, int hi) { return value >= lo && value <= hi; };
    switch (step) {
        case kStepSelect:
            if (fullScore) return within(8, 9) ? 3 : within(3, 7) ? 2 : 1;
            return value == 6 ? 3 : within(2, 5) ? 2 : 1;
        case kStepCutting:
            if (fullScore) return within(8, 9) ? 3 : within(4, 7) ? 2 : 1;
            return value == 6 ? 3 : within(3, 5) ? 2 : 1;
        case kStepDecor: return value == 6 ? 3 : within(2, 5) ? 2 : 1;
        // The cooking steps end here; zero and the penalty value both give the frowning face.
        default: return value == 3 ? 3 : within(1, 2) ? 2 : 1;
    }
}

}  // namespace

Review JudgeDish(const DishScores& scores, const std::vector<int>& cookTypes, bool fullScore) {
    // The penalty below is applied to this copy, so the caller's scores stay unchanged.
    DishScores s = scores;
    Review r;
    // Entries here and in values must follow the ReviewStep order, because both arrays are indexed
    // by step.
    r.shown = {true, true, Uses(cookTypes, 3), Uses(cookTypes, 2), Uses(cookTypes, 1), true};
    // A failed cooking step costs five points.
    for (auto [type, value] : {std::pair{3, &s.steam}, std::pair{2, &s.fry}, std::pair{1, &s.boil}})
        if (Uses(cookTypes, type) && *value <= 0) *value = -5;
    const std::array<int, kReviewSteps> values{s.select, s.cutting, s.steam, s.fry, s.boil, s.decor};
    for (int step = 0; step < kReviewSteps; ++step) r.faces[static_cast<std::size_t>(step)] = FaceOf(step, values[static_cast<std::size_t>(step)], fullScore);
    int total = s.select + s.cutting + s.boil + s.steam + s.fry + s.decor;
    int grade = 0;
    if (fullScore) {
        // The grade comes from the total before the selection cut. Scores of 5 select, 9 cutting,
        // 9 cooking and 6 dressing make 29, grade 3; the poor selection then lowers them to 27 and
        // grade 2.
        grade = total >= 29 ? 3 : total >= 21 ? 2 : total >= 12 ? 1 : 0;
        if (s.select <= 2) {
            total -= 3;
            if (grade == 2) grade = 1;
        } else if (s.select <= 5) {
            total -= 2;
            if (grade == 3) grade = 2;
        }
    } else {
        // Two-ingredient orders have fewer points to earn, so the grade and selection limits are
        // lower.
        grade = total >= 22 ? 3 : total >= 14 ? 2 : total >= 6 ? 1 : 0;
        if (s.select <= 1) {
            total -= 2;
            if (grade == 2) grade = 1;
        } else if (s.select <= 3) {
            total -= 1;
            if (grade == 3) grade = 2;
        }
    }
    r.total = total;
    r.grade = grade;
    return r;
}

int DishCoins(int total, int grade, int level) {
    const std::int64_t l = level;
    // Level 4 with total 27 and grade 2 gives 2700 + 1600 + 960 = 5260. The products are computed
    // in 64 bits, so the clamp sees the true sum before narrowing.
    const std::int64_t coins = static_cast<std::int64_t>(total) * l * 25 + l * 400 + static_cast<std::int64_t>(grade) * l * 120;
    return static_cast<int>(std::clamp<std::int64_t>(coins, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float CoinLabelX(int chars) {
    // Longer texts shift further left, up to a fixed limit; three characters or fewer stay at 0.
    if (chars > 8) return -125.0f;
    switch (chars) {
        case 8: return -100.0f;
        case 7: return -75.0f;
        case 6: return -50.0f;
        case 5: return -35.0f;
        case 4: return -20.0f;
        default: return 0.0f;
    }
}

int ShortestDecimalPlaces(float value) {
    if (!std::isfinite(value)) return 0;
    // The fewest significant digits that read back as the same float: at most
    // nine for any float.
    char scientific[32];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) break;
    }
    // Nine digits need no read-back test, since they always identify a float.
    if (digits == 9) std::snprintf(scientific, sizeof scientific, "%.8e", static_cast<double>(value));
    const char* e = std::strchr(scientific, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    // For 0.25 the search stops at two digits, 2.5e-01, so the places are 2 - 1 + 1 = 2.
    const int places = std::max(0, digits - 1 - exponent);
    char plain[64];
    std::snprintf(plain, sizeof plain, "%.*f", places, static_cast<double>(value));
    // 0.25 is shorter plain and returns 2. For 0.00001 the plain text has 7 characters against 5
    // for 1e-05, so the result is 0.
    return std::strlen(plain) <= std::strlen(scientific) ? places : 0;
}

}  // namespace vt::bar
