// Screen fit on the phones and tablets the layout has to survive.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "headless/headless_driver.h"
#include "platform/device.h"
#include "presentation/screen_fit.h"
#include "param_name.h"

namespace vt {
namespace {
using nlohmann::json;

// Checks the layout against screen shape and device model, first in the whole game and then on
// single components. The parameterised test starts a headless game for each case and compares the
// camera, logo and settings button with the case's numbers. The later tests set the shared screen
// size and model first, then build plain objects and call the adjusters by hand. The last one
// keeps the same objects while the screen changes, to show that the safe-area fit follows it and
// can be undone.
struct ScreenCase {
    int width, height;
    const char* model;
    float cameraSize;  // with the scene's basis
    float logoScale;
    float settingY;    // local y of the title's settings button
};

// gtest finds this through the argument's namespace, so it has to stay beside ScreenCase. The
// model is part of the text because 1536 x 2048 occurs twice and test names must be unique:
// "1536x2048_iPad8_1" against "1536x2048_Desktop".
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " " << c.model; }

class ScreenFitInGame : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenFitInGame, CameraAndTitleAdaptOnce) {
    const ScreenCase c = GetParam();
    GameOptions options;
    options.screenWidth = c.width;
    options.screenHeight = c.height;
    options.deviceModel = c.model;
    headless::HeadlessDriver driver(options);
    ASSERT_TRUE(json::parse(driver.Handle(R"({"op":"step","frames":2})"))["ok"]);
    const json cam = json::parse(driver.Handle(R"({"op":"find","name":"Main Camera"})"))["objects"][0];
    // For 640 x 960 the basis 13.977 scales by 0.5634 / 0.6667 and then by 1.15, about 13.58. The
    // iPad model brings its factor of 1.3 even on a 16:9 screen: 14 x 1.3 = 18.2.
    EXPECT_NEAR(cam["components"]["Camera"]["orthographicSize"].get<float>(), c.cameraSize, 0.02f);
    // The 1.0f forces a float division; in integers 2340 / 1080 would be 2 and miss the limit,
    // while the real ratio of 2.17 passes it.
    EXPECT_NEAR(cam["components"]["Camera"]["fieldOfView"].get<float>(), c.height * 1.0f / c.width > 2.0f ? 70.0f : 60.0f, 1e-4f);
    SceneObject* logo = CurrentScene().Find("TitleManager.logo", true);
    ASSERT_NE(logo, nullptr);
    // Off the iPad the logo grows by 35 % of the widening: 640 x 960 is 1.183 times the reference
    // aspect, so 1 + 0.183 x 0.35 = 1.064. An iPad model gets 1.25 whatever its shape.
    EXPECT_NEAR(logo->LocalScale().x, c.logoScale, 0.01f);
    SceneObject* setting = CurrentScene().Find("TitleButtonSetting.OnClick", true);
    ASSERT_NE(setting, nullptr);
    EXPECT_NEAR(setting->LocalPosition().y, c.settingY, 1e-3f);
    // A few more frames change nothing: the fit runs once.
    ASSERT_TRUE(json::parse(driver.Handle(R"({"op":"step","frames":5})"))["ok"]);
    EXPECT_NEAR(logo->LocalScale().x, c.logoScale, 0.01f);
}

// Basis 14 x 0.5625 / 0.5633803: a 1080 x 1920 phone keeps the view of 14.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitInGame,
                         // A tall phone: the follow camera of the walking character sets 18.
                         ::testing::Values(ScreenCase{1080, 2340, "Desktop", 18.0f, 1.0f, -180.0f},
                                           ScreenCase{1080, 1920, "Desktop", 14.0f, 1.0f, -110.0f},
                                           ScreenCase{640, 960, "Desktop", 13.977f * 0.5633803f / (640.0f / 960.0f) * 1.15f,
                                                      1.0f + (0.6666667f / 0.5633803f - 1.0f) * 0.35f, -110.0f},
                                           ScreenCase{1536, 2048, "Desktop", 13.977f * 0.5633803f / 0.75f * 1.3f,
                                                      1.0f + (0.75f / 0.5633803f - 1.0f) * 0.35f, -110.0f},
                                           ScreenCase{1536, 2048, "iPad8,1", 13.977f * 0.5633803f / 0.75f * 1.3f, 1.25f, -110.0f},
                                           ScreenCase{1080, 1920, "iPad8,1", 14.0f * 1.3f, 1.25f, -110.0f}),
                         testing::PrintedParamName());

// The adjusters on their own, on plain objects.
class ScreenFitParts : public ::testing::Test {
protected:
    void Use(int w, int h, const char* model) {
        Screen::SetSize(w, h);
        Device::SetModel(model);
    }
    // Screen size and model outlive the fixture, so they are put back for the tests that follow.
    void TearDown() override { Use(1080, 1920, "Desktop"); }
    Application app;
};

