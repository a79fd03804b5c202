// The glow highlight drawn by the real renderer in a real GLES 3 window
// (Mesa under Xvfb; CTest starts this program through xvfb-run), read back
// pixel by pixel: a glowing object brightens the pixels around it, a frame
// where nothing glows is the frame the renderer always drew, a glow that
// stands behind something is hidden, and the glow's targets follow a resize.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gles_window.h"
#include "client/world_pass.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "presentation/glow_object.h"

namespace vt::client {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const Color kWarm{1.0f, 0.85f, 0.3f, 1.0f};

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    int Brightness(int x, int y) const { return At(x, y)[0] + At(x, y)[1] + At(x, y)[2]; }
    // The colour most pixels have: the open ground's.
    const std::uint8_t* MostCommon() const {
        std::map<std::uint32_t, std::pair<int, std::size_t>> seen;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            auto& [count, at] = seen[rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]];
            if (count++ == 0) at = i;
        }
        auto best = seen.begin();
        for (auto it = seen.begin(); it != seen.end(); ++it)
            if (it->second.first > best->second.first) best = it;
        return &rgba[best->second.second];
    }
};

// A window with the renderer's world pass, over a small scene of the real
// engine: a camera looking down on a barn standing on the farm's ground.
class GlowWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenGlesWindow(gl, "glow", 540, 960, SDL_WINDOW_RESIZABLE, 24));
        FollowWindow();

        Scene& scene = app.GetScene();
        SceneObject* cam = scene.CreateObject("camera");
        cam->AddComponent<Camera>();
        cam->SetPosition({0.0f, 14.0f, -14.0f});
        cam->SetEulerAngles({45.0f, 0.0f, 0.0f});
        scene.CreateObject("ground")->AddComponent<MeshRenderer>()->model = "ground_farm";
        barn = scene.CreateObject("barn")->AddComponent<MeshRenderer>();
        barn->model = "barn";
        app.Frame(kFrame);
        pass = std::make_unique<WorldPass>(0);
        ASSERT_TRUE(pass->Ready());
        pass->WarmUp(size);
        pass->PrepareGlow(size);  // as for a session with a tutorial ahead
    }
    void TearDown() override {
        pass.reset();
        gl.context.reset();
        gl.window.reset();
        SDL_Quit();
    }
    void FollowWindow() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_GL_GetDrawableSize(gl.window.get(), &size.width, &size.height);
        Screen::SetSize(size.width, size.height);
    }
    Pixels Frame() {
        app.Frame(kFrame);
        pass->Draw(app.GetScene(), kFrame, 0.0f, size);
        Pixels p{size.width, size.height, std::vector<std::uint8_t>(static_cast<std::size_t>(size.width) * size.height * 4)};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
        SDL_GL_SwapWindow(gl.window.get());
        return p;
    }
    // The barn's middle on the screen, in pixels from the bottom left.
    glm::vec2 BarnOnScreen() const {
        const glm::vec3 s = Camera::Main()->WorldToScreenPoint(barn->Object().Position() + glm::vec3(0.0f, 1.0f, 0.0f));
        return {s.x, s.y};
    }

    // Around the barn: pixels that the plain frame shows as the ground's one
    // colour (so outside the barn) within `radius` of its middle, and how
    // many of them the glowing frame shows brighter.
    struct Halo {
        int ground = 0, brighter = 0;
    };
    static Halo HaloAround(const Pixels& plain, const Pixels& lit, glm::vec2 at, int radius) {
        Halo h;
        const std::uint8_t* groundColour = plain.MostCommon();
        for (int y = std::max(0, static_cast<int>(at.y) - radius); y < std::min(plain.height, static_cast<int>(at.y) + radius); ++y)
            for (int x = std::max(0, static_cast<int>(at.x) - radius); x < std::min(plain.width, static_cast<int>(at.x) + radius); ++x) {
                if (!std::equal(groundColour, groundColour + 3, plain.At(x, y))) continue;
                ++h.ground;
                h.brighter += lit.Brightness(x, y) > plain.Brightness(x, y) + 6;
            }
        return h;
    }
    static long Differing(const Pixels& a, const Pixels& b) {
        long n = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i) n += a.rgba[i] != b.rgba[i];
        return n;
    }

    Application app;
    GlesWindow gl;
    PixelSize size;
    MeshRenderer* barn = nullptr;
    std::unique_ptr<WorldPass> pass;
};

TEST_F(GlowWindow, AGlowingObjectBrightensThePixelsAroundItAndNothingFarAway) {
    const Pixels plain = Frame();
    EXPECT_FALSE(pass->GlowDrawn());
    barn->SetColor("_GlowColor", kWarm);
    const Pixels lit = Frame();
    ASSERT_TRUE(pass->GlowDrawn());
    const Halo halo = HaloAround(plain, lit, BarnOnScreen(), 200);
    ASSERT_GT(halo.ground, 2000) << "the barn stands on open ground";
    EXPECT_GT(halo.brighter, 1500) << "of " << halo.ground;
    // A corner far from the barn is the same picture.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_TRUE(std::equal(plain.At(x, y), plain.At(x, y) + 4, lit.At(x, y))) << x << "," << y;
}

