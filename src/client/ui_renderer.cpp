/*
 * Turns world texts and widgets into one list of coloured, textured triangles and draws it over
 * the bound framebuffer with blending and no depth test. Draw batches quads on the CPU, grows the
 * atlas textures if the batch needed more rows, uploads new sprites and glyphs, then issues one
 * draw call per run of quads with the same shader. Batching has to come first, because looking up
 * a sprite or glyph is what may add it to an atlas. vertices_ and runs_ are rebuilt by each Batch
 * and stay filled after Draw, where LastQuads reads them.
 */
#include "client/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vt::client {
namespace {

// Positions arrive in UI units with the origin at the canvas centre; dividing by uHalf, half the
// canvas size, maps them to clip space. With a half width of 300, x = 150 lands at 0.5.
constexpr const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aFill;
uniform vec2 uHalf;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vFill = aFill;
    gl_Position = vec4(aPos / uHalf, 0.0, 1.0);
}
)";

// One program per kind of quad: the software rasteriser pays per pixel for
// every instruction, branch and texture fetch a shader holds, whether a pixel
// takes it or not. Only fills and rings pay for their cut-away.
constexpr const char* kUiFsHead = "#version 300 es\n";
// Same order as the Shade enum: the constructor compiles entry k into programs_[k], and Draw picks
// the program by the run's shade.
constexpr const char* kUiFsDefines[] = {"#define ATLAS 1\n", "#define GLYPH 1\n", "#define SOLID 1\n",
                                         "#define ATLAS 1\n#define FILLED 1\n"};
// In the FILLED variant vFill holds the mode from FillMode and the amount kept. t grows from 0 to
// 1 along the fill and pixels with t above the amount are dropped; 8 added to the mode reverses t.
// Mode 1 with amount 0.25 keeps the left quarter, mode 9 the right quarter. Adding 0.5 before
// int() guards against an interpolated mode just under its whole number.
constexpr const char* kUiFs = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vFill;
uniform sampler2D uAtlas;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
#ifdef FILLED
    int mode = int(vFill.x + 0.5);
    bool invert = mode >= 8;
    if (invert) mode -= 8;
    float t = 0.0;
    if (mode == 1) t = vLocal.x;
    else if (mode == 2) t = vLocal.y;
    else if (mode == 3) t = atan(vLocal.y, vLocal.x) / 1.5707963;
    else if (mode == 4) t = atan(vLocal.x - 0.5, -(vLocal.y - 0.5) + 1e-5) / 3.1415926 * 0.5 + 0.5;
    else if (mode == 5) { t = atan(vLocal.x - 0.5, vLocal.y - 0.5) / 6.2831853; if (t < 0.0) t += 1.0; }
    if (invert) t = 1.0 - t;
    if (t > vFill.y) discard;
#endif
#if defined(GLYPH)
    fragColor = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r);
#elif defined(SOLID)
    fragColor = vColor;
#else
    fragColor = texture(uAtlas, vUv) * vColor;
#endif
}
)";

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Packs direction and inversion into one float for the shader: an inverted Radial90 gives 3 + 8 =
// 11. A sprite that is practically full gives 0, which lets AddSprite choose a cheaper shader
// without the cut-away.
float FillMode(const UISprite& s) {
    if (s.FillAmount() >= 0.999f) return 0.0f;
    float mode = 0.0f;
    switch (s.fillDirection) {
        case UISprite::FillDirection::Horizontal: mode = 1; break;
        case UISprite::FillDirection::Vertical: mode = 2; break;
        case UISprite::FillDirection::Radial90: mode = 3; break;
        case UISprite::FillDirection::Radial180: mode = 4; break;
        case UISprite::FillDirection::Radial360: mode = 5; break;
    }
    return mode + (s.invertFill ? 8.0f : 0.0f);
}

}  // namespace

