#pragma once
// An object that can glow: HighLight fades its renderers' "_GlowColor"
// towards the glow colour, or back to opaque black, a step a frame; the
// component then rests until the next HighLight.
#include <vector>

#include "platform/color.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace vt {

class GlowObject : public Component {
public:
    Color GlowColor{1.0f, 0.85f, 0.3f, 1.0f};
    float LerpFactor = 10.0f;
    std::vector<Ref<MeshRenderer>> Renderers;

    void Start() override;
    void Update() override;
    void HighLight(bool on);
    Color CurrentColor() const { return currentColor_; }
    Color TargetColor() const { return targetColor_; }
    void Inspect(Inspector& out) const override;

private:
    void Collect();
    Color currentColor_{0.0f, 0.0f, 0.0f, 0.0f};
    Color targetColor_{0.0f, 0.0f, 0.0f, 0.0f};
    bool collected_ = false;
};

// One step of the fade: the colour moved by `t` (0..1) of the way to the
// target. Within 1/255 on every channel it lands on the target, since an
// eased approach gets ever closer but may never reach it exactly.
Color GlowStep(const Color& current, const Color& target, float t);

}  // namespace vt
