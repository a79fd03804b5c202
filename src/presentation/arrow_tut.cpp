/*
 * Accumulates a scroll distance and eases the texture offset towards its negative each frame.
 */
#include "presentation/arrow_tut.h"

#include <cmath>

namespace vt {

void ArrowTUT::Update() {
    const float dt = Time::DeltaTime();
    inceaseOffsetY += arrowSpeed * dt * std::abs(ForceDirection.y);
    // The cap at 1 makes a frame of 0.1 s or longer land on the goal without overshooting.
    offsetY += (-inceaseOffsetY - offsetY) * std::min(1.0f, dt * 10.0f);
    if (!arrow) return;
    arrow->textureOffset = {0.0f, offsetY};
    arrow->textureScale = {1.0f, 2.0f * std::abs(Object().LocalScale().z)};
}

void ArrowTUT::Inspect(Inspector& out) const {
    out.Field("offsetY", offsetY);
    out.Field("scaleZ", Object().LocalScale().z);
}

}  // namespace vt
