#include "client/glow_pre_pass.h"

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace vt::client {
namespace {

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

// Five taps along "_BlurSize" (x for the first pass, y for the second), binomial
// weights: four rounds of both passes spread a glowing edge over about
// two dozen of the window's pixels.
constexpr const char* kBlurFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 _BlurSize;
out vec4 fragColor;
void main() {
    vec4 c = texture(uSource, vUv) * 0.375;
    c += (texture(uSource, vUv - _BlurSize) + texture(uSource, vUv + _BlurSize)) * 0.25;
    c += (texture(uSource, vUv - 2.0 * _BlurSize) + texture(uSource, vUv + 2.0 * _BlurSize)) * 0.0625;
    fragColor = c;
}
)";

}  // namespace

bool GlowShows(const Color& glow) { return glow.a > 0.0f && std::max({glow.r, glow.g, glow.b}) > 0.0f; }

PixelSize BlurredSize(PixelSize prePass) { return {std::max(1, prePass.width / 2), std::max(1, prePass.height / 2)}; }

GlProgram BuildFullScreenProgram(const char* fragmentSource, const char* what) {
    std::string error;
    GlProgram program = BuildProgram(kFullScreenVs, fragmentSource, error);
    if (!program) {
        Log::Error(std::string(what) + " shader: " + error);
        return program;
    }
    glUseProgram(program.Id());
    glUniform1f(glGetUniformLocation(program.Id(), "uCover"), 1.0f);
    for (const char* sampler : {"uSource", "uWorld"})
        if (const GLint at = glGetUniformLocation(program.Id(), sampler); at >= 0) glUniform1i(at, 0);
    if (const GLint at = glGetUniformLocation(program.Id(), "uGlow"); at >= 0) glUniform1i(at, 1);
    return program;
}

GlowPrePass::GlowPrePass() {
    down_ = BuildFullScreenProgram(kDownFs, "glow down-sampling");
    blur_ = BuildFullScreenProgram(kBlurFs, "glow blur");
    if (blur_) uBlurSize_ = glGetUniformLocation(blur_.Id(), "_BlurSize");
    vao_ = MakeVertexArray();
}

bool GlowPrePass::Make(Target& target, PixelSize size, GLuint depth) {
    target.framebuffer = MakeFramebuffer();
    target.texture = MakeColorTexture(size.width, size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture.Id(), 0);
    if (depth != 0) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void GlowPrePass::Release() {
    prePass_ = {};
    blurred_ = {};
    temporary_ = {};
    prePassSize_ = blurredSize_ = {};
    worldGeneration_ = -1;
}

bool GlowPrePass::Build(const WorldTarget& world) {
    if (world.Generation() == worldGeneration_ && prePass_.framebuffer) return true;
    Release();
    if (!Ready() || world.DepthBuffer() == 0) return false;
    const PixelSize size = world.Size();
    const PixelSize half = BlurredSize(size);
    if (!Make(prePass_, size, world.DepthBuffer()) || !Make(blurred_, half, 0) || !Make(temporary_, half, 0)) {
        Log::Warn("the glow's targets are not available; nothing glows");
        Release();
        unavailable_ = true;
        return false;
    }
    prePassSize_ = size;
    blurredSize_ = half;
    worldGeneration_ = world.Generation();
    ++builds_;
    return true;
}

bool GlowPrePass::Begin(const WorldTarget& world) {
    if (!Build(world)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, prePass_.framebuffer.Id());
    glViewport(0, 0, prePassSize_.width, prePassSize_.height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void GlowPrePass::Pass(const GlProgram& program, GLuint source, const Target& into, PixelSize size) {
    glBindFramebuffer(GL_FRAMEBUFFER, into.framebuffer.Id());
    glViewport(0, 0, size.width, size.height);
    glUseProgram(program.Id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void GlowPrePass::Blur() {
    if (!prePass_.framebuffer) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_.Id());
    // Every pixel of Blurred is written, so the copy needs no clear first.
    Pass(down_, prePass_.texture.Id(), blurred_, blurredSize_);
    const float texelX = 1.0f / static_cast<float>(blurredSize_.width);
    const float texelY = 1.0f / static_cast<float>(blurredSize_.height);
    for (int i = 0; i < kBlurIterations; ++i) {
        glUseProgram(blur_.Id());
        glUniform2f(uBlurSize_, kBlurSpread * texelX, 0.0f);
        Pass(blur_, blurred_.texture.Id(), temporary_, blurredSize_);
        glUniform2f(uBlurSize_, 0.0f, kBlurSpread * texelY);
        Pass(blur_, temporary_.texture.Id(), blurred_, blurredSize_);
    }
    glBindVertexArray(0);
}

void GlowPrePass::WarmUp(const WorldTarget& world) {
    if (!Build(world)) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_.Id());
    for (const GlProgram* p : {&down_, &blur_}) {
        glUseProgram(p->Id());
        glUniform1f(glGetUniformLocation(p->Id(), "uCover"), 0.0f);
        Pass(*p, prePass_.texture.Id(), blurred_, blurredSize_);
        glUniform1f(glGetUniformLocation(p->Id(), "uCover"), 1.0f);
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace vt::client
