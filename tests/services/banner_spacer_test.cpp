// The banner-sized bars at the screen's top and bottom, on the screens players
// have: only a screen at least twice as tall as wide moves them 50 units inwards.
#include <gtest/gtest.h>

#include "headless/headless_driver.h"

namespace vt {
namespace {

struct SpacerCase {
    int width, height;
    float shift;  // how far both bars moved inwards
};

class BannerSpacers : public ::testing::TestWithParam<SpacerCase> {};

TEST_P(BannerSpacers, MoveInwardsOnlyOnTallScreens) {
    GameOptions options;
    options.screenWidth = GetParam().width;
    options.screenHeight = GetParam().height;
    headless::HeadlessDriver driver(options);
    driver.Handle(R"({"op":"step","frames":3})");
    // The UI is 1136 units high; the bars are 50 high, set against the edges.
    const float top = CurrentScene().Find("TopBanner", true)->LocalPosition().y;
    const float bottom = CurrentScene().Find("BotBanner", true)->LocalPosition().y;
    EXPECT_NEAR(top, 568.0f - 25.0f - GetParam().shift, 1e-3f);
    EXPECT_NEAR(bottom, -568.0f + 25.0f + GetParam().shift, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, BannerSpacers,
                         ::testing::Values(SpacerCase{540, 960, 0.0f}, SpacerCase{1080, 2340, 50.0f},
                                           SpacerCase{1536, 2048, 0.0f}, SpacerCase{1080, 2160, 50.0f}));

}  // namespace
}  // namespace vt
