#include "bar/bar_rules.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine.h"
#include "presentation/localization.h"

namespace vt::bar {

void Shuffle(std::vector<int>& a) {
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
        candidates = {1, 2};
    } else {
        for (int crop = 0; crop < 10; ++crop)
            if (unlocked[static_cast<std::size_t>(crop)]) candidates.push_back(crop);
    }
    Shuffle(candidates);
    order.decorIdx = Random::Range(0, 3);
    std::vector<int> cook{1, 2, 3};
    Shuffle(cook);
    // The case shows only unlocked produce: without two of them (or, in the
    // tutorial, without its tomato and salad) no order can be made.
    const bool usable = tutorial ? unlocked[1] && unlocked[2] : candidates.size() >= 2;
    if (!usable) return order;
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
    for (int crop = 9; crop >= 4; --crop) {
        if (!unlocked[static_cast<std::size_t>(crop)]) continue;
        if (crop >= 8) return 3;
        pages = 2;
    }
    return pages;
}

std::int64_t WaitRemaining(std::int64_t waitingTime, std::int64_t elapsed) {
    const std::int64_t remaining = waitingTime - elapsed;
    return std::clamp<std::int64_t>(remaining, 0, std::max<std::int64_t>(0, waitingTime));
}

std::string WaitText(std::int64_t remainingSeconds) {
    const std::int64_t s = std::max<std::int64_t>(0, remainingSeconds);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
    return text;
}

float CutTarget(int countFruit) {
    if (countFruit == 3) return 380.0f;
    if (countFruit == 2) return 330.0f;
    return 280.0f;
}

int CuttingPoints(float lastFill) {
    if (lastFill > 0.9f) return 3;
    if (lastFill > 0.6f) return 2;
    return 1;
}

int GaugePoints(float x) {
    if (x > 170.0f) return 0;
    if (x > 78.0f) return 3;
    if (x > 25.0f) return 2;
    return 1;
}

std::string RecipeTextKey(int cookType) {
    return cookType >= 1 && cookType <= 3 ? "bar.recipe." + std::to_string(cookType) : std::string();
}

std::string FlavorTextKey(int flavorIdx) { return "bar.flavor." + std::to_string(flavorIdx == 0 || flavorIdx == 1 ? flavorIdx : 2); }

std::string RecipeText(int cookType, bool japanese) {
    const std::string key = RecipeTextKey(cookType);
    return key.empty() ? key : Localization::TextIn(japanese ? Language::Japanese : Language::Chinese, key);
}

std::string FlavorText(int flavorIdx, bool japanese) {
    return Localization::TextIn(japanese ? Language::Japanese : Language::Chinese, FlavorTextKey(flavorIdx));
}

}  // namespace vt::bar
