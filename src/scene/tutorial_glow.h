#pragma once
// Tutorial highlights: the step's target glows, and the previous one fades.
// TutorialGlow lights the farm tutorial's current target (the field to buy,
// the unloading spot, the barn's upgrade spot); BarTutorialGlow lights the
// dressing bottle the bar tutorial asks for, until a bottle is taken up.
// Nothing glows while the title is up: a still title costs no redraws.
#include "bar/decor_manager.h"
#include "farm/player.h"
#include "presentation/glow_object.h"

namespace vt {

// Whether a tutorial step that lights its target is still to come: the farm
// tutorial up to its barn upgrade step, or the bar's up to its dressing.
bool TutorialGlowAhead();

// The one object lit at a time: lighting another fades the previous one out.
class GlowSwitch {
public:
    void Light(SceneObject* target);
    SceneObject* Lit() const { return lit_.Get(); }

private:
    Ref<SceneObject> lit_;
};

class TutorialGlow : public Component {
public:
    Ref<Player> player;
    void Start() override;
    void Update() override;
    void Inspect(Inspector& out) const override;

private:
    GlowSwitch glow_;
    Ref<SceneObject> title_;
};

// On the dressing set: while the bar tutorial is at the dressing (its hand
// over the asked-for bottle), that bottle's body glows; taking up any bottle
// ends the tutorial and the glow fades.
class BarTutorialGlow : public Component {
public:
    Ref<DecorManager> decor;
    void Update() override;
    void OnDisable() override { glow_.Light(nullptr); }
    void Inspect(Inspector& out) const override;

private:
    GlowSwitch glow_;
};

}  // namespace vt