UiRenderer::UiRenderer() {
    std::string error;
    for (std::size_t k = 0; k < kShades; ++k) {
        const std::string fs = std::string(kUiFsHead) + kUiFsDefines[k] + kUiFs;
        programs_[k].program = BuildProgram(kUiVs, fs.c_str(), error);
        if (!programs_[k].program) {
            Log::Error("UI shader: " + error);
            // Ready() looks only at the first program, so all are dropped when a later variant
            // fails; Draw and WarmUp then return early.
            programs_ = {};
            return;
        }
        const GLuint id = programs_[k].program.Id();
        programs_[k].half = glGetUniformLocation(id, "uHalf");
        glUseProgram(id);
        // Units 0 and 1 must match the textures bound in BeginPass. A variant that does not use a
        // sampler reports location -1, which GL ignores.
        glUniform1i(glGetUniformLocation(id, "uAtlas"), 0);
        glUniform1i(glGetUniformLocation(id, "uFont"), 1);
    }
    vao_ = MakeVertexArray();
    vbo_ = MakeBuffer();
    // The vertex array remembers these pointers together with vbo_, so later frames only refill
    // the buffer. The layout numbers match those in kUiVs.
    glBindVertexArray(vao_.Id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.Id());
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, fill)));
    glBindVertexArray(0);
    // Digits and Latin letters are on screen at once; ready them up front.
    for (char32_t c = 32; c < 127; ++c) font_.Find(c);
}

// Appends two triangles, with p0 the lower left corner and p1 the upper right. uv0 is the top of
// the image and uv1 the bottom, so the vertices at p0.y take uv1.y. Corners are transformed here
// rather than in the shader, which lets widgets with different matrices share a draw call.
void UiRenderer::Quad(const glm::mat4& at, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec2 l0,
                      glm::vec2 l1, const glm::vec4& color, glm::vec2 fill, Shade shade) {
    // Runs of one kind keep the draw order: later quads blend over earlier ones.
    const auto first = static_cast<GLint>(vertices_.size());
    // Two Solid quads followed by a Glyph quad give the runs (first 0, count 12) and (first 12,
    // count 6).
    if (runs_.empty() || runs_.back().shade != shade) runs_.push_back({shade, first, 0});
    runs_.back().count += 6;
    auto v = [&](float x, float y, float u, float w, float lx, float ly) {
        const glm::vec4 p = at * glm::vec4(x, y, 0.0f, 1.0f);
        vertices_.push_back({{p.x, p.y}, {u, w}, color, {lx, ly}, fill});
    };
    v(p0.x, p0.y, uv0.x, uv1.y, l0.x, l0.y);
    v(p1.x, p0.y, uv1.x, uv1.y, l1.x, l0.y);
    v(p1.x, p1.y, uv1.x, uv0.y, l1.x, l1.y);
    v(p0.x, p0.y, uv0.x, uv1.y, l0.x, l0.y);
    v(p1.x, p1.y, uv1.x, uv0.y, l1.x, l1.y);
    v(p0.x, p1.y, uv0.x, uv0.y, l0.x, l1.y);
}

