#pragma once
// The last step of the glow highlight: the world's colour with the blurred
// glow added on top, scaled by Intensity, put on the window in one pass
// before the UI is drawn over it.
#include <GLES3/gl3.h>

#include "client/gl_resources.h"

namespace vt::client {

class GlowComposite {
public:
    // "_Intensity".
    float Intensity = 2.0f;

    GlowComposite();
    bool Ready() const { return static_cast<bool>(program_); }
    // Draws world + Intensity x glow over the bound framebuffer's viewport.
    void Draw(GLuint worldColor, GLuint blurredGlow);
    // Compiles the pass's variant for the bound framebuffer, drawing nothing.
    void WarmUp(GLuint worldColor, GLuint blurredGlow);

private:
    void Run(GLuint worldColor, GLuint blurredGlow, float cover);
    GlProgram program_;
    GLint uIntensity_ = -1, uCover_ = -1;
    GlVertexArray vao_;
};

}  // namespace vt::client
