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
    // renderer, so nothing is compiled after loading has released the compiler.
    explicit WorldTarget(long pixelBudget) : budget_(pixelBudget) { BuildPresentProgram(); }
    // Binds what the world pass draws into for this window size and returns
    // its size; rebuilds the offscreen target when the size changes.
    // `offscreen` asks for the offscreen target even within the budget (a
    // post-process reads the world's colour and depth); it is released again
    // once no frame asks for it.
    PixelSize Begin(PixelSize window, bool offscreen = false);
    // Puts the world on the window (scaling it up when it was drawn smaller)
    // and leaves the window's framebuffer bound for the UI pass. A post-process
    // pass over the world belongs between Begin's drawing and this.
    void Present();
    // Leaves the window bound at its full size without putting the world on
    // it, for a post-process that draws the world onto the window itself.
    void BindWindow();
    // The world's colour, when it was drawn offscreen (0 otherwise).
    GLuint ColorTexture() const { return offscreen_ ? color_.Id() : 0; }
    // The world's depth buffer, when it was drawn offscreen (0 otherwise): a
    // post-process may test against it while it draws into a target of its own.
    GLuint DepthBuffer() const { return offscreen_ ? depth_.Id() : 0; }
    // Grows each time the offscreen target is made anew.
    int Generation() const { return generation_; }
    PixelSize Size() const { return size_; }

private:
    void Build(PixelSize size);
    bool BuildPresentProgram();

    long budget_;
    PixelSize window_, size_;
    bool offscreen_ = false;
    bool forced_ = false;
    bool unavailable_ = false;  // it could not be made: the window it is
    int generation_ = 0;
    GlFramebuffer framebuffer_;
    GlTexture color_;
    GlRenderbuffer depth_;
    // Scales the world up: one texture fetch a pixel, no blending, no depth.
    GlProgram present_;
    GlVertexArray presentVao_;
};

}  // namespace vt::client
