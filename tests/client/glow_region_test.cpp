// Where the glow pass works: the glowing objects' bounds on the screen grown
// by the blur's reach, on whole pairs of pixels, within the target.
#if VT_HAVE_CLIENT
#include <gtest/gtest.h>

#include "client/glow_pre_pass.h"

namespace vt::client {
namespace {

// Checks three small rules of the glow pass: which pixels it covers, how large its blurred copy
// is, and which colours count as glowing. A table of bounds in -1..1 screen coordinates goes
// through GlowRegion with a margin of 24 pixels, and each result must match a rectangle worked out
// by hand.
NdcRect Bounds(glm::vec2 min, glm::vec2 max) {
    NdcRect r;
    r.min = min;
    r.max = max;
    return r;
}

TEST(GlowRegion, GrowsTheBoundsByTheMarginOnEvenPixelsWithinTheTarget) {
    struct Case {
        const char* what;
        NdcRect bounds;
        PixelSize size;
        PixelRect region;
    };
    // For the bottom left case, x -0.9 is pixel 27; the margin makes it 51, and rounding outwards
    // to a pair gives 52. At width 541 the right edge is cut back to 540, so 488 + 52 ends on a
    // whole pair.
    const Case cases[] = {
        // x 0..0.2 is pixels 270..324 of 540, y 0..0.1 is 480..528 of 960.
        {"in the middle", Bounds({0.0f, 0.0f}, {0.2f, 0.1f}), {540, 960}, {246, 456, 102, 96}},
        {"against the bottom left", Bounds({-1.2f, -1.5f}, {-0.9f, -0.95f}), {540, 960}, {0, 0, 52, 48}},
        {"past the top right", Bounds({0.95f, 0.9f}, {1.4f, 1.3f}), {540, 960}, {502, 888, 38, 72}},
        {"odd sizes keep to whole pairs", Bounds({0.9f, 0.9f}, {1.0f, 1.0f}), {541, 961}, {488, 888, 52, 72}},
        {"wholly off the target", Bounds({1.2f, 0.0f}, {1.5f, 0.2f}), {540, 960}, {}},
        {"nothing glows", NdcRect{}, {540, 960}, {}},
    };
    for (const Case& c : cases) {
        const PixelRect r = GlowRegion(c.bounds, c.size, 24);
        EXPECT_EQ(r, c.region) << c.what << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        EXPECT_EQ(r.x % 2 + r.y % 2 + r.width % 2 + r.height % 2, 0) << c.what;
    }
}

TEST(GlowRegion, BlurredIsHalfThePrePassWithTheRemainderDropped) {
    EXPECT_EQ(BlurredSize({540, 960}), (PixelSize{270, 480}));
    EXPECT_EQ(BlurredSize({1081, 2341}), (PixelSize{540, 1170}));
    // Halving one would give zero, so a side stays at least one pixel.
    EXPECT_EQ(BlurredSize({1, 1}), (PixelSize{1, 1}));
}

TEST(GlowShows, OnlyAGlowThatAddsLight) {
    EXPECT_TRUE(GlowShows({1.0f, 0.85f, 0.3f, 1.0f}));
    EXPECT_TRUE(GlowShows({0.01f, 0.0f, 0.0f, 0.05f}));
    EXPECT_FALSE(GlowShows({0.0f, 0.0f, 0.0f, 1.0f})) << "faded out to opaque black";
    EXPECT_FALSE(GlowShows({1.0f, 1.0f, 1.0f, 0.0f})) << "transparent";
}

}  // namespace
}  // namespace vt::client
#endif
