// The banner-sized bars at the screen's top and bottom, on the screens players
// have: they keep inside the safe area, clear of the notch and the home
// indicator of tall phones, and the ad network's strip sits on the bottom one.
#include <gtest/gtest.h>

#include "headless/headless_driver.h"
#include "platform/ui.h"
#include "services/popup_view_ads.h"
#include "param_name.h"

namespace vt {
namespace {

struct SpacerCase {
    int width, height;
    float top, bottom;  // the safe area's bands
};

void PrintTo(const SpacerCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class BannerSpacers : public ::testing::TestWithParam<SpacerCase> {};

TEST_P(BannerSpacers, KeepInsideTheSafeArea) {
    GameOptions options;
    options.screenWidth = GetParam().width;
    options.screenHeight = GetParam().height;
    headless::HeadlessDriver driver(options);
    driver.Handle(R"({"op":"step","frames":3})");
    // The UI is 1136 units high; the bars are a banner high, set against the bands.
    const float half = kBannerHeight * 0.5f;
    const float top = CurrentScene().Find("TopBanner", true)->LocalPosition().y;
    const float bottom = CurrentScene().Find("BotBanner", true)->LocalPosition().y;
    EXPECT_NEAR(top, 568.0f - GetParam().top - half, 1e-3f);
    EXPECT_NEAR(bottom, -568.0f + GetParam().bottom + half, 1e-3f);
    const SceneObject* strip = CurrentScene().Find("AdOverlay.bannerStrip", true);
    ASSERT_NE(strip, nullptr);
    EXPECT_NEAR(Canvas::UiPosition(*strip).y, -568.0f + GetParam().bottom + half, 1e-3f);
}

// 1080 x 2160 is exactly twice as tall as wide: no notch, no bands.
INSTANTIATE_TEST_SUITE_P(Screens, BannerSpacers,
                         ::testing::Values(SpacerCase{540, 960, 0.0f, 0.0f}, SpacerCase{1080, 2340, 70.0f, 50.0f},
                                           SpacerCase{1125, 2436, 70.0f, 50.0f}, SpacerCase{1536, 2048, 0.0f, 0.0f},
                                           SpacerCase{1080, 2160, 0.0f, 0.0f}),
                         testing::PrintedParamName());

}  // namespace
}  // namespace vt