void UiRenderer::AddSprite(const UISprite& sprite) {
    const SpriteFrame& f = atlas_.Find(sprite.SpriteName().empty() ? "white" : sprite.SpriteName());
    const glm::mat4 at = Canvas::UiMatrix(sprite.Object());
    const glm::vec2 size = sprite.Size();
    const Color c = sprite.GetColor();
    const glm::vec4 color{c.r * f.tint.r, c.g * f.tint.g, c.b * f.tint.b, c.a * f.tint.a * sprite.EffectiveAlpha()};
    // Cell 0 is plain white: veils and dims skip the texture, which is most of
    // what a full-screen quad costs a software rasteriser.
    const float mode = FillMode(sprite);
    // The fill is tested first, because a partly filled plain white sprite still needs its
    // cut-away.
    const Shade shade = mode > 0.0f ? Shade::Filled : f.x == 0 && f.y == 0 ? Shade::Solid : Shade::Atlas;
    const glm::vec2 fill{mode, sprite.FillAmount()};
    // The height is that of the texture as it stands now; if FitTextures enlarges it, these
    // coordinates are stale and Draw batches again.
    const float invU = 1.0f / SpriteAtlas::kSize, invV = spriteTexture_.InverseHeight();
    // Nine-slice: corners keep their size (at most half the widget), edges and
    // centre stretch.
    const float b = static_cast<float>(f.border);
    // A border texel is drawn 0.6 UI units wide. A border of 20 on a widget 100 wide gives 12, so
    // xs is -50, -38, 38, 50; on a widget 16 wide it is held to 8 and the middle column vanishes.
    const float bx = std::min(b * 0.6f, size.x * 0.5f), by = std::min(b * 0.6f, size.y * 0.5f);
    const float xs[4] = {-size.x / 2, -size.x / 2 + (b > 0 ? bx : 0), size.x / 2 - (b > 0 ? bx : 0), size.x / 2};
    const float ys[4] = {-size.y / 2, -size.y / 2 + (b > 0 ? by : 0), size.y / 2 - (b > 0 ? by : 0), size.y / 2};
    // Atlas rows run top down; widget y runs up.
    const float us[4] = {f.x * invU, (f.x + b) * invU, (f.x + f.w - b) * invU, (f.x + f.w) * invU};
    const float vs[4] = {(f.y + f.h) * invV, (f.y + f.h - b) * invV, (f.y + b) * invV, f.y * invV};
    const int cells = b > 0 ? 3 : 1;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // Without a border a single cell spans from the first edge to the last.
            const int i0 = b > 0 ? i : 0, i1 = b > 0 ? i + 1 : 3, j0 = b > 0 ? j : 0, j1 = b > 0 ? j + 1 : 3;
            const glm::vec2 p0{xs[i0], ys[j0]}, p1{xs[i1], ys[j1]};
            // Drops collapsed cells, and with them widgets of zero size before the division by
            // size below.
            if (p1.x - p0.x <= 0.0f || p1.y - p0.y <= 0.0f) continue;
            // Measured across the whole widget, not the cell, so a fill cuts through all nine
            // slices as one shape.
            const glm::vec2 l0 = p0 / size + 0.5f, l1 = p1 / size + 0.5f;
            // uv y is flipped by the vertex order in Quad: pass top as uv0.
            Quad(at, p0, p1, {us[i0], vs[j1]}, {us[i1], vs[j0]}, l0, l1, color, fill, shade);
        }
}

