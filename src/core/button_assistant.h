#pragma once
// Base of the game's buttons: every press plays the click sound, then raises the
// button's own click event. Subclasses add steps before or after.
#include "platform/engine.h"
#include "platform/ui.h"

namespace vt {

class ButtonAssistant : public Component {
public:
    void Awake() override;
    virtual void OnClick();

    Ref<UIButton> _button;
    Ref<UISprite> _sprite;
    Event<> onClick;

private:
    void Pressed() { OnClick(); }
};

}  // namespace vt
