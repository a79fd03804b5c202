#include "client/glow_composite.h"

#include "client/glow_pre_pass.h"

namespace vt::client {
namespace {

constexpr const char* kCompositeFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uWorld;
uniform sampler2D uGlow;
uniform float _Intensity;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uWorld, vUv).rgb + texture(uGlow, vUv).rgb * _Intensity, 1.0);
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

void GlowComposite::Run(GLuint worldColor, GLuint blurredGlow, float cover) {
    if (!Ready()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_.Id());
    glUniform1f(uIntensity_, Intensity);
    glUniform1f(uCover_, cover);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, blurredGlow);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, worldColor);
    glBindVertexArray(vao_.Id());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

void GlowComposite::Draw(GLuint worldColor, GLuint blurredGlow) { Run(worldColor, blurredGlow, 1.0f); }

void GlowComposite::WarmUp(GLuint worldColor, GLuint blurredGlow) { Run(worldColor, blurredGlow, 0.0f); }

}  // namespace vt::client
