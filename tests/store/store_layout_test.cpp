// The store's layout data: the shipped file is consistent, and the checks
// catch the mistakes that would leave a stall or a spot unusable.
#include <gtest/gtest.h>

#include <functional>

#include "platform/assets.h"
#include "scene/farm_layout.h"
#include "scene/store_layout.h"

namespace vt {
namespace {

// Checks the store's shipped layout as it is, against the farm's layout, and then with deliberate
// damage. Shipped loads and parses the asset; the tests pass its result to ValidateStoreLayout,
// measure distances on it, or break a copy and expect a complaint. A failed load is recorded as a
// test failure and yields an empty layout, so the caller carries on. The last test works on the
// raw text instead, because its mistakes must be caught while parsing.
StoreLayout Shipped() {
    const auto text = FindAsset("scene/store.json");
    EXPECT_TRUE(text.has_value());
    std::string error;
    auto layout = ParseStoreLayout(text.value_or(""), &error);
    EXPECT_TRUE(layout.has_value()) << error;
    return layout.value_or(StoreLayout{});
}

TEST(StoreLayoutData, TheShippedLayoutIsConsistent) {
    const StoreLayout layout = Shipped();
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(ValidateStoreLayout(layout).empty()) << ValidateStoreLayout(layout).front();
    ASSERT_EQ(layout.stalls.size(), 12u);
    EXPECT_EQ(layout.thiefStart, glm::vec3(-35, 0, -58));
    EXPECT_EQ(layout.thiefApproachOffset, glm::vec3(5, 0.2f, 0.5f));
    EXPECT_FLOAT_EQ(layout.thiefExitX, -28.0f);
    EXPECT_EQ(layout.giftSpots.size(), 9u);
    EXPECT_NEAR(layout.truckCenter.x, -85.0f, 0.5f);
    EXPECT_NEAR(layout.truckCenter.z, -79.0f, 0.5f);
}

// Projects p on the line through a and b, and clamps the position to the segment's ends. For p =
// (5, 4), a = (0, 0), b = (2, 0), t is 10 / 4 = 2.5, clamped to 1; the nearest point is b and the
// distance 5. The ends must differ, as t divides by the squared length.
float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

TEST(StoreLayoutData, TheTruckAndItsRoadKeepClearOfTheFarmFields) {
    const StoreLayout store = Shipped();
    const FarmLayoutResult farm = ParseFarmLayout(FindAsset("scene/farm.json").value_or(""));
    // Stops here on a bad farm file, since the loops below would have nothing to check in an empty
    // layout and would pass.
    ASSERT_TRUE(farm.errors.empty());
    // A field's bed reaches 1.7 from its centre; the road is 4 wide, the truck 1.7.
    constexpr float kClear = 1.7f + 2.0f;
    // Four points make the truck's three legs, in driving order. Heights are dropped: distances
    // are measured on the ground, in x and z.
    const glm::vec2 truck[] = {{store.truckIn.x, store.truckIn.z}, {store.truckCenter.x, store.truckCenter.z},
                               {store.truckOut.x, store.truckOut.z}, {store.truckOut2.x, store.truckOut2.z}};
    for (const auto& group : farm.layout.groups)
        for (const auto& field : group.fields) {
            const glm::vec2 at{field.position.x, field.position.z};
            // Written as i + 1 < size, because size() - 1 would wrap round to a huge number for an
            // empty road.
            for (std::size_t i = 0; i + 1 < store.road.size(); ++i)
                EXPECT_GT(DistanceToSegment(at, {store.road[i].x, store.road[i].z}, {store.road[i + 1].x, store.road[i + 1].z}),
                          kClear)
                    << FieldTypeName(group.crop) << " field " << field.index << " is on the road";
            for (std::size_t i = 0; i + 1 < std::size(truck); ++i)
                EXPECT_GT(DistanceToSegment(at, truck[i], truck[i + 1]), kClear)
                    << FieldTypeName(group.crop) << " field " << field.index << " is in the truck's way";
        }
}

TEST(StoreLayoutData, ChecksCatchBrokenLayouts) {
    struct Case {
        const char* what;
        std::function<void(StoreLayout&)> breakIt;
    };
    // Each entry makes one edit to a layout that is otherwise consistent, so a complaint can be
    // put down to that edit.
    const Case cases[] = {
        {"a stall missing", [](StoreLayout& l) { l.stalls.pop_back(); }},
        {"two stalls of one order", [](StoreLayout& l) { l.stalls[1].myLevel = 1; }},
        {"a shared record index", [](StoreLayout& l) { l.stalls[5].storeIndex = 0; }},
        {"the wrong ad stall", [](StoreLayout& l) { l.stalls[3].needUnlockByAd = true; }},
        {"a stall outside the store", [](StoreLayout& l) { l.stalls[0].position.x = -90; }},
        {"two stalls on one spot", [](StoreLayout& l) { l.stalls[1].position = l.stalls[0].position; }},
        {"the player starting in a stall", [](StoreLayout& l) { l.playerStart = l.stalls[0].position; }},
        {"a gift spot in a stall", [](StoreLayout& l) { l.giftSpots[4] = l.stalls[6].position; }},
        {"a pile trigger inside its stall's", [](StoreLayout& l) { l.coinPileCenter.x = 2.0f; }},
        {"a queue that does not line up", [](StoreLayout& l) { l.wayPaths[0].x += 1.0f; }},
        {"a patrol leaving the store", [](StoreLayout& l) { l.guardWide.maxX = -20; }},
        {"a narrow patrol over the late stalls", [](StoreLayout& l) { l.guardNarrow.minX = -46; }},
    };
    // Loads the layout afresh for each case, so that edits do not pile up and hide a check that
    // misses its own mistake.
    for (const auto& c : cases) {
        StoreLayout layout = Shipped();
        c.breakIt(layout);
        EXPECT_FALSE(ValidateStoreLayout(layout).empty()) << c.what;
    }
    // Valid JSON with a member of the wrong type, then text that is no JSON at all; both must be
    // refused without a layout.
    EXPECT_FALSE(ParseStoreLayout("{\"stalls\": 3}").has_value());
    EXPECT_FALSE(ParseStoreLayout("not json").has_value());
}

// A stall's level or record index that is not a whole int is refused, never
// cast (found by the layout fuzzer: 5.9e120 as a level).
TEST(StoreLayoutData, NumbersThatAreNoIntAreRefused) {
    const std::string shipped(FindAsset("scene/store.json").value_or(""));
    const auto at = shipped.find("\"myLevel\"");
    ASSERT_NE(at, std::string::npos);
    // Marks the digits of the first "myLevel" value, from value up to but not including end, so
    // the replacement below changes that number and leaves the rest of the file intact.
    const auto value = shipped.find_first_of("0123456789", at);
    const auto end = shipped.find_first_not_of("0123456789", value);
    // 4294967297 is 2^32 + 1, which would pass as level 1 if cut to 32 bits; its negative would
    // become -1. Converting 5.9e120 to int is undefined in C++, so the range check has to come
    // before the cast.
    for (const char* bad : {"5.9e120", "1.5", "4294967297", "-4294967297"}) {
        std::string text = shipped;
        text.replace(value, end - value, bad);
        std::string error;
        EXPECT_FALSE(ParseStoreLayout(text, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace vt
