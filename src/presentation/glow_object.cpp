/*
 * Fades a glow colour on the renderers found under this object. HighLight only sets the goal and
 * enables the component; Update does the fading and disables the component once the goal is
 * reached, so a settled object needs no further updates.
 */
#include "presentation/glow_object.h"

#include <algorithm>
#include <cmath>

namespace vt {
namespace {
constexpr float kClose = 1.0f / 255.0f;
float Toward(float from, float to, float t) { return from + (to - from) * t; }
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) <= kClose && std::abs(a.g - b.g) <= kClose && std::abs(a.b - b.b) <= kClose &&
           std::abs(a.a - b.a) <= kClose;
}
}  // namespace

Color GlowStep(const Color& current, const Color& target, float t) {
    // A clamp alone would let NaN through, so a factor that is not finite jumps straight to the
    // target.
    t = std::clamp(std::isfinite(t) ? t : 1.0f, 0.0f, 1.0f);
    const Color next{Toward(current.r, target.r, t), Toward(current.g, target.g, t), Toward(current.b, target.b, t),
                     Toward(current.a, target.a, t)};
    // Easing alone only creeps closer; this snap lets the equality test in Update come true.
    return Near(next, target) ? target : next;
}

void GlowObject::Collect() {
    // The flag makes the search run once, from Start or Update, whichever comes first.
    if (collected_) return;
    collected_ = true;
    for (MeshRenderer* r : Object().GetComponentsInChildren<MeshRenderer>(true)) Renderers.emplace_back(r);
}

void GlowObject::Start() { Collect(); }

void GlowObject::HighLight(bool on) {
    targetColor_ = on ? GlowColor : Color{0.0f, 0.0f, 0.0f, 1.0f};
    SetEnabled(true);
}

void GlowObject::Update() {
    Collect();
    currentColor_ = GlowStep(currentColor_, targetColor_, Time::DeltaTime() * LerpFactor);
    for (const auto& r : Renderers)
        if (r) r->SetColor("_GlowColor", currentColor_);
    if (currentColor_ == targetColor_) SetEnabled(false);
}

void GlowObject::Inspect(Inspector& out) const {
    out.Field("glowing", targetColor_ == GlowColor);
    out.Field("currentAlpha", currentColor_.a);
    out.Field("currentColor", glm::vec3(currentColor_.r, currentColor_.g, currentColor_.b));
}

}  // namespace vt
