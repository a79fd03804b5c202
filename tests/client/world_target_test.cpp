// The size the world pass is drawn at for a window and a pixel budget.
#include <gtest/gtest.h>

#include "client/world_target.h"

namespace vt::client {
namespace {

TEST(WorldTargetSize, FitsTheBudgetKeepingTheWindowsShape) {
    struct Case {
        PixelSize window;
        long budget;
    };
    const Case cases[] = {
        {{1080, 2340}, 540L * 960L}, {{1536, 2048}, 540L * 960L}, {{1080, 2340}, 300000}, {{2340, 1080}, 100000},
        {{1080, 1920}, 1},
    };
    for (const Case& c : cases) {
        const PixelSize s = WorldTargetSize(c.window, c.budget);
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height) + " within " +
                     std::to_string(c.budget));
        EXPECT_LE(static_cast<long>(s.width) * s.height, c.budget);
        EXPECT_GE(s.width, 1);
        EXPECT_GE(s.height, 1);
        if (c.budget < 100) continue;
        // Uniformly scaled: the shape is the window's within a pixel's rounding,
        // and the budget is used within one row or column.
        EXPECT_NEAR(static_cast<double>(s.width) / s.height, static_cast<double>(c.window.width) / c.window.height, 0.01);
        EXPECT_GT(static_cast<long>(s.width + 1) * (s.height + 1), c.budget);
    }
}

TEST(WorldTargetSize, AWindowWithinTheBudgetOrNoBudgetDrawsAtFullSize) {
    for (const PixelSize window : {PixelSize{540, 960}, PixelSize{270, 480}, PixelSize{1080, 2340}}) {
        EXPECT_EQ(WorldTargetSize(window, 0), window);
        EXPECT_EQ(WorldTargetSize(window, static_cast<long>(window.width) * window.height), window);
    }
    EXPECT_EQ(WorldTargetSize({540, 960}, 540L * 960L), (PixelSize{540, 960}));
}

}  // namespace
}  // namespace vt::client
