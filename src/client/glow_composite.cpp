/*
 * Adds the blurred glow onto whichever framebuffer is bound. Draw and WarmUp share Run and so the
 * same GL state; they differ in the scissor and in the cover value, which scales the quad.
 */
#include "client/glow_composite.h"

namespace vt::client {
namespace {

constexpr const char* kCompositeFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform float _Intensity;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uSource, vUv).rgb * _Intensity, 0.0);
}
)";

}  // namespace

GlowComposite::GlowComposite() {
    program_ = BuildFullScreenProgram(kCompositeFs, "glow composite");
    if (program_) {
        uIntensity_ = glGetUniformLocation(program_.Id(), "_Intensity");
        uCover_ = glGetUniformLocation(program_.Id(), "uCover");
    }
    vao_ = MakeVertexArray();
}

void GlowComposite::Run(GLuint blurredGlow, PixelSize size, float cover) {
    if (!Ready()) return;
    glViewport(0, 0, size.width, size.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Added onto the frame's colour; its alpha stays as it was.
    glEnable(GL_BLEND);
    // Colour is source plus destination. For alpha the factors are zero and one, which keeps the
    // destination's value.
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    glUseProgram(program_.Id());
    glUniform1f(uIntensity_, Intensity);
    glUniform1f(uCover_, cover);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, blurredGlow);
    glBindVertexArray(vao_.Id());
    // No vertex buffer is needed: the vertex shader derives the four corners from gl_VertexID.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Puts back ordinary alpha blending, though blending itself is left off, as are depth testing
    // and culling.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlowComposite::Draw(GLuint blurredGlow, PixelSize size, const PixelRect& region) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(region.x, region.y, region.width, region.height);
    Run(blurredGlow, size, 1.0f);
    glDisable(GL_SCISSOR_TEST);
}

// A cover of 0 collapses all corners into one point, so no pixel is touched.
void GlowComposite::WarmUp(GLuint blurredGlow, PixelSize size) { Run(blurredGlow, size, 0.0f); }

}  // namespace vt::client