TEST_F(ScreenFitParts, WideningFactorFollowsTheReference) {
    // The factor is width / height over the reference aspect, less 1, and never below 0. 1125 x
    // 2436 has an aspect of 0.462, which would give about -0.18 and is held at 0.
    const struct { int w, h; float k; } cases[] = {{1080, 1920, 0.0f}, {640, 1136, 0.0f}, {1536, 2048, 0.75f / 0.5633803f - 1.0f}, {1125, 2436, 0.0f}};
    for (const auto& c : cases) {
        Use(c.w, c.h, "Desktop");
        EXPECT_NEAR(ScreenFitBase::WideningFactor(AspectRateType::iPhone5), c.k, 1e-4f) << c.w << "x" << c.h;
    }
    Use(1536, 2048, "Desktop");
    EXPECT_NEAR(ScreenFitBase::WideningFactor(AspectRateType::iPhone5), 0.331f, 1e-3f);
    // The same screen against a wider reference of 2 / 3: 0.75 / 0.6667 - 1 = 0.125.
    EXPECT_NEAR(ScreenFitBase::WideningFactor(AspectRateType::iPhone4), 0.125f, 1e-3f);
}

TEST_F(ScreenFitParts, PositionAdjusterMovesByTheWideningOrUsesTheTabletPosition) {
    // In the second row the widening is 0.331, so the position is (10 + 33.1, 20 - 16.6), about
    // (43.1, 3.4). The iPad rows take the tablet position as it is, with no move added, and the
    // last one shows that the model decides this and not the shape.
    const struct { int w, h; const char* model; glm::vec2 expected; } cases[] = {
        {1080, 1920, "Desktop", {10, 20}},
        {1536, 2048, "Desktop", glm::vec2(10, 20) + (0.75f / 0.5633803f - 1.0f) * glm::vec2(100, -50)},
        {1536, 2048, "iPad8,1", {-7, 3}},
        {1080, 1920, "iPad13,1", {-7, 3}},
    };
    for (const auto& c : cases) {
        Use(c.w, c.h, c.model);
        SceneObject* o = app.GetScene().CreateObject("adjusted");
        auto* adj = o->AddComponent<UIPositionAdjuster>();
        adj->_baisisPos = {10, 20};
        adj->_moveDistance = {100, -50};
        adj->_iPadBaisisPos = {-7, 3};
        adj->Awake();
        EXPECT_NEAR(o->LocalPosition().x, c.expected.x, 1e-3f) << c.w << " " << c.model;
        EXPECT_NEAR(o->LocalPosition().y, c.expected.y, 1e-3f) << c.w << " " << c.model;
    }
}

TEST_F(ScreenFitParts, TallPhonesShiftTheTopBarAndFixButtons) {
    Use(1125, 2436, "Desktop");
    Scene& scene = app.GetScene();
    SceneObject* bar = scene.CreateObject("bar");
    SceneObject* down = scene.CreateObject("down");
    SceneObject* up = scene.CreateObject("up");
    SceneObject* half = scene.CreateObject("half");
    auto* top = bar->AddComponent<TopBarIphoneX>();
    // The null entry checks that an empty slot in the list is skipped.
    top->ListObject = {down, nullptr};
    top->ListObjectMoveUp = {up};
    top->ListObjectMoveUpHalf = {half};
    top->Awake();
    EXPECT_FLOAT_EQ(down->LocalPosition().y, -70.0f);
    EXPECT_FLOAT_EQ(up->LocalPosition().y, 70.0f);
    EXPECT_FLOAT_EQ(half->LocalPosition().y, 35.0f);

    auto* fix = scene.CreateObject("fixed")->AddComponent<ForceFixiPhoneXButton>();
    fix->FixY = -321;
    fix->Start();
    EXPECT_FLOAT_EQ(fix->Object().LocalPosition().y, -321.0f);
    // On a 16:9 screen Start must ignore FixY and leave the button at 0.
    Use(1080, 1920, "Desktop");
    auto* untouched = scene.CreateObject("untouched")->AddComponent<ForceFixiPhoneXButton>();
    untouched->FixY = -321;
    untouched->Start();
    EXPECT_FLOAT_EQ(untouched->Object().LocalPosition().y, 0.0f);
}

