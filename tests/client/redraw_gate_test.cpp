// When the window draws: a frame while what the renderers read changes or
// animates by itself, then a short settling time, then none until the next
// change or input.
#if VT_HAVE_CLIENT
#include "client/redraw_gate.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "headless/protocol_ops.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scene/game_app.h"

namespace vt::client {
namespace {

// Tests the two halves of deciding whether to draw. LookOf reduces a scene and a target size to a
// signature and a flag saying that something animates by itself; RedrawGate turns successive looks
// and input into a yes or no per frame. StillScene supplies a tiny scene for single changes, and
// the last test runs the real game through its title and settings. Time moves in steps of a
// sixtieth of a second, and the gate is told the step on each call.
constexpr float kFrame = 1.0f / 60.0f;

// A small still scene: a camera, a prop, a figure standing idle, a label.
class StillScene : public ::testing::Test {
protected:
    StillScene() {
        app.AddSubsystem<UISystem>();
        Scene& scene = app.GetScene();
        scene.CreateObject("camera")->AddComponent<Camera>()->Object().SetPosition({0, 10, -10});
        prop = scene.CreateObject("prop")->AddComponent<MeshRenderer>();
        prop->model = "barn";
        // The animator sits on the parent and the mesh on its child, so turning the parent has to
        // show in the look of a child whose own transform is unchanged.
        SceneObject* farmer = scene.CreateObject("farmer");
        animator = farmer->AddComponent<Animator>();
        figure = scene.CreateObject("farmer.model", farmer)->AddComponent<MeshRenderer>();
        figure->model = "farmer";
        SceneObject* canvas = scene.CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        label = scene.CreateObject("label", canvas)->AddComponent<UILabel>();
        label->SetText("500");
        // One frame runs first, so tests start from a scene that has already been updated once.
        app.Frame(kFrame);
    }
    SceneLook Look() { return LookOf(app.GetScene(), 540, 960); }

