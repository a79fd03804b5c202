#pragma once
// The 3D part of a frame, up to the UI: the world drawn into the window (or
// its scaled target), and, while anything glows, the glow highlight added
// onto it. A frame where nothing glows (the usual case) skips the glow.
// Only tutorials light things up, so the glow's programs and variants (a few
// MB to llvmpipe) are made (LinkGlow, then WarmUp) only while loading a
// session that still has a tutorial ahead; a glow that comes without them is
// prepared on its frame.
#include <optional>

#include "client/glow_composite.h"
#include "client/glow_pre_pass.h"
#include "client/world_renderer.h"
#include "client/world_target.h"

namespace vt::client {

class WorldPass {
public:
    explicit WorldPass(long worldPixelBudget) : target_(worldPixelBudget) {}
    bool Ready() const { return world_.Ready(); }
    // Links the glow's programs, once; for WarmUp to compile their variants.
    void LinkGlow();
    // While loading: every model and every shader variant of the world and,
    // once linked, of the glow, each in the state and for the target it draws
    // with, so neither the first frame nor the first glowing one compiles
    // anything.
    void WarmUp(PixelSize window);
    // LinkGlow and the glow's part of WarmUp, for a session that has come to
    // a tutorial after loading (its progress was reset).
    void PrepareGlow(PixelSize window);
    bool GlowPrepared() const { return prePass_.has_value(); }
    // Draws the scene's world for this window and leaves the window's
    // framebuffer bound, at its full size, for the UI pass.
    void Draw(Scene& scene, float dt, float time, PixelSize window);

    const WorldRenderer& World() const { return world_; }
    // Only once the glow is prepared.
    const GlowPrePass& Glow() const { return *prePass_; }
    GlowComposite& Composite() { return *composite_; }
    // Whether the last frame drew the glow.
    bool GlowDrawn() const { return glowDrawn_; }

private:
    void WarmUpGlow(PixelSize window);
    // The glow over the world just drawn at `size`; false when it was not drawn.
    bool DrawGlow(PixelSize window, PixelSize size);

    WorldRenderer world_;
    WorldTarget target_;
    std::optional<GlowPrePass> prePass_;
    std::optional<GlowComposite> composite_;
    bool glowDrawn_ = false;
};

}  // namespace vt::client
