/*
 * Draws the 3D part of a frame: objects are collected from the scene, the world is rendered into
 * the target, the glow is laid over it when something glows, and the target is presented. The
 * glow's pre-pass and composite are created together in LinkGlow, so a test of prePass_ answers
 * for both. The pre-pass draws into its own textures, so target_.Begin has to run again before the
 * composite draws.
 */
#include "client/world_pass.h"

#include "platform/log.h"

namespace vt::client {
namespace {

// Maps pixels to the -1 to 1 range on each axis: in a window 100 wide, x 25 with width 50 becomes
// -0.5 to 0.5.
NdcRect ToNdc(const PixelRect& r, PixelSize size) {
    const glm::vec2 extent(static_cast<float>(size.width), static_cast<float>(size.height));
    NdcRect ndc;
    ndc.min = glm::vec2(static_cast<float>(r.x), static_cast<float>(r.y)) / extent * 2.0f - 1.0f;
    ndc.max = glm::vec2(static_cast<float>(r.x + r.width), static_cast<float>(r.y + r.height)) / extent * 2.0f - 1.0f;
    return ndc;
}

}  // namespace

void WorldPass::LinkGlow() {
    if (!Ready() || prePass_) return;
    world_.BuildGlowPrograms();
    prePass_.emplace();
    composite_.emplace();
}

void WorldPass::WarmUp(PixelSize window) {
    if (!Ready()) return;
    const PixelSize size = target_.Begin(window);
    world_.WarmUp(size.width, size.height);
    if (prePass_) WarmUpGlow(window);
}

void WorldPass::PrepareGlow(PixelSize window) {
    if (!Ready() || prePass_) return;
    LinkGlow();
    WarmUpGlow(window);
}

void WorldPass::WarmUpGlow(PixelSize window) {
    if (!world_.HasGlowPrograms() || !prePass_->Ready() || !composite_->Ready()) return;
    // A variant follows a target's format, not its size: small targets
    // compile the pre-pass's variants without window-sized ones, which
    // would add tens of MB to a tall phone's peak memory for a moment.
    constexpr PixelSize kWarmUpTarget{64, 64};
    prePass_->WarmUp(kWarmUpTarget, [&] { world_.WarmUpGlow(kWarmUpTarget.width, kWarmUpTarget.height); });
    const PixelSize size = target_.Begin(window);
    composite_->WarmUp(prePass_->BlurredTexture(), size);
    // Made again by the first glowing frame; until then they cost no memory.
    prePass_->Release();
}

bool WorldPass::DrawGlow(PixelSize window, PixelSize size) {
    if (!world_.HasGlow()) return false;
    if (!prePass_) {
        Log::Info("a glow with no tutorial ahead at loading: its shaders are made now");
        PrepareGlow(window);
        target_.Begin(window);
    }
    if (!prePass_->Ready() || !composite_->Ready()) return false;
    const PixelRect region = GlowRegion(world_.GlowBounds(), size, GlowPrePass::kMarginPixels);
    if (!prePass_->Begin(size, region)) return false;
    world_.DrawGlowPrePass(ToNdc(region, size), size.width, size.height);
    prePass_->Blur();
    target_.Begin(window);
    composite_->Draw(prePass_->BlurredTexture(), size, region);
    return true;
}

void WorldPass::Draw(Scene& scene, float dt, float time, PixelSize window) {
    world_.Collect(scene, dt);
    const PixelSize size = target_.Begin(window);
    world_.Render(time, size.width, size.height);
    glowDrawn_ = DrawGlow(window, size);
    // The pre-pass keeps its memory while something still glows, even on a frame where the glow
    // could not be drawn, and gives it back once nothing glows.
    if (!glowDrawn_ && !world_.HasGlow() && prePass_) prePass_->Release();
    target_.Present();
}

}  // namespace vt::client
