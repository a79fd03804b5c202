/*
 * Connects the click of the UIButton on the same object to the virtual OnClick, which plays the
 * sound before raising onClick.
 */
#include "core/button_assistant.h"

#include "core/define.h"
#include "core/se_manager.h"

namespace vt {

void ButtonAssistant::Awake() {
    _button = Object().GetComponent<UIButton>();
    _sprite = Object().GetComponent<UISprite>();
    if (_button) Listen(_button->onClick, &ButtonAssistant::Pressed);
}

void ButtonAssistant::OnClick() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    onClick.Invoke();
}

}  // namespace vt