TEST_F(GlowWindow, AGlowWithoutTheGlowPreparedIsPreparedOnItsFrameAndDrawnTheSame) {
    barn->SetColor("_GlowColor", kWarm);
    const Pixels prepared = Frame();
    ASSERT_TRUE(pass->GlowDrawn());
    // A session that had no tutorial ahead while loading: no glow linked.
    pass = std::make_unique<WorldPass>(0);
    pass->WarmUp(size);
    EXPECT_FALSE(pass->GlowPrepared());
    const Pixels onDemand = Frame();
    EXPECT_TRUE(pass->GlowPrepared());
    EXPECT_TRUE(pass->GlowDrawn());
    EXPECT_EQ(Differing(prepared, onDemand), 0);
}

TEST_F(GlowWindow, AFrameWhereNothingGlowsIsTheFrameDrawnWithoutTheGlow) {
    const Pixels plain = Frame();
    // Faded in and out again through the game's own component: once it rests
    // on opaque black it adds nothing, the pass is skipped, and the frame is
    // the one from before, pixel for pixel.
    auto* glow = barn->Object().AddComponent<GlowObject>();
    glow->GlowColor = kWarm;
    glow->HighLight(true);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_TRUE(pass->GlowDrawn());
    glow->HighLight(false);
    Pixels after = Frame();
    for (int i = 0; i < 120 && glow->Enabled(); ++i) after = Frame();
    ASSERT_FALSE(glow->Enabled()) << "the fade has ended";
    EXPECT_FALSE(pass->GlowDrawn());
    EXPECT_EQ(Differing(plain, after), 0);
}

TEST_F(GlowWindow, AGlowingObjectHiddenBehindAnotherAddsNothing) {
    // A small glowing object inside the barn: the pass runs, but the world's
    // depth hides all of it, so not a pixel changes.
    SceneObject* inside = app.GetScene().CreateObject("coin", &barn->Object());
    inside->SetLocalPosition({0.0f, 0.8f, 0.0f});
    auto* coin = inside->AddComponent<MeshRenderer>();
    coin->model = "coin";
    const Pixels plain = Frame();
    coin->SetColor("_GlowColor", kWarm);
    const Pixels hidden = Frame();
    ASSERT_TRUE(pass->GlowDrawn());
    EXPECT_EQ(Differing(plain, hidden), 0);
    // Lifted above the roof, it glows.
    inside->SetLocalPosition({0.0f, 6.0f, 0.0f});
    const Pixels plainAbove = [&] {
        coin->SetColor("_GlowColor", {0.0f, 0.0f, 0.0f, 1.0f});
        return Frame();
    }();
    coin->SetColor("_GlowColor", kWarm);
    EXPECT_GT(Differing(plainAbove, Frame()), 1000);
}

TEST_F(GlowWindow, TheGlowsTargetsAreMadeAnewWhenTheWindowIsResized) {
    barn->SetColor("_GlowColor", kWarm);
    Frame();
    ASSERT_TRUE(pass->GlowDrawn());
    EXPECT_EQ(pass->Glow().PrePassSize(), (PixelSize{540, 960}));
    EXPECT_EQ(pass->Glow().BlurredTargetSize(), (PixelSize{270, 480}));
    const int builds = pass->Glow().Builds();

    // An odd size: Blurred drops the remainder.
    SDL_SetWindowSize(gl.window.get(), 1081, 1921);
    for (int i = 0; i < 50 && !(size == PixelSize{1081, 1921}); ++i) {
        SDL_Delay(10);
        FollowWindow();
    }
    ASSERT_EQ(size, (PixelSize{1081, 1921}));
    const Pixels lit = Frame();
    ASSERT_TRUE(pass->GlowDrawn());
    EXPECT_EQ(pass->Glow().PrePassSize(), (PixelSize{1081, 1921}));
    EXPECT_EQ(pass->Glow().BlurredTargetSize(), (PixelSize{540, 960}));
    EXPECT_EQ(pass->Glow().Builds(), builds + 1);
    // And the glow still lies around the barn where the new view shows it.
    barn->SetColor("_GlowColor", {0.0f, 0.0f, 0.0f, 1.0f});
    const Pixels plain = Frame();
    const Halo halo = HaloAround(plain, lit, BarnOnScreen(), 400);
    EXPECT_GT(halo.brighter, 4000) << "of " << halo.ground;
    long n = 0;
    glm::dvec2 sum(0.0);
    for (int y = 0; y < lit.height; ++y)
        for (int x = 0; x < lit.width; ++x)
            if (lit.Brightness(x, y) > plain.Brightness(x, y) + 6) {
                ++n;
                sum += glm::dvec2(x, y);
            }
    ASSERT_GT(n, 0);
    const glm::dvec2 middle = sum / static_cast<double>(n);
    EXPECT_NEAR(middle.x, BarnOnScreen().x, 60.0);
    EXPECT_NEAR(middle.y, BarnOnScreen().y, 120.0);
    // Steady frames at one size reuse the targets.
    barn->SetColor("_GlowColor", kWarm);
    Frame();
    Frame();
    EXPECT_EQ(pass->Glow().Builds(), builds + 2) << "made again after the frame without glow released them";
}

}  // namespace
}  // namespace vt::client
