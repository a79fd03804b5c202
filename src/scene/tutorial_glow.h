#pragma once
// Makes the farm tutorial's current target glow (the field to buy, the
// unloading spot, the barn's upgrade spot), and lets the previous one fade.
// Nothing glows while the title is up: a still title costs no redraws.
#include "farm/player.h"
#include "presentation/glow_object.h"

namespace vt {

class TutorialGlow : public Component {
public:
    Ref<Player> player;
    void Start() override;
    void Update() override;
    void Inspect(Inspector& out) const override;

private:
    Ref<SceneObject> lit_;
    Ref<SceneObject> title_;
};

}  // namespace vt
