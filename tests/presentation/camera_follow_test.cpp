// The follow rig of the farm and the store, and the fixed views of the bar.
#include <gtest/gtest.h>

#include "platform/device.h"
#include "presentation/camera_follow.h"

namespace vt {
namespace {

// Checks how a rig trails a walking target and how its child camera is sized and posed. The
// fixture builds a bare scene of a walker, a rig and a camera under the rig, so the follow
// component moves the rig while the fixed views change the camera's local pose. Some tests run
// whole frames, the first of which starts the component, and others call its methods directly. The
// screen size is shared beyond the fixture, so it is set before each test and put back after it.
class CameraFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        Scene& scene = app.GetScene();
        walker = scene.CreateObject("walker");
        rig = scene.CreateObject("rig");
        SceneObject* cam = scene.CreateObject("cam", rig);
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 14.0f;
        follow = rig->AddComponent<CameraFollow>();
        follow->target = walker;
        follow->mainCamera = camera;
    }
    void TearDown() override { Screen::SetSize(1080, 1920); }
    Application app;
    SceneObject* walker = nullptr;
    SceneObject* rig = nullptr;
    Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
};

// The gap of 6 closes by 6 / 6 = 1, then the remaining 5 by 5 / 6, which puts the rig at 1.833. A
// single frame of 0.1 s closes the whole gap.
TEST_F(CameraFollowTest, ClosesASixthOfTheGapPerFrameAndJumpsOnLongFrames) {
    app.Frame(1.0f / 60.0f);  // starts
    walker->SetPosition({6.0f, 0.0f, 0.0f});
    app.Frame(1.0f / 60.0f);
    EXPECT_NEAR(rig->Position().x, 1.0f, 1e-3f);
    app.Frame(1.0f / 60.0f);
    EXPECT_NEAR(rig->Position().x, 1.0f + 5.0f / 6.0f, 1e-3f);
    walker->SetPosition({-4.0f, 0.0f, 3.0f});
    app.Frame(0.1f);
    EXPECT_NEAR(rig->Position().x, -4.0f, 1e-4f);
    EXPECT_NEAR(rig->Position().z, 3.0f, 1e-4f);
}

TEST_F(CameraFollowTest, TurnsWithTheTarget) {
    walker->SetEulerAngles({0.0f, 90.0f, 0.0f});
    app.Frame(1.0f / 60.0f);
    // Start faces the target's way at once.
    EXPECT_NEAR(glm::dot(rig->Forward(), walker->Forward()), 1.0f, 1e-4f);
    walker->SetEulerAngles({0.0f, 0.0f, 0.0f});
    app.Frame(1.0f / 60.0f);
    // The two directions start 90 degrees apart, a dot product of 0, and a rig that snapped round
    // would give 1. A value strictly between shows an eased turn.
    const float partial = glm::dot(rig->Forward(), walker->Forward());
    EXPECT_GT(partial, 0.0f);
    EXPECT_LT(partial, 0.99f);
    for (int i = 0; i < 120; ++i) app.Frame(1.0f / 60.0f);
    EXPECT_NEAR(glm::dot(rig->Forward(), walker->Forward()), 1.0f, 1e-3f);
}

TEST_F(CameraFollowTest, TallScreensGetTheirOwnSizes) {
    const struct { int w, h; bool bar, other; float expected; } cases[] = {
        {1125, 2436, false, false, 18.0f}, {1080, 1920, false, false, 14.0f},
        {1125, 2436, true, false, 7.4f},   {1125, 2436, true, true, 2.5f},
        {1080, 1920, true, true, 14.0f},
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        // Start leaves the size alone on a 16:9 screen, even with both flags set, so without this
        // reset the 1080 x 1920 rows would inherit the previous row's result.
        camera->orthographicSize = 14.0f;
        follow->isBarScene = c.bar;
        follow->isOhterCamera = c.other;
        follow->targetCameraIpXAtBarScene = 2.5f;
        follow->Start();
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.expected) << c.w << " bar " << c.bar << " other " << c.other;
    }
}

TEST_F(CameraFollowTest, TheBarHoldsStillAndSetsItsViews) {
    SceneObject* backdrop = app.GetScene().CreateObject("backdrop");
    follow->isBarScene = true;
    follow->lastCameraObject = backdrop;
    // The bar flag is set before this first frame, so the component already starts as a bar
    // camera.
    app.Frame(1.0f / 60.0f);
    walker->SetPosition({5.0f, 0.0f, 5.0f});
    app.Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(rig->Position().x, 0.0f);

    follow->UpdateLastView();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4.0f);
    EXPECT_NEAR(camera->Object().LocalPosition().y, 7.0f, 1e-5f);
    EXPECT_NEAR(camera->Object().LocalEulerAngles().x, 35.0f, 1e-3f);
    EXPECT_NEAR(backdrop->LocalPosition().z, 5.42f, 1e-5f);
    EXPECT_NEAR(backdrop->LocalScale().y, 10.0f, 1e-5f);

    follow->ResetDecorCamera();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 2.7f);
    EXPECT_NEAR(camera->Object().LocalPosition().z, 2.37f, 1e-5f);
    EXPECT_NEAR(camera->Object().LocalEulerAngles().x, 55.0f, 1e-3f);
    EXPECT_NEAR(backdrop->LocalScale().z, 3.9f, 1e-5f);
    // The fixed 2.7 holds for 16:9 only; a tall screen takes the size from the field instead.
    Screen::SetSize(1125, 2436);
    follow->targetCameraIpXAtBarScene = 3.3f;
    follow->ResetDecorCamera();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3.3f);
}

}  // namespace
}  // namespace vt