    Application app;
    MeshRenderer* prop = nullptr;
    MeshRenderer* figure = nullptr;
    Animator* animator = nullptr;
    UILabel* label = nullptr;
};

TEST_F(StillScene, LooksTheSameUntilSomethingTheRenderersReadChanges) {
    const SceneLook still = Look();
    EXPECT_FALSE(still.animates);
    app.Frame(kFrame);
    EXPECT_EQ(Look().signature, still.signature);
    // The target size is part of the signature, so resizing the window counts as a change.
    EXPECT_NE(LookOf(app.GetScene(), 1080, 2340).signature, still.signature);

    // The changes pile up in one scene, and each is compared with the look just before it. The
    // prop is hidden after its own changes, while those can still be seen.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a prop moves", [&] { prop->Object().SetLocalPosition({0.5f, 0, 0}); }},
        {"the figure's parent turns", [&] { animator->Object().SetEulerAngles({0, 90, 0}); }},
        {"a tint", [&] { prop->tint.a = 0.5f; }},
        {"a model", [&] { prop->model = "barn_2"; }},
        {"a material value", [&] { prop->SetFloat("_Arc2", 0.5f); }},
        {"a label's text", [&] { label->SetText("600"); }},
        {"a label fades", [&] { label->SetAlpha(0.5f); }},
        {"the camera moves", [&] { Camera::Main()->Object().SetPosition({0, 9, -10}); }},
        {"an object hides", [&] { prop->Object().SetActive(false); }},
        {"an object appears", [&] { app.GetScene().CreateObject("new")->AddComponent<MeshRenderer>()->model = "tree"; }},
    };
    for (const auto& [what, change] : changes) {
        const std::uint64_t before = Look().signature;
        change();
        EXPECT_NE(Look().signature, before) << what;
    }
}

TEST_F(StillScene, AGlowAFigureAtWorkAndPlayingParticlesAnimateByThemselves) {
    const std::pair<const char*, std::function<void()>> animations[] = {
        {"a glow", [&] { prop->SetColor("_GlowColor", {1, 1, 0, 1}); }},
        {"a figure at work", [&] { animator->SetBool("Harvesting", true); }},
        {"a particle effect", [&] { app.GetScene().CreateObject("fx")->AddComponent<ParticleEffect>()->Play(); }},
    };
    for (const auto& [what, start] : animations) {
        start();
        EXPECT_TRUE(Look().animates) << what;
    }
}

TEST_F(StillScene, FramesGoOnForTheSettlingTimeAfterAChangeOrInput) {
    // A new gate has no earlier look to compare with, so its first answer is yes.
    RedrawGate gate;
    Scene& scene = app.GetScene();
    EXPECT_TRUE(gate.Wanted(scene, 540, 960, false, kFrame));  // the first frame
    // Adds up the time for which frames are still wanted. The limit of ten seconds ends the loop
    // if the gate never settles, and two frames, about 0.033 s, are allowed for rounding to whole
    // steps.
    double still = 0.0;
    while (gate.Wanted(scene, 540, 960, false, kFrame) && still < 10.0) still += kFrame;
    EXPECT_NEAR(still, RedrawGate::kSettleSeconds, 2 * kFrame);
    EXPECT_FALSE(gate.Wanted(scene, 540, 960, false, kFrame));

    EXPECT_TRUE(gate.Wanted(scene, 540, 960, true, kFrame)) << "input";
    // 200 frames are about 3.3 seconds, enough to use up the settling time, so the next yes can
    // come only from the new label.
    for (int i = 0; i < 200; ++i) gate.Wanted(scene, 540, 960, false, kFrame);
    label->SetText("510");
    EXPECT_TRUE(gate.Wanted(scene, 540, 960, false, kFrame)) << "a change";
    for (int i = 0; i < 200; ++i) gate.Wanted(scene, 540, 960, false, kFrame);
    // The scene itself is not stepped here, so the wave never ends, and frames must stay wanted
    // long after a single change would have settled.
    animator->SetTrigger("Wave");
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(gate.Wanted(scene, 540, 960, false, kFrame)) << "an animation";
}

// The game's own screens, from an empty save: once the loading cover has
// lifted, the title settles to a still
// frame, the settings pop-up draws while it opens and settles again.
TEST(RedrawGateInGame, TheTitleAndItsSettingsPopUpSettle) {
    Screen::SetSize(540, 960);
    GameApp game(GameOptions{});
    Scene& scene = game.App().GetScene();
    // Runs the game with a fresh gate and returns the number of frames until one is not wanted. A
    // scene that never settles returns 600, which fails the limits below.
    const auto settle = [&] {
        RedrawGate gate;
        int frames = 0;
        for (; frames < 600; ++frames) {
            game.Frame(kFrame);
            if (!gate.Wanted(scene, 540, 960, false, kFrame)) break;
        }
        return frames;
    };
    // The start-up loading cover lifts after 2.1 s; then the title settles.
    for (int i = 0; i < 130; ++i) game.Frame(kFrame);
    // The 130 frames above are about 2.17 s, just past the cover's 2.1 s. Settling may then take
    // less than 150 frames, or 2.5 s.
    EXPECT_LT(settle(), 150);
    const std::uint64_t title = LookOf(scene, 540, 960).signature;
    for (int i = 0; i < 120; ++i) game.Frame(kFrame);
    EXPECT_EQ(LookOf(scene, 540, 960).signature, title) << "the title stays still";

    headless::ProtocolOps ops(game);
    // A reply without an "ok" entry counts as a failed click.
    ASSERT_TRUE(ops.Dispatch({{"op", "click"}, {"name", "TitleButtonSetting.OnClick"}}).value("ok", false));
    // Taken before any frame runs, so the click alone must already change the look; the frame
    // after it then shows the opening animation moving.
    const std::uint64_t opening = LookOf(scene, 540, 960).signature;
    EXPECT_NE(opening, title);
    game.Frame(kFrame);
    EXPECT_NE(LookOf(scene, 540, 960).signature, opening) << "the pop-up grows in";
    EXPECT_LT(settle(), 150);
    EXPECT_FALSE(LookOf(scene, 540, 960).animates);
    // The screen size is shared by the whole process, so tests that run after this one get 1080 by
    // 1920.
    Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace vt::client
#endif
