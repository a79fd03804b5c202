/*
 * Prepares the glow highlight: glowing shapes go into an offscreen image, which is halved and
 * blurred for a later composite. GlowRegion first limits the work to an even-aligned rectangle
 * around the shapes. Begin then makes the targets if needed and leaves the first one bound and
 * cleared for the caller to draw into, and Blur turns that into the result in blurred_. The
 * scissor that Begin switches on stays on until Blur ends, so the two belong together.
 */
#include "client/glow_pre_pass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"

namespace vt::client {
namespace {

// Vertices 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1), a strip over the whole viewport.
// uCover scales the full position, w included: 1 draws normally and 0 leaves nothing to rasterise.
constexpr const char* kFullScreenVs = R"(#version 300 es
uniform float uCover;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0) * uCover;
}
)";

// One linear fetch in the middle of every 2 x 2 block of PrePass averages it.
constexpr const char* kDownFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() {
    fragColor = texture(uSource, vUv);
}
)";

// A five-tap binomial blur along "_BlurSize" (x for the first pass, y for the
// second) in three linear fetches: each side's pair of taps is one fetch
// between them, weighted by both.
constexpr const char* kBlurFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 _BlurSize;
out vec4 fragColor;
void main() {
    vec2 side = _BlurSize * 1.2;
    fragColor = texture(uSource, vUv) * 0.375 + (texture(uSource, vUv - side) + texture(uSource, vUv + side)) * 0.3125;
}
)";

// Widens a rectangle by `by` on each side, cut off at the edges of the target.
PixelRect Grown(const PixelRect& r, int by, PixelSize within) {
    const int x0 = std::max(0, r.x - by), y0 = std::max(0, r.y - by);
    const int x1 = std::min(within.width, r.x + r.width + by), y1 = std::min(within.height, r.y + r.height + by);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Scissor(const PixelRect& r) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
}

}  // namespace

// Black glow adds nothing, so it counts as not showing even when its alpha is above zero.
bool GlowShows(const Color& glow) { return glow.a > 0.0f && std::max({glow.r, glow.g, glow.b}) > 0.0f; }

// Kept at 1 or more, since a framebuffer attachment of zero size is incomplete.
PixelSize BlurredSize(PixelSize prePass) { return {std::max(1, prePass.width / 2), std::max(1, prePass.height / 2)}; }

