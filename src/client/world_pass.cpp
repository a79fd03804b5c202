#include "client/world_pass.h"

namespace vt::client {

void WorldPass::WarmUp(PixelSize window) {
    if (!Ready()) return;
    // The offscreen formats differ from the window's, and the software
    // rasteriser compiles a variant per format: warm both. Variants follow
    // the targets' formats, not their sizes, so the offscreen ones are warmed
    // on small targets rather than on window-sized ones, which would add tens
    // of MB to the peak memory of a tall phone for a moment.
    if (prePass_.Ready() && composite_.Ready()) {
        constexpr PixelSize kWarmUpTarget{64, 64};
        const PixelSize size = target_.Begin(kWarmUpTarget, true);
        world_.WarmUp(size.width, size.height);
        prePass_.WarmUp(target_);
        if (prePass_.Begin(target_)) world_.WarmUpGlow(size.width, size.height);
        target_.BindWindow();
        composite_.WarmUp(target_.ColorTexture(), prePass_.BlurredTexture());
        prePass_.Release();
    }
    const PixelSize size = target_.Begin(window);
    world_.WarmUp(size.width, size.height);
}

void WorldPass::Draw(Scene& scene, float dt, float time, PixelSize window) {
    world_.Collect(scene, dt);
    const bool glow = world_.HasGlow() && prePass_.Ready() && composite_.Ready();
    const PixelSize size = target_.Begin(window, glow);
    world_.Render(time, size.width, size.height);
    glowDrawn_ = glow && prePass_.Begin(target_);
    if (!glowDrawn_) {
        if (!glow) prePass_.Release();
        target_.Present();
        return;
    }
    world_.DrawGlowing(size.width, size.height);
    prePass_.Blur();
    target_.BindWindow();
    composite_.Draw(target_.ColorTexture(), prePass_.BlurredTexture());
}

}  // namespace vt::client