void UiRenderer::AddText(const std::u32string& text, glm::vec2 anchor, float size, int alignment, const Color& color,
                         const glm::mat4& at) {
    if (!font_.Loaded() || text.empty()) return;
    const float scale = size / FontAtlas::kPixelSize;
    std::vector<std::u32string> lines(1);
    for (char32_t c : text) {
        if (c == U'\n') lines.emplace_back();
        else lines.back().push_back(c);
    }
    const float lineH = font_.LineHeight() * scale;
    // First baseline: the lines are centred on the anchor, then lowered by 0.35 of the size
    // because glyphs stand above their baseline. Three lines of height 24 at size 20 start at 24 -
    // 7 = 17, then -7 and -31.
    float y = anchor.y + (lines.size() - 1) * lineH * 0.5f - size * 0.35f;
    const float invU = 1.0f / FontAtlas::kSize, invV = glyphTexture_.InverseHeight();
    for (const auto& line : lines) {
        // Characters without a glyph add no width here and are skipped below too, so the alignment
        // matches what is drawn.
        float width = 0.0f;
        for (char32_t c : line)
            if (const Glyph* g = font_.Find(c)) width += g->advance * scale;
        float x = alignment == 0 ? anchor.x : alignment == 2 ? anchor.x - width : anchor.x - width * 0.5f;
        for (char32_t c : line) {
            const Glyph* g = font_.Find(c);
            if (g == nullptr) continue;
            // A glyph without pixels, such as a space, draws nothing but still moves x on.
            if (g->w > 0 && g->h > 0) {
                const glm::vec2 p0{x + g->bearingX * scale, y + (g->bearingY - g->h) * scale};
                const glm::vec2 p1{p0.x + g->w * scale, p0.y + g->h * scale};
                const glm::vec2 uv0{g->x * invU, g->y * invV}, uv1{(g->x + g->w) * invU, (g->y + g->h) * invV};
                const glm::vec2 fill{0, 1};
                // A soft drop shadow keeps white text readable on bright sprites.
                const float o = std::max(1.5f, size * 0.06f);
                // Goes in before its glyph so that the glyph covers it. At size 50 the offset is
                // 1.8 right and 3 down; under size 25 o stays at 1.5. Its alpha follows the
                // text's, so both fade together.
                Quad(at, p0 + glm::vec2(o * 0.6f, -o), p1 + glm::vec2(o * 0.6f, -o), {uv0.x, uv0.y}, {uv1.x, uv1.y}, {0, 0},
                     {1, 1}, {0.15f, 0.1f, 0.05f, color.a * 0.55f}, fill, Shade::Glyph);
                Quad(at, p0, p1, {uv0.x, uv0.y}, {uv1.x, uv1.y}, {0, 0}, {1, 1}, ToVec(color), fill, Shade::Glyph);
            }
            x += g->advance * scale;
        }
        y -= lineH;
    }
}

void UiRenderer::AddLabel(const UILabel& label) {
    const int align = label.alignment == UILabel::Alignment::Left ? 0 : label.alignment == UILabel::Alignment::Right ? 2 : 1;
    Color c = label.GetColor();
    c.a *= label.EffectiveAlpha();
    // The widget's origin is its centre, so the left and right edges lie half a width away.
    const glm::vec2 anchor{align == 0 ? -label.Size().x / 2 : align == 2 ? label.Size().x / 2 : 0.0f, 0.0f};
    AddText(DecodeUtf8(label.Text()), anchor, label.fontSize, align, c, Canvas::UiMatrix(label.Object()));
}

void UiRenderer::AddWorldTexts(Scene& scene, int width, int height) {
    Camera* cam = Camera::Main();
    if (cam == nullptr) return;
    const float unitsPerPixel = engine::kUiScreenHeight / static_cast<float>(std::max(1, height));
    // An orthographic size is half the view height in world units, hence the factor 2; the lower
    // bound prevents division by zero.
    const float pixelsPerWorld = height / (2.0f * std::max(0.1f, cam->orthographicSize));
    for (TextMesh* t : scene.FindObjectsOfType<TextMesh>()) {
        if (t->text.empty()) continue;
        const glm::vec3 s = cam->WorldToScreenPoint(t->Object().Position());
        if (s.z < 0.0f) continue;
        // Moves the origin from the screen corner to its centre and converts pixels to UI units,
        // so AddText gets an identity matrix.
        const glm::vec2 ui{(s.x - width * 0.5f) * unitsPerPixel, (s.y - height * 0.5f) * unitsPerPixel};
        const float size = t->characterSize * pixelsPerWorld * unitsPerPixel * 0.6f * std::abs(t->Object().LossyScale().y);
        AddText(DecodeUtf8(t->text), ui, std::clamp(size, 12.0f, 140.0f), 1, t->color, glm::mat4(1.0f));
    }
}

bool UiRenderer::FitTextures() {
    bool lost = false;
    const bool sprites = spriteTexture_.Fit(atlas_.UsedHeight(), lost);
    if (lost) atlas_.RedrawAll();
    const bool glyphs = glyphTexture_.Fit(font_.UsedHeight(), lost);
    if (lost) font_.RedrawAll();
    // Both results are taken before this test, so the glyph texture is fitted even when the sprite
    // texture has just grown.
    return sprites || glyphs;
}

