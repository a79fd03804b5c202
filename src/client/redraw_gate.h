#pragma once
// Decides whether the window needs a new frame. A still screen (the title, a
// pop-up over a resting scene) looks the same frame after frame, and drawing it
// again costs the software rasteriser a core; so the client draws only when what
// the renderers would read has changed, or something on screen animates by
// itself, and for a short while after each change (particles and motion blends
// settle over that time).
#include <cstdint>

#include "platform/engine.h"

namespace vt::client {

// What the renderers would draw from, folded into one number, and whether any
// of it moves by itself (a glowing highlight, a figure at work, a playing
// particle effect). A figure standing idle does not count: its slight breathing
// sway is left still while nothing else moves.
struct SceneLook {
    std::uint64_t signature = 0;
    bool animates = false;
};
SceneLook LookOf(Scene& scene, int width, int height);

class RedrawGate {
public:
    // How long frames go on after the last change.
    static constexpr double kSettleSeconds = 1.25;

    // Called once per loop turn with the real seconds since the previous one;
    // `input` is true when the window received any event this turn.
    bool Wanted(Scene& scene, int width, int height, bool input, double seconds);

private:
    std::uint64_t last_ = 0;
    bool first_ = true;
    double sinceChange_ = 0.0;
};

}  // namespace vt::client