// A pop-up body (free to move) and a top bar (anchored) under a canvas,
// fitted on the screens players have.
TEST_F(ScreenFitParts, SafeAreaFitShrinksAndMovesOnlyWhatWouldStickOut) {
    Scene& scene = app.GetScene();
    SceneObject* canvas = scene.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    // Positions are sprite centres, so a sprite reaches half its size to either side.
    auto sprite = [&](SceneObject* parent, glm::vec2 at, glm::vec2 size) {
        SceneObject* o = scene.CreateObject("sprite", parent);
        o->SetLocalPosition({at.x, at.y, 0});
        o->AddComponent<UISprite>()->SetSize(size);
    };
    // A 560 x 400 frame with a close button over its top right corner.
    SceneObject* body = scene.CreateObject("body", canvas);
    sprite(body, {0, 0}, {560, 400});
    sprite(body, {260, 180}, {80, 80});
    auto* bodyFit = body->AddComponent<SafeAreaFit>();
    // A gear 250 right of the top centre.
    SceneObject* bar = scene.CreateObject("bar", canvas);
    auto* anchor = bar->AddComponent<UIAnchor>();
    // The canvas is 1136 units high with its origin in the middle, so the top edge is at 568 and
    // the bar stands at 568 - 70 = 498.
    anchor->side = UIAnchor::Side::Top;
    anchor->offset = {0, -70};
    anchor->Apply();
    sprite(bar, {250, -110}, {90, 90});
    auto* barFit = bar->AddComponent<SafeAreaFit>();
    // A board pinned to the left edge whose last piece reaches far right: how
    // much room it has depends on the width.
    SceneObject* board = scene.CreateObject("board", canvas);
    auto* boardAnchor = board->AddComponent<UIAnchor>();
    // Pinned 90 from the left edge, the board can only give way on the right, where its sprite
    // ends at 400 + 50 = 450.
    boardAnchor->side = UIAnchor::Side::Left;
    boardAnchor->offset = {90, 0};
    boardAnchor->Apply();
    sprite(board, {400, 0}, {100, 100});
    auto* boardFit = board->AddComponent<SafeAreaFit>();
    bodyFit->MeasureContent();
    barFit->MeasureContent();
    boardFit->MeasureContent();
    // The frame covers -280 to 280 and the button 220 to 300, so the content is 580 wide and off
    // centre; the button's top is at 180 + 40 = 220.
    EXPECT_FLOAT_EQ(bodyFit->extent.min.x, -280.0f);
    EXPECT_FLOAT_EQ(bodyFit->extent.max.x, 300.0f);
    EXPECT_FLOAT_EQ(bodyFit->extent.max.y, 220.0f);

    struct Case {
        int w, h;
        float bodyScale, barScale, boardScale;
    };
    // The height is fixed at 1136 units, so a taller screen is a narrower one in these units.
    const float tallWide = 1136.0f * 1080.0f / 2340.0f;  // 524 units across
    // Each scale is the room left after a margin of 12 over the content's reach: body 500.3 / 580
    // = 0.863, bar 250.2 / 295 = 0.848, board 422.3 / 450 = 0.938. The tall screen has to stay
    // last, because the check after the loop expects the body to be still displaced.
    const Case cases[] = {
        {1080, 1920, 1.0f, 1.0f, 1.0f},
        {1536, 2048, 1.0f, 1.0f, 1.0f},
        {1080, 2340, (tallWide - 24.0f) / 580.0f, (tallWide / 2 - 12.0f) / 295.0f, (tallWide - 90.0f - 12.0f) / 450.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Use(c.w, c.h, "Desktop");
        app.Frame(1.0f / 60.0f);  // the anchor and the fitters follow the screen
        EXPECT_NEAR(body->LocalScale().x, c.bodyScale, 1e-4f);
        EXPECT_NEAR(bar->LocalScale().x, c.barScale, 1e-4f);
        EXPECT_NEAR(board->LocalScale().x, c.boardScale, 1e-4f);
        const UiRect safe = SafeAreaRect();
        // Fitted content touches the margin exactly, so the rectangle is widened by 0.001 to
        // absorb rounding.
        const UiRect inner{safe.min + 12.0f - 1e-3f, safe.max - 12.0f + 1e-3f};
        for (SceneObject* group : {body, bar, board})
            for (SceneObject* child : group->Children())
                EXPECT_TRUE(inner.Contains(child->GetComponent<UISprite>()->UiBounds()));
        // The anchored bar stays where its anchor puts it.
        EXPECT_NEAR(bar->Position().y, 568.0f - 70.0f, 1e-3f);
    }
    // Back on a roomy screen the body returns to its own place.
    EXPECT_NE(body->LocalPosition().x, 0.0f);
    Use(1080, 1920, "Desktop");
    app.Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(body->LocalPosition().x, 0.0f);
    // Getting back to exactly 1 shows that the fit does not build on the previous, shrunken scale.
    EXPECT_FLOAT_EQ(body->LocalScale().x, 1.0f);
}

}  // namespace
}  // namespace vt
