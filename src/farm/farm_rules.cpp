/*
 * Looks up where the barn board stands for a number of bought crops, and steps the staff path on
 * to its next unlocked field.
 */
#include "farm/farm_rules.h"

namespace vt::farm {

std::array<float, 3> BoardPosition(int n) {
    static constexpr std::array<std::array<float, 3>, 8> kByCount = {{
        {-11.0f, 3.5f, 12.0f},
        {-11.23f, 4.0f, 12.23f},
        {-11.5f, 4.5f, 12.5f},
        {-11.82f, 5.0f, 12.82f},
        {-12.1f, 5.5f, 13.1f},
        {-12.4f, 6.0f, 13.4f},
        {-12.7f, 6.5f, 13.7f},
        {-13.0f, 7.0f, 14.0f},
    }};
    if (n <= 3) return kByCount[0];
    if (n >= 10) return kByCount[7];
    // n = 5 reads entry 2, at height 4.5.
    return kByCount[static_cast<std::size_t>(n - 3)];
}

// From index 0 with fields 1 and 2 of four locked, the result is 3; when all are locked, the guard
// ends the search after one round.
int NextPathIndex(int idx, std::span<const bool> unlocked) {
    const int count = static_cast<int>(unlocked.size());
    if (count == 0) return 0;
    int next = idx + 1;
    if (next >= count) return 0;
    // Skip locked fields, wrapping once round the path at most.
    for (int guard = 0; guard < count && !unlocked[static_cast<std::size_t>(next)]; ++guard) {
        next = next + 1 >= count ? 0 : next + 1;
    }
    return next;
}

}  // namespace vt::farm
