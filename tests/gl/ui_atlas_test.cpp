// The UI pass in a real GLES 3 window (Mesa under Xvfb, started through
// xvfb-run by CTest), read back pixel by pixel: the sprite and glyph textures
// are only as tall as their atlas rows in use, grow when a sprite or glyph
// lands in a new row, and what was on the screen stays exactly as it was when
// they do.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gles_window.h"
#include "client/ui_renderer.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace vt::client {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class UiWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenGlesWindow(gl, "ui", 540, 960, 0, 0));
        SDL_GL_GetDrawableSize(gl.window.get(), &width, &height);
        Screen::SetSize(width, height);
        ui = std::make_unique<UiRenderer>();
        ASSERT_TRUE(ui->Ready());
    }
    void TearDown() override {
        ui.reset();
        gl.context.reset();
        gl.window.reset();
        SDL_Quit();
    }
    UISprite* Sprite(const std::string& name, glm::vec3 at) {
        SceneObject* o = app.GetScene().CreateObject(name);
        o->SetLocalPosition(at);
        auto* s = o->AddComponent<UISprite>();
        s->SetSpriteName(name);
        s->SetSize({180.0f, 180.0f});
        return s;
    }
    std::vector<std::uint8_t> Frame() {
        app.Frame(kFrame);
        glViewport(0, 0, width, height);
        glClearColor(0.2f, 0.5f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ui->Draw(app.GetScene(), width, height);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        SDL_GL_SwapWindow(gl.window.get());
        return rgba;
    }

    Application app;
    GlesWindow gl;
    int width = 0, height = 0;
    std::unique_ptr<UiRenderer> ui;
};

TEST_F(UiWindow, TheSpriteTextureGrowsWithTheRowsInUseAndTheScreenStaysTheSame) {
    // A coin on a nine-sliced panel, at the atlas's top rows.
    Sprite("popup_frame", {0.0f, 200.0f, 0.0f});
    Sprite("icon_coin", {0.0f, -200.0f, 0.0f});
    const std::vector<std::uint8_t> before = Frame();
    EXPECT_EQ(ui->SpriteTextureHeight(), 256);
    long inked = 0;
    for (std::size_t i = 0; i < before.size(); i += 4) inked += before[i] != before[0] || before[i + 1] != before[1];
    EXPECT_GT(inked, 10000);  // the sprites are on the screen

    // Twenty-odd more sprites, one cell each, fill the atlas's first rows and
    // reach the fourth: the texture grows twice over, to the whole atlas.
    std::vector<UISprite*> more;
    for (int i = 1; i <= 10; ++i) more.push_back(Sprite("icon_" + std::to_string(i), {-200.0f + 40.0f * i, 0.0f, 0.0f}));
    for (const char* name : {"btn_store", "btn_farm", "btn_bar", "btn_close", "btn_setting", "btn_get", "btn_play",
                             "popup_on", "popup_off", "ring_progress", "gauge_cut", "arrow"})
        more.push_back(Sprite(name, {0.0f, 0.0f, 0.0f}));
    Frame();
    EXPECT_EQ(ui->SpriteTextureHeight(), SpriteAtlas::kSize);

    for (UISprite* s : more) s->Object().SetActive(false);
    const std::vector<std::uint8_t> after = Frame();
    long differing = 0;
    for (std::size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
    EXPECT_EQ(differing, 0);
}

TEST_F(UiWindow, TheGlyphTextureGrowsWithTheRowsInUseAndTheScreenStaysTheSame) {
    SceneObject* o = app.GetScene().CreateObject("coins");
    auto* label = o->AddComponent<UILabel>();
    label->SetText("12,345");
    label->fontSize = 60.0f;
    const std::vector<std::uint8_t> before = Frame();
    long inked = 0;
    for (std::size_t i = 0; i < before.size(); i += 4) inked += before[i] != before[0];
    EXPECT_GT(inked, 500);  // the digits are on the screen
    const int first = ui->GlyphTextureHeight();
    EXPECT_GE(first, 256);
    EXPECT_LT(first, FontAtlas::kSize);

    // A few hundred more characters fill rows of glyphs down the atlas.
    std::string many;
    for (char32_t c = U'一'; c < U'一' + 300; ++c) {
        char utf8[4] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                        static_cast<char>(0x80 | (c & 0x3F)), 0};
        many += utf8;
    }
    SceneObject* more = app.GetScene().CreateObject("more");
    more->AddComponent<UILabel>()->SetText(many);
    Frame();
    EXPECT_GT(ui->GlyphTextureHeight(), first);

    more->SetActive(false);
    const std::vector<std::uint8_t> after = Frame();
    long differing = 0;
    for (std::size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace vt::client
