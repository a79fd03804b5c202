#pragma once
// The sprites of the UI, drawn procedurally into one RGBA atlas. A name is
// drawn the first time it is asked for (buttons "btn_*", crop icons "icon_1" ..
// "icon_10", "icon_coin", rings, gauges, panels "popup_*", switches); a name no
// rule knows gets a rounded panel tinted by a hash of the name. Pure CPU: each
// sprite is painted into a cell of its own, which the renderer takes and
// uploads into its place; the atlas keeps only where each sprite is, since
// the texture holds the pixels and a sprite can always be painted again.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/color.h"

namespace vt {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row 0 at the top
    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

struct SpriteFrame {
    int x = 0, y = 0, w = 0, h = 0;  // pixels in the atlas
    int border = 0;                  // nine-slice border in pixels, 0 to stretch
    Color tint{1, 1, 1, 1};          // multiplied with the widget's colour
    bool known = true;               // false: the hashed fallback panel
};

// A sprite painted since the renderer last asked: one cell's pixels and where
// they go in the atlas.
struct DrawnSprite {
    int x = 0, y = 0;
    RgbaImage pixels;
};

class SpriteAtlas {
public:
    static constexpr int kSize = 1024;
    static constexpr int kCell = 128;

    SpriteAtlas();
    // Never fails: unknown names come back as the tinted fallback panel.
    const SpriteFrame& Find(std::string_view name);
    // The cells painted since the last call, for the renderer to upload.
    std::vector<DrawnSprite> TakeDrawn() { return std::exchange(drawn_, {}); }
    // Queues every cell painted so far again, for a texture made anew.
    void RedrawAll();
    // The cell a name resolves to, painted again (the fallback panel for a
    // name no rule knows).
    RgbaImage Picture(std::string_view name);
    // Grows each time a new sprite is drawn.
    int Version() const { return version_; }
    // Rows of the atlas from the top that cells have been given out in, in
    // pixels: the texture needs no more than these (cells fill rows in turn).
    int UsedHeight() const { return (nextCell_ + kSize / kCell - 1) / (kSize / kCell) * kCell; }
    static Color HashTint(std::string_view name);

private:
    // Paints the named sprite into a cell-sized image and sets its border;
    // false for a name no rule knows.
    bool Draw(std::string_view name, SpriteFrame& frame, RgbaImage& cell) const;
    bool Allocate(SpriteFrame& frame);
    RgbaImage Paint(const std::string& name, const SpriteFrame& frame) const;
    std::map<std::string, SpriteFrame, std::less<>> frames_;
    std::vector<DrawnSprite> drawn_;
    SpriteFrame fallback_;
    int nextCell_ = 0;
    int version_ = 0;
};

}  // namespace vt
