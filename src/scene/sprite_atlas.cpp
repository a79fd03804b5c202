/*
 * Draws the game's sprites in code and gives each drawable name a square cell in one atlas. Find
 * is the way in: the first request for a name lets Draw pick a painter from the spelling of the
 * name, Allocate hands out the next free cell, and the finished pixels join drawn_ with their
 * position while version_ goes up. The painters describe shapes as signed distance functions,
 * which Painter turns into smooth-edged pixels, later shapes covering earlier ones. Names that
 * cannot be drawn or no longer fit share one fallback panel and differ by tint. The constructor
 * has to place the white cell and the fallback first, because Find and RedrawAll build on both.
 */
#include "scene/sprite_atlas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include <glm/glm.hpp>

#include "platform/log.h"

namespace vt {
namespace {

using glm::vec2;
constexpr float kPi = 3.14159265f;

// Splits 0xRRGGBB into channels from 0 to 1; alpha comes separately and is opaque by default.
// 0xFF8C42 gives 255/255 = 1.0, 140/255 = 0.549 and 66/255 = 0.259.
Color Hex(std::uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// Signed distances in pixels: negative inside.
float RoundBox(vec2 p, vec2 c, vec2 half, float r) {
    // half is the full half-size with the rounding included, so a larger r rounds the corners
    // without growing the box. When r equals the shorter half-size the ends become half circles,
    // which is how the pills below are made.
    const vec2 q = glm::abs(p - c) - half + vec2(r);
    // The first term measures points beyond a side or corner, the second points within the inner
    // box, where the first is zero.
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }
// An approximation that is exact along the shorter axis and too small along the longer one, so
// edges there are a little softer. With radii 44 and 32, a point one pixel past the long end gives
// (45/44 - 1) * 32 = 0.73 instead of 1. Both radii must be above zero because of the division.
float Ellipse(vec2 p, vec2 c, vec2 r) {
    const vec2 q = (p - c) / r;
    return (glm::length(q) - 1.0f) * std::min(r.x, r.y);
}
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    // h is the position of the nearest point along a to b; the clamp stops it at the ends, which
    // makes them round caps of radius r. The two ends must differ, or the division is by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// Accepts the corners in either winding order. Each edge gives a signed distance to its line, and
// the smallest of the three decides, negated so that inside is negative like the other shapes.
// Past a corner this measures to the edge lines and not to the corner, so corners stay sharp.
float Triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    auto edge = [&](vec2 e0, vec2 e1) {
        const vec2 e = e1 - e0, w = p - e0;
        return (e.x * w.y - e.y * w.x) / glm::length(e);
    };
    float d0 = edge(a, b), d1 = edge(b, c), d2 = edge(c, a);
    // Inside the triangle all three distances share a sign that depends on the winding, so a
    // negative sum means they must be flipped. Outside it the signs are mixed, and the result
    // stays positive with or without the flip.
    if (d0 + d1 + d2 < 0) { d0 = -d0; d1 = -d1; d2 = -d2; }
    return -std::min({d0, d1, d2});
}

// Paints into one cell with "over" blending; shapes are in cell pixels.
class Painter {
public:
    // Both arguments are kept by reference, so the image and the frame must outlive the painter.
    // Draw names its frame inCell for this reason and does not pass a temporary.
    Painter(RgbaImage& img, const SpriteFrame& f) : img_(img), f_(f) {}
    void Fill(const std::function<float(vec2)>& sdf, const Color& c) {
        for (int y = 0; y < f_.h; ++y)
            for (int x = 0; x < f_.w; ++x) {
                // Samples the distance at the pixel's centre and turns it into coverage, giving an
                // edge one pixel wide: 0.5 inside or deeper is full, exactly on the outline is
                // half, 0.5 outside is nothing. Adding or subtracting a constant in the sdf
                // therefore shrinks or grows a shape by that many pixels.
                const float cover = std::clamp(0.5f - sdf({x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
                if (cover > 0.0f) Blend(x, y, c, cover);
            }
    }
    // A vertical gradient inside a shape.
    void Gradient(const std::function<float(vec2)>& sdf, const Color& top, const Color& bottom) {
        for (int y = 0; y < f_.h; ++y) {
            // t runs over the height of the whole cell and not of the shape, so a face set in from
            // the cell's edges starts and ends slightly short of the two given colours. The max
            // avoids dividing by zero in a cell one pixel high.
            const float t = static_cast<float>(y) / std::max(1, f_.h - 1);
            const Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                          top.a + (bottom.a - top.a) * t};
            for (int x = 0; x < f_.w; ++x) {
                const float cover = std::clamp(0.5f - sdf({x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
                if (cover > 0.0f) Blend(x, y, c, cover);
            }
        }
    }
    float W() const { return static_cast<float>(f_.w); }
    float H() const { return static_cast<float>(f_.h); }

private:
    // Source-over blending on straight alpha, meaning the stored colour is not multiplied by its
    // alpha. Opacity can only grow here, so a painter cannot cut a hole into what it has already
    // drawn; it has to paint over it or leave the hole out of the shape.
    void Blend(int x, int y, const Color& c, float cover) {
        std::uint8_t* p = img_.At(f_.x + x, f_.y + y);
        const float a = c.a * cover;
        const float da = p[3] / 255.0f;
        const float oa = a + da * (1.0f - a);
        auto mix = [&](std::uint8_t d, float s) {
            // Guards the division below when neither the new paint nor the pixel has any opacity.
            if (oa <= 0.0f) return std::uint8_t{0};
            // Dividing by the resulting alpha keeps edge colours pure. Opaque red at half coverage
            // on an empty pixel gives oa = 0.5 and v = (1 * 0.5 + 0) / 0.5 = 1, so the pixel is
            // full red with alpha 128 and not a dark red.
            const float v = (s * a + d / 255.0f * da * (1.0f - a)) / oa;
            return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        p[0] = mix(p[0], c.r);
        p[1] = mix(p[1], c.g);
        p[2] = mix(p[2], c.b);
        p[3] = static_cast<std::uint8_t>(std::clamp(oa, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    RgbaImage& img_;
    const SpriteFrame& f_;
};

// Scales towards black: k is the share of brightness kept, so 1 changes nothing. Lighter works the
// other way round, with k as the share of the way to white, so 0 changes nothing.
Color Darker(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Lighter(const Color& c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }

// A glossy casual-game button: dark rim, bright face, shine on top.
void Button(Painter& p, const Color& base) {
    const vec2 c(p.W() / 2, p.H() / 2), half(p.W() / 2 - 4, p.H() / 2 - 4);
    // The rim sits lower than the face: its bottom edge is at c.y + half.y + 2 and the face's at
    // c.y + half.y - 8, which leaves a 10-pixel lip below but only 2 pixels at each side. That
    // difference gives the button its raised look.
    p.Fill([&](vec2 q) { return RoundBox(q, c + vec2(0, 4), half - vec2(0, 2), 30); }, Darker(base, 0.6f));
    p.Gradient([&](vec2 q) { return RoundBox(q, c - vec2(0, 2), half - vec2(2, 6), 28); }, Lighter(base, 0.25f), base);
    p.Fill([&](vec2 q) { return RoundBox(q, c - vec2(0, half.y * 0.45f), vec2(half.x - 18, half.y * 0.28f), 16); },
           Color{1, 1, 1, 0.35f});
}

// The rim is a full box that the fill then covers up to 8 pixels from its edge. With the 3-pixel
// margin and radius 34 the rounding ends 37 pixels from the cell's edge, so it fits inside the
// nine-slice borders of 40 and more that Draw sets for panels.
void Panel(Painter& p, const Color& fill, const Color& rim) {
    const vec2 c(p.W() / 2, p.H() / 2), half(p.W() / 2 - 3, p.H() / 2 - 3);
    p.Fill([&](vec2 q) { return RoundBox(q, c, half, 34); }, rim);
    p.Fill([&](vec2 q) { return RoundBox(q, c, half - vec2(8), 28); }, fill);
}

// A pop-up's board: a dark rim and a face that lightens towards the top, so
// white labels with their drop shadow read well on it.
void PopupBoard(Painter& p) {
    const vec2 c(p.W() / 2, p.H() / 2), half(p.W() / 2 - 3, p.H() / 2 - 3);
    p.Fill([&](vec2 q) { return RoundBox(q, c, half, 34); }, Hex(0xB8621F));
    p.Gradient([&](vec2 q) { return RoundBox(q, c, half - vec2(8), 28); }, Hex(0xF7B955), Hex(0xEE9632));
}

void Gear(Painter& p, const Color& c) {
    const vec2 m(p.W() / 2, p.H() / 2);
    // Eight teeth 45 degrees apart, each a spoke from the centre reaching 38 + 9 = 47 pixels. The
    // hub painted afterwards hides their inner parts.
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        const vec2 d(std::cos(a), std::sin(a));
        p.Fill([&](vec2 q) { return Segment(q, m, m + d * 38.0f, 9); }, c);
    }
    p.Fill([&](vec2 q) { return Circle(q, m, 30); }, c);
    // The hole is a painted grey-blue disc, since blending cannot make pixels transparent again.
    p.Fill([&](vec2 q) { return Circle(q, m, 12); }, Hex(0x607D8B));
}

void CropIcon(Painter& p, int crop) {
    const vec2 m(p.W() / 2, p.H() / 2 + 6);
    auto fill = [&](auto sdf, std::uint32_t c) { p.Fill(sdf, Hex(c)); };
    // A soft shadow grounds every icon.
    p.Fill([&](vec2 q) { return Ellipse(q, vec2(m.x, 112), vec2(34, 8)); }, Color{0, 0, 0, 0.18f});
    // Shapes within a case are listed from back to front. A number outside 1 to 10 would leave
    // just the shadow, but Draw lets no such number through.
    switch (crop) {
        case 1:  // potato
            fill([&](vec2 q) { return Ellipse(q, m, vec2(44, 32)); }, 0xC8A165);
            for (vec2 d : {vec2(-15, -8), vec2(12, 6), vec2(20, -12)}) fill([&](vec2 q) { return Circle(q, m + d, 3.5f); }, 0x8D6E3F);
            break;
        case 2:  // tomato
            fill([&](vec2 q) { return Ellipse(q, m + vec2(0, 6), vec2(42, 36)); }, 0xE8352B);
            for (int i = 0; i < 5; ++i) {
                // Starts at -90 degrees, which is straight up because y grows downwards, and goes
                // round in steps of 72 degrees for the five leaves.
                const float a = -kPi / 2 + i * 2 * kPi / 5;
                fill([&](vec2 q) { return Segment(q, m + vec2(0, -26), m + vec2(0, -26) + vec2(std::cos(a), std::sin(a)) * 16.0f, 4); }, 0x2E8B3A);
            }
            fill([&](vec2 q) { return Circle(q, m + vec2(-14, -4), 6); }, 0xFF8A80);
            break;
        case 3:  // salad
            fill([&](vec2 q) { return Circle(q, m, 42); }, 0x6CBF3A);
            fill([&](vec2 q) { return Circle(q, m + vec2(0, -6), 30); }, 0x9CDB4A);
            fill([&](vec2 q) { return Circle(q, m + vec2(0, -10), 16); }, 0xD6F5A0);
            break;
        case 4:  // carrot
            fill([&](vec2 q) { return Triangle(q, m + vec2(-20, -22), m + vec2(20, -22), m + vec2(6, 44)); }, 0xF7841E);
            for (int i = -1; i <= 1; ++i) fill([&](vec2 q) { return Segment(q, m + vec2(0, -24), m + vec2(i * 16, -50), 5); }, 0x58C040);
            break;
        case 5:  // avocado
            // The min of two distances is the union of the shapes. Drawing skin and flesh each as
            // one union gives them one pear-shaped outline, with the flesh inset by 7 pixels all
            // round the lower circle.
            fill([&](vec2 q) { return std::min(Circle(q, m + vec2(0, 14), 32), Circle(q, m + vec2(0, -16), 22)); }, 0x3F6B2A);
            fill([&](vec2 q) { return std::min(Circle(q, m + vec2(0, 14), 25), Circle(q, m + vec2(0, -14), 15)); }, 0xCFE39A);
            fill([&](vec2 q) { return Circle(q, m + vec2(0, 16), 13); }, 0x8B5A2B);
            break;
        case 6:  // purple onion
            fill([&](vec2 q) { return std::min(Circle(q, m + vec2(0, 8), 36), Triangle(q, m + vec2(-16, -18), m + vec2(16, -18), m + vec2(0, -44))); }, 0x8E3FA8);
            fill([&](vec2 q) { return Segment(q, m + vec2(0, -40), m + vec2(0, -54), 4); }, 0x66BB6A);
            fill([&](vec2 q) { return Segment(q, m + vec2(-12, 0), m + vec2(-12, 26), 3); }, 0xB070C8);
            break;
        case 7:  // burdock
            fill([&](vec2 q) { return Segment(q, m + vec2(-38, 38), m + vec2(34, -34), 9); }, 0x8A6642);
            fill([&](vec2 q) { return Ellipse(q, m + vec2(34, -40), vec2(18, 10)); }, 0x5E9E3C);
            break;
        case 8:  // lotus root
            fill([&](vec2 q) { return Circle(q, m, 40); }, 0xF0DCC0);
            fill([&](vec2 q) { return Circle(q, m, 8); }, 0x8C6E4E);
            for (int i = 0; i < 6; ++i) {
                const float a = i * kPi / 3;
                // Hole centres lie 24 pixels out with radius 7, so they end at 31, well within the
                // disc of 40.
                fill([&](vec2 q) { return Circle(q, m + vec2(std::cos(a), std::sin(a)) * 24.0f, 7); }, 0x8C6E4E);
            }
            break;
        case 9:  // pumpkin
            // The lobes go from left to right, each overlapping the one before; the middle one has
            // the lighter colour.
            for (int i = -1; i <= 1; ++i) fill([&](vec2 q) { return Ellipse(q, m + vec2(i * 20, 6), vec2(26, 34)); }, i == 0 ? 0xF39C12 : 0xE08A0A);
            fill([&](vec2 q) { return Segment(q, m + vec2(0, -26), m + vec2(6, -42), 5); }, 0x5D4020);
            break;
        case 10:  // mushroom
            fill([&](vec2 q) { return RoundBox(q, m + vec2(0, 22), vec2(12, 22), 6); }, 0xEFE3CF);
            // The max of two distances keeps just what lies in both shapes: here the ellipse above
            // the line m.y + 6, which gives the cap its flat underside. It comes after the stem so
            // that it covers the stem's top.
            fill([&](vec2 q) { return std::max(Ellipse(q, m + vec2(0, 2), vec2(46, 34)), q.y - (m.y + 6)); }, 0x8B5A2B);
            fill([&](vec2 q) { return Circle(q, m + vec2(-16, -14), 6); }, 0xF5EBDC);
            break;
        default: break;
    }
}

// The gift offers' badges: a shield for the guard, a lightning bolt for the
// speed-up.
void OfferIcon(Painter& p, bool security) {
    const vec2 m(p.W() / 2, p.H() / 2);
    p.Fill([&](vec2 q) { return Circle(q, m, 54); }, Hex(security ? 0x1F3A93 : 0xD9822B));
    p.Fill([&](vec2 q) { return Circle(q, m, 46); }, Hex(security ? 0x3D6FD9 : 0xFFB84D));
    const Color white = Hex(0xFFFFFF);
    if (security) {
        p.Fill([&](vec2 q) {
            // The triangle starts 2 pixels above the bottom of the box, so the two overlap.
            // Joining them inside one Fill also avoids a faint seam, which two separately blended
            // soft edges could leave.
            return std::min(RoundBox(q, m + vec2(0, -12), vec2(24, 16), 4), Triangle(q, m + vec2(-24, 2), m + vec2(24, 2), m + vec2(0, 34)));
        }, white);
        p.Fill([&](vec2 q) { return RoundBox(q, m + vec2(0, -2), vec2(4, 20), 2); }, Hex(0x1F3A93));
    } else {
        p.Fill([&](vec2 q) {
            return std::min({Segment(q, m + vec2(12, -34), m + vec2(-10, 2), 7), Segment(q, m + vec2(-10, 2), m + vec2(10, 2), 7),
                             Segment(q, m + vec2(10, 2), m + vec2(-12, 36), 7)});
        }, white);
    }
}

void CoinIcon(Painter& p) {
    const vec2 m(p.W() / 2, p.H() / 2);
    p.Fill([&](vec2 q) { return Circle(q, m + vec2(0, 4), 50); }, Hex(0xC8961A));
    p.Fill([&](vec2 q) { return Circle(q, m, 50); }, Hex(0xF4C430));
    p.Fill([&](vec2 q) { return Circle(q, m, 38); }, Hex(0xFFD95A));
    p.Fill([&](vec2 q) { return RoundBox(q, m, vec2(8, 24), 4); }, Hex(0xD4A017));
    p.Fill([&](vec2 q) { return Ellipse(q, m + vec2(-18, -22), vec2(10, 6)); }, Color{1, 1, 1, 0.6f});
}

// A coin turning about its upright axis, one eighth of a half turn a frame
// (frame 0 faces the viewer): its face narrows to the rim and widens again.
void CoinTurning(Painter& p, int frame) {
    const vec2 m(p.W() / 2, p.H() / 2);
    // The half width follows the cosine of the angle: 50, 46.2, 35.4 and 19.1 for frames 0 to 3.
    // Frame 4 is edge-on, where the cosine is practically zero, so the floor of 6 keeps a visible
    // rim and keeps Ellipse from dividing by almost nothing. Frames 5 to 7 mirror 3 to 1.
    const float width = std::max(6.0f, 50.0f * std::abs(std::cos(static_cast<float>(frame) * 3.14159265f / 8.0f)));
    p.Fill([&](vec2 q) { return Ellipse(q, m + vec2(0, 4), vec2(width, 50)); }, Hex(0xC8961A));
    p.Fill([&](vec2 q) { return Ellipse(q, m, vec2(width, 50)); }, Hex(0xF4C430));
    // Details drop out as the coin narrows: frames 3 and 5, at 19.1, keep the inner face but lose
    // the mark, and frame 4, at 6, shows neither.
    if (width > 14.0f) p.Fill([&](vec2 q) { return Ellipse(q, m, vec2(width * 0.76f, 38)); }, Hex(0xFFD95A));
    if (width > 24.0f) p.Fill([&](vec2 q) { return RoundBox(q, m, vec2(8 * width / 50.0f, 24), 3); }, Hex(0xD4A017));
}

// A ring of eight dots with a bright head that moves on one dot a frame and
// a fading tail behind it.
void LoadingSpinner(Painter& p, int frame) {
    const vec2 m(p.W() / 2, p.H() / 2);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
        // How many steps ago the head was on dot i; adding 8 keeps the remainder from going
        // negative for frames 0 to 7. At frame 2, dot 2 gives 0 and is the head, dot 1 gives 1,
        // and dot 3 gives 7 as the oldest.
        const int behind = (frame - i + 8) % 8;
        // One step behind is 0.70, two 0.55, three 0.40; from four on the formula gives 0.25 or
        // less, so the floor holds the rest of the ring at a steady faint level.
        const float alpha = behind == 0 ? 1.0f : std::max(0.25f, 0.85f - 0.15f * static_cast<float>(behind));
        // Sine for x and minus cosine for y put dot 0 at the top and number the dots clockwise.
        p.Fill([&](vec2 q) { return Circle(q, m + 40.0f * vec2(std::sin(a), -std::cos(a)), behind == 0 ? 11.0f : 9.0f); },
               Hex(0xFFFFFF, alpha));
    }
}

void Switch(Painter& p, bool on) {
    const vec2 m(p.W() / 2, p.H() / 2);
    const Color base = on ? Hex(0x4CD964) : Hex(0xB0B7BF);
    p.Fill([&](vec2 q) { return RoundBox(q, m + vec2(0, 3), vec2(58, 32), 32); }, Darker(base, 0.7f));
    p.Fill([&](vec2 q) { return RoundBox(q, m, vec2(56, 30), 30); }, base);
    // The knob's centre moves 26 pixels to either side. With radius 25 it ends at 51 of the
    // track's 56, the same 5-pixel gap that it has above and below.
    const vec2 knob = m + vec2(on ? 26.0f : -26.0f, 0);
    p.Fill([&](vec2 q) { return Circle(q, knob + vec2(0, 3), 25); }, Color{0, 0, 0, 0.25f});
    p.Fill([&](vec2 q) { return Circle(q, knob, 25); }, Hex(0xFFFFFF));
}

void Ring(Painter& p) {
    const vec2 m(p.W() / 2, p.H() / 2);
    // The absolute value turns a disc into its outline, and subtracting 10 thickens that to both
    // sides, so the band runs from radius 40 to 60 and the middle stays transparent.
    p.Fill([&](vec2 q) { return std::abs(Circle(q, m, 50)) - 10; }, Hex(0xFFFFFF));
}

void Gauge(Painter& p) {
    const vec2 m(p.W() / 2, p.H() / 2);
    p.Fill([&](vec2 q) { return RoundBox(q, m, vec2(60, 20), 20); }, Hex(0xFFFFFF));
}

void Cross(Painter& p) {
    const vec2 m(p.W() / 2, p.H() / 2);
    p.Fill([&](vec2 q) { return std::min(Segment(q, m - vec2(22), m + vec2(22), 8), Segment(q, m + vec2(-22, 22), m + vec2(22, -22), 8)); },
           Hex(0xFFFFFF));
}

// The farmer's control button shows the job it starts, in white on the
// button's colour like the settings gear.
void SeedBagIcon(Painter& p, const Color& button) {
    const vec2 m(p.W() / 2, p.H() / 2 + 4);
    const Color white = Hex(0xFFFFFF);
    p.Fill([&](vec2 q) { return RoundBox(q, m + vec2(0, 10), vec2(26, 28), 12); }, white);
    p.Fill([&](vec2 q) { return Triangle(q, m + vec2(-18, -16), m + vec2(18, -16), m + vec2(0, -34)); }, white);
    p.Fill([&](vec2 q) { return RoundBox(q, m + vec2(0, -16), vec2(16, 4), 2); }, Darker(button, 0.7f));
    // A sprout on the bag's front.
    p.Fill([&](vec2 q) { return Segment(q, m + vec2(0, 26), m + vec2(0, 8), 3); }, Darker(button, 0.8f));
    p.Fill([&](vec2 q) { return Ellipse(q, m + vec2(-8, 8), vec2(8, 5)); }, Darker(button, 0.8f));
    p.Fill([&](vec2 q) { return Ellipse(q, m + vec2(8, 4), vec2(8, 5)); }, Darker(button, 0.8f));
}

void WateringCanIcon(Painter& p) {
    const vec2 m(p.W() / 2 - 6, p.H() / 2 + 8);
    const Color white = Hex(0xFFFFFF);
    p.Fill([&](vec2 q) { return RoundBox(q, m, vec2(22, 18), 6); }, white);
    // The handle is a ring cut off below m.y - 12. The can's body begins at m.y - 18, so the cut
    // ends are hidden within it.
    p.Fill([&](vec2 q) { return std::max(std::abs(Circle(q, m + vec2(-6, -16), 16)) - 4, q.y - (m.y - 12)); }, white);
    p.Fill([&](vec2 q) { return Segment(q, m + vec2(14, 0), m + vec2(36, -20), 5); }, white);
    p.Fill([&](vec2 q) { return Circle(q, m + vec2(38, -22), 7); }, white);
    for (vec2 d : {vec2(42, -4), vec2(50, 4), vec2(40, 10)}) p.Fill([&](vec2 q) { return Circle(q, m + d, 3.5f); }, Hex(0xD6EEFF));
}

void SickleIcon(Painter& p) {
    const vec2 m(p.W() / 2 + 4, p.H() / 2);
    // A crescent blade over a wooden handle.
    p.Fill([&](vec2 q) { return std::max({Circle(q, m, 32), -Circle(q, m + vec2(-10, 10), 27), q.y - (m.y + 8)}); },
           Hex(0xFFFFFF));
    p.Fill([&](vec2 q) { return Segment(q, m + vec2(-26, 6), m + vec2(-34, 40), 6); }, Hex(0x8B5A2B));
}

// A gauge's badge: a stopwatch in the gauge's colour.
void StopwatchIcon(Painter& p, const Color& rim) {
    const vec2 m(p.W() / 2, p.H() / 2 + 6);
    p.Fill([&](vec2 q) { return RoundBox(q, m + vec2(0, -44), vec2(10, 6), 2); }, rim);
    p.Fill([&](vec2 q) { return Circle(q, m, 40); }, rim);
    p.Fill([&](vec2 q) { return Circle(q, m, 30); }, Hex(0xFFFFFF));
    p.Fill([&](vec2 q) { return Segment(q, m, m + vec2(0, -22), 4); }, Darker(rim, 0.6f));
    p.Fill([&](vec2 q) { return Segment(q, m, m + vec2(14, 8), 4); }, Darker(rim, 0.6f));
}

// The store's stock board is a top cap, a middle that stretches with the
// number of rows, and a bottom cap that follows it.
void StockFrame(Painter& p, int piece) {
    const Color rim = Hex(0xC98B4A), fill = Hex(0xFFF3D6);
    const float w = p.W(), h = p.H();
    if (piece == 1) {
        // The distance ignores q.y, so every row is alike and the piece can stretch in height
        // without distortion.
        p.Fill([&](vec2 q) { return std::abs(q.x - w / 2) - (w / 2 - 2); }, rim);
        p.Fill([&](vec2 q) { return std::abs(q.x - w / 2) - (w / 2 - 10); }, fill);
        return;
    }
    // Caps: a rounded box reaching past the cell's open edge.
    const float cy = piece == 0 ? h : 0.0f;
    p.Fill([&](vec2 q) { return RoundBox(q, vec2(w / 2, cy), vec2(w / 2 - 2, h - 4), 28); }, rim);
    p.Fill([&](vec2 q) { return RoundBox(q, vec2(w / 2, cy), vec2(w / 2 - 10, h - 12), 20); }, fill);
}

// The tutorial's pointing hand: white with a dark outline, finger up.
void PointingHand(Painter& p) {
    const vec2 m(p.W() / 2, p.H() / 2 + 4);
    // One distance function for the whole hand, used three times: moved for the shadow, grown for
    // the outline and as it is for the white. A change to a finger thus carries over to all three.
    auto hand = [&](vec2 q) {
        const float finger = RoundBox(q, m + vec2(-8, -26), vec2(9, 26), 9);
        const float palm = RoundBox(q, m + vec2(4, 20), vec2(25, 22), 14);
        const float thumb = Segment(q, m + vec2(-20, 16), m + vec2(-33, 0), 8);
        const float knuckles = std::min({Circle(q, m + vec2(8, -2), 9), Circle(q, m + vec2(21, 1), 9), Circle(q, m + vec2(31, 6), 8)});
        return std::min({finger, palm, thumb, knuckles});
    };
    // Subtracting 4 grows the silhouette by about 4 pixels, and shifting q by (3, 4) moves it
    // right and down. The shadow and the outline have to come before the white hand, which covers
    // all but their outer edge.
    p.Fill([&](vec2 q) { return hand(q - vec2(3, 4)) - 4; }, Color{0, 0, 0, 0.25f});
    p.Fill([&](vec2 q) { return hand(q) - 4; }, Hex(0x37474F));
    p.Fill(hand, Hex(0xFFFFFF));
    p.Fill([&](vec2 q) { return RoundBox(q, m + vec2(4, 48), vec2(22, 7), 4); }, Hex(0x3B7DD8));
}

// "Drag to move": a soft dark pill with a double-headed arrow, stretched
// sideways by its nine-slice border.
void DragHint(Painter& p) {
    const vec2 m(p.W() / 2, p.H() / 2);
    p.Fill([&](vec2 q) { return RoundBox(q, m, vec2(p.W() / 2 - 4, 34), 30); }, Color{0.1f, 0.1f, 0.1f, 0.45f});
    const Color white = Hex(0xFFFFFF);
    // The shaft runs between x = 30 and W - 30, just under the arrowheads' bases at 32. The heads
    // lie wholly within the 40-pixel border set in Draw, so sideways stretching lengthens the
    // shaft and leaves their shape alone.
    p.Fill([&](vec2 q) { return Segment(q, vec2(30, m.y), vec2(p.W() - 30, m.y), 5); }, white);
    p.Fill([&](vec2 q) { return Triangle(q, vec2(12, m.y), vec2(32, m.y - 16), vec2(32, m.y + 16)); }, white);
    p.Fill([&](vec2 q) { return Triangle(q, vec2(p.W() - 12, m.y), vec2(p.W() - 32, m.y - 16), vec2(p.W() - 32, m.y + 16)); },
           white);
}

// The marker at the screen's edge that points at an off-screen target: a
// bright badge with a white arrow pointing right, turned by the widget.
void EdgeMarkerBadge(Painter& p) {
    // The arrow must point right at rest, because the widget's turning starts from that direction.
    const vec2 m(p.W() / 2, p.H() / 2);
    p.Fill([&](vec2 q) { return Circle(q, m + vec2(0, 4), 54); }, Color{0, 0, 0, 0.3f});
    p.Fill([&](vec2 q) { return Circle(q, m, 54); }, Hex(0xD84315));
    p.Fill([&](vec2 q) { return Circle(q, m, 46); }, Hex(0xFFB300));
    const Color white = Hex(0xFFFFFF);
    p.Fill([&](vec2 q) { return RoundBox(q, m + vec2(-12, 0), vec2(20, 9), 3); }, white);
    p.Fill([&](vec2 q) { return Triangle(q, m + vec2(34, 0), m + vec2(4, -26), m + vec2(4, 26)); }, white);
}

void Arrow(Painter& p) {
    const vec2 m(p.W() / 2, p.H() / 2);
    // Points down: the tip is at m.y + 52, and the shaft overlaps the head by 2 pixels so that no
    // gap shows.
    p.Fill([&](vec2 q) { return std::min(RoundBox(q, m + vec2(0, -20), vec2(16, 26), 4), Triangle(q, m + vec2(-40, 4), m + vec2(40, 4), m + vec2(0, 52))); },
           Hex(0xFFD31A));
}

// The page dots under the produce case: white, dimmed by the case.
void Dot(Painter& p) {
    const vec2 m(p.W() / 2, p.H() / 2);
    // The translucent brown disc is 8 pixels wider than the white one, which leaves a soft ring
    // that sets the dot off from a light background.
    p.Fill([&](vec2 q) { return Circle(q, m, 46); }, Hex(0x5A4632, 0.55f));
    p.Fill([&](vec2 q) { return Circle(q, m, 38); }, Hex(0xFFFFFF));
}

// Recipe rows: cream while waiting, orange while cooking, green when done;
// the dressing row in its own pinks and teal.
void RecipeRow(Painter& p, int theme) {
    static const std::uint32_t fills[6] = {0xFFF4DC, 0x7BC950, 0xF59A3C, 0xE9707E, 0xFFE3E6, 0x4DB6AC};
    // Themes count from 1 and the table from 0; the clamp keeps the index in the table for any
    // number.
    const Color fill = Hex(fills[std::clamp(theme, 1, 6) - 1]);
    Panel(p, fill, Darker(fill, 0.72f));
}

// The judge's step badges: a coloured disc per step with a small mark.
void JudgeStep(Painter& p, int step) {
    static const std::uint32_t fills[6] = {0x8BD651, 0xC9CED6, 0x6FB7E8, 0xF5A030, 0x4F8FE0, 0xE9707E};
    const Color fill = Hex(fills[std::clamp(step, 1, 6) - 1]);
    const vec2 m(p.W() / 2, p.H() / 2);
    p.Fill([&](vec2 q) { return Circle(q, m, 58); }, Darker(fill, 0.65f));
    p.Fill([&](vec2 q) { return Circle(q, m, 50); }, fill);
    const Color mark = Hex(0xFFFFFF, 0.9f);
    switch (step) {
        case 1: p.Fill([&](vec2 q) { return Circle(q, m + vec2(0, 6), 22); }, mark); break;  // a picked crop
        case 2: p.Fill([&](vec2 q) { return Segment(q, m + vec2(-26, 22), m + vec2(26, -22), 7); }, mark); break;  // a blade
        case 3:  // steam
        case 5:  // a pot's bubbles
            // Steps 3 and 5 share three dots, the middle one 18 pixels higher, and are told apart
            // by the disc's colour.
            for (int i = -1; i <= 1; ++i) p.Fill([&](vec2 q) { return Circle(q, m + vec2(20.0f * i, (i == 0 ? -10.0f : 8.0f)), 9); }, mark);
            break;
        case 4: p.Fill([&](vec2 q) { return Ellipse(q, m + vec2(0, 6), vec2(30, 14)); }, mark); break;  // a pan
        default: p.Fill([&](vec2 q) { return RoundBox(q, m, vec2(12, 26), 6); }, mark); break;  // a bottle
    }
}

// The judge's faces: 1 frowning, 2 content, 3 delighted.
void JudgeFace(Painter& p, int face) {
    static const std::uint32_t fills[3] = {0x9AA3AD, 0xFFC94D, 0xFF9F1A};
    const vec2 m(p.W() / 2, p.H() / 2);
    const Color ink = Hex(0x3B2A1E);
    p.Fill([&](vec2 q) { return Circle(q, m, 58); }, Darker(Hex(fills[std::clamp(face, 1, 3) - 1]), 0.7f));
    p.Fill([&](vec2 q) { return Circle(q, m, 52); }, Hex(fills[std::clamp(face, 1, 3) - 1]));
    for (float x : {-18.0f, 18.0f}) p.Fill([&](vec2 q) { return Circle(q, m + vec2(x, -14), 7); }, ink);
    // y grows downwards, so a mouth whose ends are at 28 and whose middle is at 20 turns down at
    // the corners.
    if (face <= 1) {
        p.Fill([&](vec2 q) { return Segment(q, m + vec2(-20, 28), m + vec2(0, 20), 4); }, ink);
        p.Fill([&](vec2 q) { return Segment(q, m + vec2(0, 20), m + vec2(20, 28), 4); }, ink);
    } else if (face == 2) {
        p.Fill([&](vec2 q) { return Segment(q, m + vec2(-18, 20), m + vec2(18, 20), 4); }, ink);
    } else {
        // Keeps the part of the disc below its own centre line, a half disc with the flat side up,
        // which reads as an open smile.
        p.Fill([&](vec2 q) { return std::max(Circle(q, m + vec2(0, 12), 24), m.y + 12 - q.y); }, ink);
    }
}

// Listed buttons have fixed colours; other names fall back to a hue computed from the name, so a
// new button gets a stable colour without an entry here. The std::less<> comparator lets a
// string_view be looked up without building a std::string.
Color ButtonColor(std::string_view name) {
    static const std::map<std::string, std::uint32_t, std::less<>> colors = {
        {"btn_store", 0x3D9BE9}, {"btn_farm", 0x5CC85C}, {"btn_bar", 0xFF8C42},  {"btn_play", 0x4CC94C},
        {"btn_close", 0xE74C3C}, {"btn_get", 0xFFB300},  {"btn_help", 0x3D9BE9}, {"btn_setting", 0x90A4AE},
        {"btn_upgrade", 0x4CC94C}, {"btn_buy", 0xFFB300}, {"btn_ad", 0x9B59B6}, {"btn_disable", 0x9E9E9E},
        {"btn_max", 0x9E9E9E},     {"btn_seed", 0x8BC34A}, {"btn_water", 0x3D9BE9}, {"btn_sickle", 0xFFA726},
    };
    const auto it = colors.find(name);
    if (it != colors.end()) return Hex(it->second);
    return SpriteAtlas::HashTint(name);
}

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

}  // namespace

// Turns a name into a repeatable colour: the same name gives the same tint on each run, though two
// names may share one. The hash is 32-bit FNV-1a, whose multiplication relies on unsigned
// wrap-around.
Color SpriteAtlas::HashTint(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // The cast makes bytes above 127 hash alike whether plain char is signed or not.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Bright, friendly hues only: full saturation kept below white.
    const float hue = (h % 360) / 60.0f;
    // The second strongest channel, rising and falling along the colour wheel. For h % 360 = 90,
    // hue is 1.5 and x = 1 - |1.5 - 1| = 0.5, so case 1 gives (0.5, 1, 0).
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = 1; g = x; break;
        case 1: r = x; g = 1; break;
        case 2: g = 1; b = x; break;
        case 3: g = x; b = 1; break;
        case 4: r = x; b = 1; break;
        default: r = 1; b = x; break;
    }
    // Squeezes 0 to 1 into 0.35 to 0.95, so no channel is fully off or fully on. The example above
    // ends as (0.65, 0.95, 0.35).
    auto soft = [](float v) { return 0.35f + 0.6f * v; };
    return {soft(r), soft(g), soft(b), 1.0f};
}

namespace {

void PaintWhite(RgbaImage& cell) { std::fill(cell.pixels.begin(), cell.pixels.end(), std::uint8_t{255}); }

// The panel has no hue of its own; Find stores the colour that belongs to the name in the frame's
// tint.
void PaintFallback(RgbaImage& cell, const SpriteFrame& frame) {
    Painter painter(cell, frame);
    Panel(painter, Hex(0xFFFFFF), Hex(0xDDDDDD));
}

// Names drawn as plain white: solid quads, veils and dims.
bool IsWhite(std::string_view name) {
    return name == "white" || name == "popup_veil" || name == "popup_dim" || name == "popup_shade";
}

// Where a painter draws inside a cell of its own.
SpriteFrame CellFrame() {
    // Only the size is set. The position keeps SpriteFrame's defaults, because cells are painted
    // as separate images and the place in the atlas travels beside them in drawn_.
    SpriteFrame f;
    f.w = f.h = SpriteAtlas::kCell;
    return f;
}

}  // namespace

SpriteAtlas::SpriteAtlas() {
    // Cell 0 is plain white (solid quads, veils), cell 1 the fallback panel.
    SpriteFrame white;
    // The order of the two Allocate calls decides the cell numbers. The "white" entry must be in
    // frames_ before RedrawAll or Find runs, since both look it up and use the result unchecked.
    Allocate(white);
    white.border = 0;
    frames_.emplace("white", white);
    Allocate(fallback_);
    fallback_.border = 40;
    // Copies of this frame carry known = false, which is how RedrawAll and Picture recognise names
    // without a cell of their own.
    fallback_.known = false;
    RedrawAll();
    version_ = 1;
}

// Rebuilds the pixels of every cell in use from the names alone, replacing what was waiting in
// drawn_. Positions in frames_ do not change, so frames handed out earlier still fit.
void SpriteAtlas::RedrawAll() {
    drawn_.clear();
    const SpriteFrame& white = frames_.find("white")->second;
    drawn_.push_back({white.x, white.y, RgbaImage(kCell, kCell)});
    PaintWhite(drawn_.back().pixels);
    drawn_.push_back({fallback_.x, fallback_.y, RgbaImage(kCell, kCell)});
    PaintFallback(drawn_.back().pixels, CellFrame());
    for (const auto& [name, frame] : frames_)
        if (frame.known && !IsWhite(name)) drawn_.push_back({frame.x, frame.y, Paint(name, frame)});
}

RgbaImage SpriteAtlas::Paint(const std::string& name, const SpriteFrame& frame) const {
    RgbaImage cell(kCell, kCell);
    // Draw may write the border into the frame it is given, so it works on a copy and the stored
    // frame stays as it is.
    SpriteFrame painted = frame;
    if (!Draw(name, painted, cell)) PaintFallback(cell, CellFrame());
    return cell;
}

// Returns one sprite as an image of its own. It goes through Find first, so asking for a new name
// also registers it, with the same cell, warning and version change as any other first use. A name
// that found no room comes back as the fallback panel even if Draw could paint it.
RgbaImage SpriteAtlas::Picture(std::string_view name) {
    const SpriteFrame frame = Find(name);
    RgbaImage cell(kCell, kCell);
    if (IsWhite(name)) PaintWhite(cell);
    else if (!frame.known) PaintFallback(cell, CellFrame());
    else return Paint(std::string(name), frame);
    return cell;
}

// Hands out cells row by row and never takes one back. When the atlas is full it returns false and
// leaves the frame untouched. With 8 cells per row, for example, cell 10 would land in column 10 %
// 8 = 2 and row 10 / 8 = 1.
bool SpriteAtlas::Allocate(SpriteFrame& frame) {
    const int perRow = kSize / kCell;
    if (nextCell_ >= perRow * perRow) return false;
    frame.x = (nextCell_ % perRow) * kCell;
    frame.y = (nextCell_ / perRow) * kCell;
    frame.w = frame.h = kCell;
    ++nextCell_;
    return true;
}

const SpriteFrame& SpriteAtlas::Find(std::string_view name) {
    if (auto it = frames_.find(name); it != frames_.end()) return it->second;
    // An alias gets its own entry but shares the white cell, so it costs no space and adds nothing
    // to drawn_.
    if (IsWhite(name)) return frames_.emplace(std::string(name), frames_.find("white")->second).first->second;
    SpriteFrame frame;
    RgbaImage cell(kCell, kCell);
    // Draw is tried first and Allocate runs only if it succeeds, so an unknown name uses up no
    // cell. Draw paints into a separate image, which is simply dropped when there is no room.
    if (!Draw(name, frame, cell) || !Allocate(frame)) {
        // Once per name: the result is kept below.
        Log::Warn("no sprite named \"" + std::string(name) + "\"; drawing a tinted panel");
        // Replaces the whole frame, including a border that Draw may have set before Allocate
        // failed, so that it matches the panel's pixels.
        frame = fallback_;
        frame.tint = HashTint(name);
    } else {
        drawn_.push_back({frame.x, frame.y, std::move(cell)});
        // Only new pixels raise the version; unknown names and white aliases reuse cells that are
        // already there.
        ++version_;
    }
    // Failures are stored too, so a later request ends at the lookup above and neither tries nor
    // warns again.
    return frames_.emplace(std::string(name), frame).first->second;
}

// Chooses a painter from the name and paints the cell; of the frame it changes only the border, so
// the caller sets the position. It returns false for a name it has no picture for, leaving both
// the frame and the cell untouched. The result depends on nothing but the name, which lets
// RedrawAll repeat it.
bool SpriteAtlas::Draw(std::string_view name, SpriteFrame& frame, RgbaImage& cell) const {
    enum class Kind { None, Button, Icon, Coin, SwitchOn, SwitchOff, Frame, Ring, Gauge, Arrow, Logo, StockRow, GaugeBadge, StockFrame, Hand, DragHint, EdgeMarker, OfferIcon, Dot, RecipeRow, JudgeStep, JudgeFace, CoinTurning, Loading };
    Kind kind = Kind::None;
    int crop = 0;
    // Names that end in one digit from `lo` to `hi` after `prefix`.
    auto numbered = [&](std::string_view prefix, char lo, char hi) {
        // The length is compared first, so back() is never called on an empty name and
        // "judge_face_12" does not pass as face 1.
        return name.size() == prefix.size() + 1 && name.substr(0, prefix.size()) == prefix && name.back() >= lo && name.back() <= hi;
    };
    // The first match wins, so exact names and narrow prefixes must stay ahead of broad ones:
    // "icon_coin" before "icon_", "popup_on" before "popup_", and "gauge_item_icon_1" before the
    // test for "gauge" anywhere in the name.
    if (name.substr(0, 4) == "btn_") kind = Kind::Button;
    else if (name == "dot") kind = Kind::Dot;
    else if (numbered("Recipe_theme_", '1', '6')) kind = Kind::RecipeRow;
    else if (numbered("judge_process_", '1', '6')) kind = Kind::JudgeStep;
    else if (numbered("judge_face_", '1', '3')) kind = Kind::JudgeFace;
    else if (name == "icon_coin" || name == "coin") kind = Kind::Coin;
    else if (numbered("coin_spin_", '0', '7')) kind = Kind::CoinTurning;
    else if (numbered("loading_", '0', '7')) kind = Kind::Loading;
    else if (name.substr(0, 5) == "icon_") {
        const std::string_view digits = name.substr(5);
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), crop);
        // The whole rest of the name must be a number from 1 to 10, so "icon_11" and "icon_3x"
        // fail. Having entered this branch they skip the later tests as well: "icon_ring" is
        // unknown and not a ring.
        if (r.ec == std::errc() && r.ptr == digits.data() + digits.size() && crop >= 1 && crop <= 10) kind = Kind::Icon;
    } else if (name.substr(0, 14) == "Storage_theme_" && name.size() == 15 && name[14] >= '1' && name[14] <= '3') {
        kind = Kind::StockRow;
    } else if (name == "hand" || name == "tut_hand") {
        kind = Kind::Hand;
    } else if (name == "tut_drag") {
        kind = Kind::DragHint;
    } else if (name == "pop_icon_security" || name == "pop_icon_xspeed") {
        kind = Kind::OfferIcon;
    } else if (name == "tut_edge_marker") {
        kind = Kind::EdgeMarker;
    } else if (name == "stock_frame_top" || name == "stock_frame_mid" || name == "stock_frame_bottom") {
        kind = Kind::StockFrame;
    } else if (name == "gauge_item_icon_1" || name == "gauge_item_icon_2") {
        kind = Kind::GaugeBadge;
    } else if (name == "popup_on") kind = Kind::SwitchOn;
    else if (name == "popup_off") kind = Kind::SwitchOff;
    else if (name.substr(0, 6) == "popup_") kind = Kind::Frame;
    else if (Contains(name, "ring")) kind = Kind::Ring;
    else if (Contains(name, "gauge") || Contains(name, "bar_") || Contains(name, "fill")) kind = Kind::Gauge;
    else if (Contains(name, "arrow")) kind = Kind::Arrow;
    else if (name == "title_logo") kind = Kind::Logo;
    if (kind == Kind::None) return false;
    const SpriteFrame inCell = CellFrame();
    Painter p(cell, inCell);
    switch (kind) {
        case Kind::Button: {
            Button(p, ButtonColor(name));
            if (name == "btn_close") Cross(p);
            if (name == "btn_setting") Gear(p, Hex(0xFFFFFF));
            if (name == "btn_seed") SeedBagIcon(p, ButtonColor(name));
            if (name == "btn_water") WateringCanIcon(p);
            if (name == "btn_sickle") SickleIcon(p);
            // Icon buttons keep their picture; plain ones stretch by nine-slice.
            const bool picture = name == "btn_close" || name == "btn_setting" || name == "btn_seed" || name == "btn_water" ||
                                 name == "btn_sickle";
            // A border of 40 covers the button's 4-pixel margin and its corner radius of 30, so
            // stretching leaves the corners alone.
            frame.border = picture ? 0 : 40;
            break;
        }
        case Kind::Icon: CropIcon(p, crop); break;
        case Kind::Coin: CoinIcon(p); break;
        case Kind::CoinTurning: CoinTurning(p, name.back() - '0'); break;
        case Kind::Loading: LoadingSpinner(p, name.back() - '0'); break;
        case Kind::OfferIcon: OfferIcon(p, name == "pop_icon_security"); break;
        case Kind::SwitchOn: Switch(p, true); break;
        case Kind::SwitchOff: Switch(p, false); break;
        case Kind::Frame:
            // Warm boards under white text; rows are a shade deeper than the frame.
            if (name == "popup_row") Panel(p, Hex(0xE58A2C), Hex(0xB8621F));
            else PopupBoard(p);
            frame.border = 44;
            break;
        case Kind::StockRow: {
            // Stock rows: green when plenty, amber in between, red when low.
            static const std::uint32_t fills[3] = {0x8BD651, 0xFFC94D, 0xFF7060};
            // The name test above admits only '1' to '3', which keeps the index between 0 and 2.
            const Color fill = Hex(fills[name[14] - '1']);
            Panel(p, fill, Darker(fill, 0.7f));
            frame.border = 40;
            break;
        }
        case Kind::StockFrame: StockFrame(p, name == "stock_frame_top" ? 0 : name == "stock_frame_mid" ? 1 : 2); break;
        case Kind::Hand: PointingHand(p); break;
        case Kind::EdgeMarker: EdgeMarkerBadge(p); break;
        case Kind::DragHint:
            DragHint(p);
            frame.border = 40;
            break;
        case Kind::GaugeBadge: StopwatchIcon(p, Hex(name.back() == '1' ? 0xFFA21F : 0xF95448)); break;
        case Kind::Ring: Ring(p); break;
        case Kind::Gauge:
            Gauge(p);
            frame.border = 24;
            break;
        case Kind::Arrow: Arrow(p); break;
        case Kind::Dot: Dot(p); break;
        case Kind::RecipeRow:
            RecipeRow(p, name.back() - '0');
            frame.border = 40;
            break;
        case Kind::JudgeStep: JudgeStep(p, name.back() - '0'); break;
        case Kind::JudgeFace: JudgeFace(p, name.back() - '0'); break;
        case Kind::Logo:
            // Only an orange button plate; no lettering is painted here.
            Button(p, Hex(0xFF9F1A));
            frame.border = 40;
            break;
        default: break;
    }
    return true;
}

}  // namespace vt
