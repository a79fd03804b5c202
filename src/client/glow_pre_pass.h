#pragma once
// The glow highlight's off-screen images. `PrePass` holds the glowing objects
// alone, flat in their glow colour, at the size the world is drawn at; it
// shares the world's depth buffer, so what stands in front of a glowing object
// hides its glow. `Blurred` is PrePass at half the width and height (the
// remainder dropped), blurred four times over by a two-pass separable blur.
// GlowComposite then adds Blurred onto the frame.
#include <GLES3/gl3.h>

#include "client/gl_resources.h"
#include "client/world_target.h"
#include "platform/color.h"

namespace vt::client {

// Whether a "_GlowColor" adds light to the picture: a glow faded out to
// opaque black (or one not yet faded in) adds nothing and is not drawn.
bool GlowShows(const Color& glow);

// Blurred's size for a PrePass of `prePass`: half of it each way, the
// remainder dropped, never below one pixel.
PixelSize BlurredSize(PixelSize prePass);

// A full-screen pass: one triangle strip from the vertex index, with the
// texture coordinate running 0..1 over the target. Its "uCover" at 0 puts
// every vertex at w = 0, so a warm-up draw covers no pixel.
GlProgram BuildFullScreenProgram(const char* fragmentSource, const char* what);

class GlowPrePass {
public:
    static constexpr int kBlurIterations = 4;
    // "_BlurSize": taps this many of Blurred's texels apart.
    static constexpr float kBlurSpread = 1.5f;

    GlowPrePass();
    bool Ready() const { return !unavailable_ && static_cast<bool>(blur_) && static_cast<bool>(down_); }
    // Binds PrePass for the glowing objects, cleared to transparent black,
    // with the world's depth attached. The targets follow the world's target:
    // they are made anew when its size or its depth buffer changes (a window
    // resize). False when the world was not drawn offscreen or the targets
    // cannot be made; nothing is bound then.
    bool Begin(const WorldTarget& world);
    // PrePass down into Blurred, then the blur passes back and forth through
    // a target of Blurred's size.
    void Blur();
    // Compiles the blur's variants in their state, into its own targets of
    // that world size, drawing nothing.
    void WarmUp(const WorldTarget& world);

    GLuint BlurredTexture() const { return blurred_.texture.Id(); }
    GLuint PrePassTexture() const { return prePass_.texture.Id(); }
    PixelSize PrePassSize() const { return prePassSize_; }
    PixelSize BlurredTargetSize() const { return blurredSize_; }
    // How many times the targets have been made.
    int Builds() const { return builds_; }
    // Frees the targets while nothing glows; the next Begin makes them again.
    void Release();

private:
    struct Target {
        GlFramebuffer framebuffer;
        GlTexture texture;
    };
    static bool Make(Target& target, PixelSize size, GLuint depth);
    bool Build(const WorldTarget& world);
    void Pass(const GlProgram& program, GLuint source, const Target& into, PixelSize size);

    GlProgram down_, blur_;
    GLint uBlurSize_ = -1;
    GlVertexArray vao_;
    Target prePass_, blurred_, temporary_;
    PixelSize prePassSize_, blurredSize_;
    int worldGeneration_ = -1;
    int builds_ = 0;
    bool unavailable_ = false;  // the targets could not be made: no glow
};

}  // namespace vt::client
