#pragma once
// The glow highlight's off-screen images. `PrePass` (the size the world is
// drawn at, with a 24-bit depth buffer of its own) holds the glowing objects
// alone, flat in their glow colour, after a depth-only pass of what stands
// around them, so that what stands in front of a glowing object hides its
// glow. `Blurred` is PrePass at half the width and height (the remainder
// dropped), blurred four times over by a two-pass separable blur.
// GlowComposite then adds Blurred onto the frame.
//
// Every step works only inside the glow's region: the glowing objects'
// bounds on the screen and the blur's reach around them. A software
// rasteriser pays for each pixel of each pass, and a highlight covers a small
// part of the screen.
#include <GLES3/gl3.h>

#include <glm/glm.hpp>

#include "client/gl_resources.h"
#include "client/world_target.h"
#include "platform/color.h"

namespace vt::client {

// Whether a "_GlowColor" adds light to the picture: a glow faded out to
// opaque black (or one not yet faded in) adds nothing and is not drawn.
bool GlowShows(const Color& glow);

// A rectangle of normalised device coordinates (-1..1 each way); empty until
// something is added.
struct NdcRect {
    glm::vec2 min{1.0f}, max{-1.0f};
    bool Empty() const { return min.x > max.x || min.y > max.y; }
    void Add(glm::vec2 centre, float radius) {
        min = glm::min(min, centre - radius);
        max = glm::max(max, centre + radius);
    }
    bool Meets(glm::vec2 centre, float radius) const {
        return centre.x + radius >= min.x && centre.x - radius <= max.x && centre.y + radius >= min.y && centre.y - radius <= max.y;
    }
};

// A rectangle of a target's pixels, from its bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// Blurred's size for a PrePass of `prePass`: half of it each way, the
// remainder dropped, never below one pixel.
PixelSize BlurredSize(PixelSize prePass);

// The pixels of a target of `size` that the glow of objects within `bounds`
// can reach: the bounds grown by `margin` pixels each way, on even pixels
// (so that half of it is whole pixels of Blurred), within the target and
// within Blurred's doubled size. Empty when the bounds are off the target.
PixelRect GlowRegion(const NdcRect& bounds, PixelSize size, int margin);

// A full-screen pass: one triangle strip from the vertex index, with the
// texture coordinate running 0..1 over the target. Its "uCover" at 0 puts
// every vertex at w = 0, so a warm-up draw covers no pixel.
GlProgram BuildFullScreenProgram(const char* fragmentSource, const char* what);

class GlowPrePass {
public:
    static constexpr int kBlurIterations = 4;
    // "_BlurSize": the taps stand this many of Blurred's texels apart.
    static constexpr float kBlurSpread = 1.5f;
    // How far past the glowing objects the glow can reach, in PrePass pixels:
    // a blur pass reaches two of Blurred's texels along its axis, four rounds
    // eight, which are sixteen pixels; the rest is for the filtering.
    static constexpr int kMarginPixels = 24;

    GlowPrePass();
    bool Ready() const { return !unavailable_ && static_cast<bool>(blur_) && static_cast<bool>(down_); }
    // Binds PrePass for the glow's draws, colour and depth cleared within
    // `region`, and the scissor test on it. The targets are made for `size`,
    // and made anew when it changes (a window resize). False when they
    // cannot be made; nothing is bound then.
    bool Begin(PixelSize size, const PixelRect& region);
    // PrePass down into Blurred, then the blur passes back and forth through
    // a target of Blurred's size, within the region. Leaves the scissor test
    // off.
    void Blur();
    // Compiles the pre-pass's and the blur's variants in their state, into
    // targets of that size, drawing nothing; `drawPrePass` runs the world's
    // warm-up draws while PrePass is bound.
    template <typename DrawPrePass>
    void WarmUp(PixelSize size, DrawPrePass&& drawPrePass) {
        if (!Begin(size, {0, 0, 2, 2})) return;
        drawPrePass();
        WarmUpBlur();
    }

    GLuint BlurredTexture() const { return blurred_.texture.Id(); }
    PixelSize PrePassSize() const { return prePassSize_; }
    PixelSize BlurredTargetSize() const { return blurredSize_; }
    PixelRect Region() const { return region_; }
    // How many times the targets have been made.
    int Builds() const { return builds_; }
    // Frees the targets while nothing glows; the next Begin makes them again.
    void Release();

private:
    struct Target {
        GlFramebuffer framebuffer;
        GlTexture texture;
        GlRenderbuffer depth;
    };
    static bool Make(Target& target, PixelSize size, bool depth);
    bool Build(PixelSize size);
    void Pass(const GlProgram& program, GLuint source, const Target& into);
    void WarmUpBlur();

    GlProgram down_, blur_;
    GLint uBlurSize_ = -1;
    GlVertexArray vao_;
    Target prePass_, blurred_, temporary_;
    PixelSize prePassSize_, blurredSize_;
    PixelRect region_, halfRegion_;
    int builds_ = 0;
    bool unavailable_ = false;  // the targets could not be made: no glow
};

}  // namespace vt::client
