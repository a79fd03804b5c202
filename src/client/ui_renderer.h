#pragma once
// The UI pass: visible widgets in draw order, sprites from the procedural
// atlas (nine-sliced panels and buttons, fills and radial rings), labels and
// world texts through the FreeType glyph atlas. One vertex buffer, drawn in
// runs of quads that share a shader.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "client/atlas_texture.h"
#include "client/font_atlas.h"
#include "client/gl_resources.h"
#include "platform/color.h"
#include "platform/ui.h"
#include "scene/sprite_atlas.h"

namespace vt::client {

class UiRenderer {
public:
    UiRenderer();
    bool Ready() const { return static_cast<bool>(programs_[0].program); }
    void Draw(Scene& scene, int width, int height);
    // While loading, after the first Draw (which sizes the sprite texture for
    // what the screen shows): has the driver compile every shader variant the
    // pass uses, by drawing quads of no size into the bound framebuffer.
    void WarmUp();
    const FontAtlas& Font() const { return font_; }
    // Quads the last Draw drew.
    int LastQuads() const { return static_cast<int>(vertices_.size() / 6); }
    // Texel rows of the sprite and glyph textures: what their memory follows.
    int SpriteTextureHeight() const { return spriteTexture_.Height(); }
    int GlyphTextureHeight() const { return glyphTexture_.Height(); }

private:
    struct UiVertex {
        glm::vec2 position;  // UI units
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local;     // 0..1 across the widget, for fills
        glm::vec2 fill;      // mode, amount
    };
    // What a quad's pixels need: an atlas sprite, a glyph, a plain colour, or
    // an atlas sprite cut away by its fill.
    enum class Shade : std::uint8_t { Atlas, Glyph, Solid, Filled };
    static constexpr std::size_t kShades = 4;
    struct Run {
        Shade shade;
        GLint first;
        GLsizei count;
    };
    struct ShadeProgram {
        GlProgram program;
        GLint half = -1;
    };
    void AddSprite(const UISprite& sprite);
    void AddText(const std::u32string& text, glm::vec2 anchor, float size, int alignment, const Color& color,
                 const glm::mat4& at);
    void AddLabel(const UILabel& label);
    void AddWorldTexts(Scene& scene, int width, int height);
    void Quad(const glm::mat4& at, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec2 l0, glm::vec2 l1,
              const glm::vec4& color, glm::vec2 fill, Shade shade);
    // The quads of every world text and widget, in draw order.
    void Batch(Scene& scene, int width, int height);
    // Makes the sprite and glyph textures tall enough for what the atlases
    // hold; true when either was made anew (the quads batched before need its
    // new height).
    bool FitTextures();
    void Upload();
    void BeginPass();

    SpriteAtlas atlas_;
    FontAtlas font_;
    std::array<ShadeProgram, kShades> programs_;
    GlVertexArray vao_;
    GlBuffer vbo_;
    // Made by the first frame, as tall as what it shows needs.
    AtlasTexture spriteTexture_{GL_RGBA, SpriteAtlas::kSize, SpriteAtlas::kSize, 2 * SpriteAtlas::kCell};
    AtlasTexture glyphTexture_{GL_R8, FontAtlas::kSize, FontAtlas::kSize, 256};
    std::vector<UiVertex> vertices_;
    std::vector<Run> runs_;
};

}  // namespace vt::client
