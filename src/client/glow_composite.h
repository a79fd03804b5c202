#pragma once
// The last step of the glow highlight: the blurred glow, scaled by
// Intensity, added onto the world's frame within the glow's region, before
// the UI is drawn over it.
#include <GLES3/gl3.h>

#include "client/gl_resources.h"
#include "client/glow_pre_pass.h"

namespace vt::client {

class GlowComposite {
public:
    // "_Intensity".
    float Intensity = 2.0f;

    GlowComposite();
    bool Ready() const { return static_cast<bool>(program_); }
    // Adds Intensity x the blurred glow onto the bound framebuffer (the
    // world's, of `size`) within `region`.
    void Draw(GLuint blurredGlow, PixelSize size, const PixelRect& region);
    // Compiles the pass's variant for the bound framebuffer, drawing nothing.
    void WarmUp(GLuint blurredGlow, PixelSize size);

private:
    void Run(GLuint blurredGlow, PixelSize size, float cover);
    GlProgram program_;
    GLint uIntensity_ = -1, uCover_ = -1;
    GlVertexArray vao_;
};

}  // namespace vt::client
