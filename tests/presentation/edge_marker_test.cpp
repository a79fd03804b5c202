// Where the edge marker stands for a target in every direction, and that it
// keeps clear of the HUD's bars.
#include <gtest/gtest.h>

#include <cmath>

#include "presentation/edge_marker.h"

namespace vt {
namespace {

struct Case {
    glm::vec2 target;
    bool shown;
    glm::vec2 position;  // when shown
    float angle;
};

TEST(EdgeMarkerPlacement, OnTheLineToTheTargetInsideTheScreenLessItsInsets) {
    // A 640 x 1136 screen keeps x in -240..240 and y in -308..358.
    const glm::vec2 screen(640.0f, 1136.0f);
    const EdgeInsets insets;
    const Case cases[] = {
        {{0, 0}, false, {}, 0},
        {{319, -567}, false, {}, 0},          // just inside a corner
        {{1000, 0}, true, {240, 0}, 0},       // east
        {{-1000, 0}, true, {-240, 0}, 180},   // west
        {{0, 2000}, true, {0, 358}, 90},      // north, below the top bar
        {{0, -2000}, true, {0, -308}, -90},   // south, above the buttons
        {{1000, 1000}, true, {240, 240}, 45}, // the side is met first
        {{-400, -3000}, true, {-41.07f, -308}, -97.59f},
    };
    for (const Case& c : cases) {
        const auto at = EdgeMarkerPlacement(c.target, screen, insets);
        ASSERT_EQ(at.has_value(), c.shown) << c.target.x << "," << c.target.y;
        if (!at) continue;
        EXPECT_NEAR(at->position.x, c.position.x, 0.05f) << c.target.x << "," << c.target.y;
        EXPECT_NEAR(at->position.y, c.position.y, 0.05f) << c.target.x << "," << c.target.y;
        EXPECT_NEAR(at->angle, c.angle, 0.05f) << c.target.x << "," << c.target.y;
    }
}

TEST(EdgeMarkerPlacement, InsetsWiderThanTheScreenStillLeaveTheCentre) {
    const EdgeInsets huge{500, 500, 900, 900};
    const auto at = EdgeMarkerPlacement({900, 50}, {640, 1136}, huge);
    ASSERT_TRUE(at.has_value());
    EXPECT_TRUE(std::isfinite(at->position.x) && std::isfinite(at->position.y));
    EXPECT_LE(std::abs(at->position.x), 1.0f);
    EXPECT_FALSE(EdgeMarkerPlacement({NAN, 5000}, {640, 1136}, {}).has_value());
}

}  // namespace
}  // namespace vt