void UiRenderer::Upload() {
    // Only what was drawn since the last frame goes up, each into its place.
    std::vector<DrawnSprite> sprites = atlas_.TakeDrawn();
    if (!sprites.empty()) glBindTexture(GL_TEXTURE_2D, spriteTexture_.Id());
    for (const DrawnSprite& d : sprites)
        glTexSubImage2D(GL_TEXTURE_2D, 0, d.x, d.y, d.pixels.width, d.pixels.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        d.pixels.pixels.data());
    std::vector<DrawnGlyph> glyphs = font_.TakeDrawn();
    if (glyphs.empty()) return;
    glBindTexture(GL_TEXTURE_2D, glyphTexture_.Id());
    // Glyph rows are packed one byte per pixel. With the default alignment of 4, a glyph 5 wide
    // would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const DrawnGlyph& g : glyphs)
        glTexSubImage2D(GL_TEXTURE_2D, 0, g.x, g.y, g.w, g.h, GL_RED, GL_UNSIGNED_BYTE, g.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void UiRenderer::Draw(Scene& scene, int width, int height) {
    if (!Ready()) return;
    Batch(scene, width, height);
    // A sprite or glyph in a row its texture does not reach yet: the texture
    // grows and the quads are batched again for its height (a few times a
    // session).
    if (FitTextures()) Batch(scene, width, height);
    Upload();  // after the lists: new sprites and glyphs were drawn while batching
    // Checked after Upload, so pixels taken from the atlases reach their textures even when there
    // is nothing to draw.
    if (vertices_.empty()) return;
    // Has to follow Upload, which binds textures of its own and can leave the glyph texture where
    // the sprites belong.
    BeginPass();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    for (const Run& run : runs_) {
        glUseProgram(programs_[static_cast<std::size_t>(run.shade)].program.Id());
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    glBindVertexArray(0);
}

// Starts from empty lists, so Draw can call it twice in a frame. World texts go in first and
// therefore lie beneath the widgets.
void UiRenderer::Batch(Scene& scene, int width, int height) {
    vertices_.clear();
    runs_.clear();
    AddWorldTexts(scene, width, height);
    for (Widget* w : UISystem::DrawList()) {
        if (auto* s = dynamic_cast<UISprite*>(w)) AddSprite(*s);
        else if (auto* l = dynamic_cast<UILabel*>(w)) AddLabel(*l);
    }
}

void UiRenderer::WarmUp() {
    if (!Ready()) return;
    FitTextures();
    Upload();
    BeginPass();
    // Six identical vertices form triangles without area, so no pixel changes. They go straight to
    // the buffer, which leaves vertices_ and LastQuads as they were.
    const std::vector<UiVertex> nothing(6, UiVertex{});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(nothing.size() * sizeof(UiVertex)), nothing.data(), GL_STREAM_DRAW);
    for (const auto& p : programs_) {
        glUseProgram(p.program.Id());
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glBindVertexArray(0);
    // Waits for the driver to finish, so the cost of compiling falls here and not in a later
    // frame.
    glFinish();
}

void UiRenderer::BeginPass() {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so an opaque picture stays opaque: alpha 0.5 over 1 gives 0.5 +
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const glm::vec2 half = Canvas::UnitsSize() * 0.5f;
    // Uniforms belong to a program, so each one needs the current canvas size.
    for (const auto& p : programs_) {
        glUseProgram(p.program.Id());
        glUniform2f(p.half, half.x, half.y);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_.Id());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture_.Id());
    // Leaves unit 0 active, so later texture binds do not replace the glyph texture on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_.Id());
    // The vertex array does not restore this binding, and the glBufferData calls in Draw and
    // WarmUp write to whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.Id());
}

}  // namespace vt::client
