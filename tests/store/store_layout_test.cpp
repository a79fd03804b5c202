// The store's layout data: the shipped file is consistent, and the checks
// catch the mistakes that would leave a stall or a spot unusable.
#include <gtest/gtest.h>

#include <functional>

#include "scene/assets.h"
#include "scene/store_layout.h"

namespace vt {
namespace {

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
    EXPECT_TRUE(ValidateStoreLayout(layout).empty()) << ValidateStoreLayout(layout).front();
    ASSERT_EQ(layout.stalls.size(), 12u);
    EXPECT_EQ(layout.thiefStart, glm::vec3(-35, 0, -58));
    EXPECT_EQ(layout.thiefApproachOffset, glm::vec3(5, 0.2f, 0.5f));
    EXPECT_FLOAT_EQ(layout.thiefExitX, -28.0f);
    EXPECT_EQ(layout.giftSpots.size(), 9u);
    EXPECT_NEAR(layout.truckCenter.x, -85.0f, 0.5f);
    EXPECT_NEAR(layout.truckCenter.z, -95.0f, 0.5f);
}

TEST(StoreLayoutData, ChecksCatchBrokenLayouts) {
    struct Case {
        const char* what;
        std::function<void(StoreLayout&)> breakIt;
    };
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
    for (const auto& c : cases) {
        StoreLayout layout = Shipped();
        c.breakIt(layout);
        EXPECT_FALSE(ValidateStoreLayout(layout).empty()) << c.what;
    }
    EXPECT_FALSE(ParseStoreLayout("{\"stalls\": 3}").has_value());
    EXPECT_FALSE(ParseStoreLayout("not json").has_value());
}

}  // namespace
}  // namespace vt
