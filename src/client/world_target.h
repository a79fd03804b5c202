#pragma once
// Where the 3D pass draws. A software rasteriser pays for every pixel it
// fills, so on a big screen the world is drawn into an offscreen target no
// larger than a pixel budget and scaled up to the window; the UI is then
// drawn over it at the window's full resolution, so texts stay crisp. Within
// the budget the world draws straight into the window, exactly as before.
#include <GLES3/gl3.h>

#include "client/gl_resources.h"

namespace vt::client {

// Window pixels the world is drawn at, at most; 0 draws it at full size.
// On llvmpipe the scaling pass (a textured quad over the whole window) costs
// about what it saves at 1080 x 2340, where the ground is painted by the clear,
// so the default keeps the full size; --world-pixels sets a budget (540 x 960
// = 518400 keeps a 540 x 960 window exactly as it was).
constexpr long kDefaultWorldPixelBudget = 0;

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The size the world is drawn at for a window: the window itself when it fits
// the budget (or the budget is 0), otherwise the window scaled down uniformly
// until it does, never below one pixel a side.
PixelSize WorldTargetSize(PixelSize window, long pixelBudget);

class WorldTarget {
public:
    // Links its scaling program at once, with the other programs of the
    // renderer, so nothing is compiled after loading has released the compiler;
    // without a budget the world never leaves the window, and a linked program
    // costs llvmpipe about a megabyte, so none is made.
    explicit WorldTarget(long pixelBudget) : budget_(pixelBudget) {
        if (budget_ > 0) BuildPresentProgram();
    }
    // Binds what the world pass draws into for this window size and returns
    // its size; rebuilds the offscreen target when the size changes.
    PixelSize Begin(PixelSize window);
    // Puts the world on the window (scaling it up when it was drawn smaller)
    // and leaves the window's framebuffer bound for the UI pass. A post-process
    // pass over the world belongs between Begin's drawing and this.
    void Present();
    // The world's colour, when it was drawn offscreen (0 otherwise).
    GLuint ColorTexture() const { return offscreen_ ? color_.Id() : 0; }
    PixelSize Size() const { return size_; }

private:
    struct FramebufferDeleter {
        void operator()(GLuint id) const { glDeleteFramebuffers(1, &id); }
    };
    struct RenderbufferDeleter {
        void operator()(GLuint id) const { glDeleteRenderbuffers(1, &id); }
    };
    void Build(PixelSize size);
    bool BuildPresentProgram();

    long budget_;
    PixelSize window_, size_;
    bool offscreen_ = false;
    GlHandle<FramebufferDeleter> framebuffer_;
    GlTexture color_;
    GlHandle<RenderbufferDeleter> depth_;
    // Scales the world up: one texture fetch a pixel, no blending, no depth.
    GlProgram present_;
    GlVertexArray presentVao_;
};

}  // namespace vt::client