// Maps the -1..1 bounds to pixels, adds the margin and rounds outwards to even numbers. At a width
// of 100 and a margin of 4, x from -0.5 to 0.5 becomes 25..75, then 21..79, then 20..80.
PixelRect GlowRegion(const NdcRect& bounds, PixelSize size, int margin) {
    if (bounds.Empty() || size.width < 2 || size.height < 2) return {};
    // Whole pairs of pixels only, so the region halves into whole texels.
    const int w = size.width / 2 * 2, h = size.height / 2 * 2;
    auto toPixels = [](float ndc, int extent) { return (ndc * 0.5f + 0.5f) * static_cast<float>(extent); };
    auto even = [](float v, int extent, bool up) {
        // Clamping comes before the conversion to int, so bounds far outside the screen cannot
        // overflow it.
        const float limited = std::clamp(v, 0.0f, static_cast<float>(extent));
        // A thousandth of a pixel of rounding noise is not a pixel more.
        const int p = up ? static_cast<int>(std::ceil(limited - 1e-3f)) : static_cast<int>(std::floor(limited + 1e-3f));
        return up ? std::min(extent, (p + 1) / 2 * 2) : p / 2 * 2;
    };
    const int x0 = even(toPixels(bounds.min.x, size.width) - static_cast<float>(margin), w, false);
    const int y0 = even(toPixels(bounds.min.y, size.height) - static_cast<float>(margin), h, false);
    const int x1 = even(toPixels(bounds.max.x, size.width) + static_cast<float>(margin), w, true);
    const int y1 = even(toPixels(bounds.max.y, size.height) + static_cast<float>(margin), h, true);
    // Bounds wholly off one side clamp to the same edge at both ends and end up here as an empty
    // region.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Pairs a fragment shader with the shared full-screen vertex shader. On failure it logs under the
// name `what` and returns an empty program. On success the program is left in use.
GlProgram BuildFullScreenProgram(const char* fragmentSource, const char* what) {
    std::string error;
    GlProgram program = BuildProgram(kFullScreenVs, fragmentSource, error);
    if (!program) {
        Log::Error(std::string(what) + " shader: " + error);
        return program;
    }
    glUseProgram(program.Id());
    // Uniforms start at zero after linking, and a zero uCover would draw nothing.
    glUniform1f(glGetUniformLocation(program.Id(), "uCover"), 1.0f);
    if (const GLint at = glGetUniformLocation(program.Id(), "uSource"); at >= 0) glUniform1i(at, 0);
    return program;
}

GlowPrePass::GlowPrePass() {
    down_ = BuildFullScreenProgram(kDownFs, "glow down-sampling");
    blur_ = BuildFullScreenProgram(kBlurFs, "glow blur");
    if (blur_) uBlurSize_ = glGetUniformLocation(blur_.Id(), "_BlurSize");
    vao_ = MakeVertexArray();
}

// Replaces the target's objects and reports whether the framebuffer is complete. It leaves
// framebuffer 0 bound, so callers must bind their own before drawing.
bool GlowPrePass::Make(Target& target, PixelSize size, bool depth) {
    target.framebuffer = MakeFramebuffer();
    target.texture = MakeColorTexture(size.width, size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture.Id(), 0);
    if (depth) {
        target.depth = MakeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth.Id());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth.Id());
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void GlowPrePass::Release() {
    prePass_ = {};
    blurred_ = {};
    temporary_ = {};
    // With the sizes cleared, the next Build cannot take its early exit for an unchanged size.
    prePassSize_ = blurredSize_ = {};
}

bool GlowPrePass::Build(PixelSize size) {
    // Targets are kept from frame to frame and made anew only when the size changes.
    if (size == prePassSize_ && prePass_.framebuffer) return true;
    Release();
    if (!Ready()) return false;
    const PixelSize half = BlurredSize(size);
    // The first failure stops the chain; Release then drops whatever was already made, so no
    // partial set remains.
    if (!Make(prePass_, size, true) || !Make(blurred_, half, false) || !Make(temporary_, half, false)) {
        Log::Warn("the glow's targets are not available; nothing glows");
        Release();
        unavailable_ = true;
        return false;
    }
    prePassSize_ = size;
    blurredSize_ = half;
    ++builds_;
    return true;
}

bool GlowPrePass::Begin(PixelSize size, const PixelRect& region) {
    // The empty region is tested first, so a frame without glow allocates nothing.
    if (region.Empty() || !Build(size)) return false;
    region_ = region;
    // Exact for a region from GlowRegion, whose edges are even: x 20 and width 60 become 10 and
    // 30.
    halfRegion_ = {region.x / 2, region.y / 2, region.width / 2, region.height / 2};
    glBindFramebuffer(GL_FRAMEBUFFER, prePass_.framebuffer.Id());
    glViewport(0, 0, size.width, size.height);
    Scissor(region_);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepthf(1.0f);
    // glClear obeys the depth mask, so with writes left off by an earlier draw the old depth would
    // survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

// Draws one full-screen quad from `source` into a half-size target. The vertex array, the scissor
// and the program's other uniforms must be set beforehand; `source` must not be the texture of
// `into`, as GL leaves such feedback undefined.
void GlowPrePass::Pass(const GlProgram& program, GLuint source, const Target& into) {
    glBindFramebuffer(GL_FRAMEBUFFER, into.framebuffer.Id());
    glViewport(0, 0, blurredSize_.width, blurredSize_.height);
    glUseProgram(program.Id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Halves the first image, then blurs it back and forth between two targets. The last pass writes
// to blurred_, whose framebuffer stays bound, so the caller has to bind its own afterwards.
void GlowPrePass::Blur() {
    if (!prePass_.framebuffer) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_.Id());
    // The taps reach past the region's edge; what they find there must be
    // nothing, not an earlier frame's glow.
    Scissor(Grown(halfRegion_, 4, blurredSize_));
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Both are cleared because both serve as a source in the loop below.
    for (const Target* t : {&blurred_, &temporary_}) {
        glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer.Id());
        glClear(GL_COLOR_BUFFER_BIT);
    }
    Scissor(halfRegion_);
    Pass(down_, prePass_.texture.Id(), blurred_);
    const float texelX = 1.0f / static_cast<float>(blurredSize_.width);
    const float texelY = 1.0f / static_cast<float>(blurredSize_.height);
    // glUniform2f acts on the program in use, so blur_ must be current before the first offset is
    // set; Pass then keeps it current.
    glUseProgram(blur_.Id());
    // Each round blurs along x into temporary_ and along y back into blurred_, so the result is in
    // blurred_ whatever the number of rounds.
    for (int i = 0; i < kBlurIterations; ++i) {
        glUniform2f(uBlurSize_, kBlurSpread * texelX, 0.0f);
        Pass(blur_, blurred_.texture.Id(), temporary_);
        glUniform2f(uBlurSize_, 0.0f, kBlurSpread * texelY);
        Pass(blur_, temporary_.texture.Id(), blurred_);
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

// Issues both programs' draws with the state Blur uses but with zero cover, so the driver can do
// its first-use work before a glow is needed.
void GlowPrePass::WarmUpBlur() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(vao_.Id());
    for (const GlProgram* p : {&down_, &blur_}) {
        glUseProgram(p->Id());
        glUniform1f(glGetUniformLocation(p->Id(), "uCover"), 0.0f);
        Pass(*p, prePass_.texture.Id(), blurred_);
        // The uniform stays with the program, so without this reset later blurs would draw
        // nothing.
        glUniform1f(glGetUniformLocation(p->Id(), "uCover"), 1.0f);
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace vt::client
