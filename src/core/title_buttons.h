#pragma once
// The buttons of the title overlay and the settings panel. Each one is a
// ButtonAssistant, so every press plays the click; the toggles change their
// setting first, which makes muting silent and unmuting audible.
#include <string>

#include "core/button_assistant.h"
#include "core/title_manager.h"
#include "presentation/localization.h"

namespace vt {

class TitleButtonPlay : public ButtonAssistant {
public:
    void Start() override;
    void OnClick() override;
    Ref<TitleManager> title;
};

class TitleButtonSetting : public ButtonAssistant {
public:
    void Start() override;
    void OnClick() override;
    Ref<TitleManager> title;
    bool IsCloseButton = false;
    void Inspect(Inspector& out) const override { out.Field("IsCloseButton", IsCloseButton); }
};

// The three toggles show "popup_on" or "popup_off" on the sprite and on every
// face of the button.
class TitleToggleButton : public ButtonAssistant {
public:
    void Start() override;
    Ref<UISprite> _mysprite;
    Ref<UIButton> _mybutton;

protected:
    void RefreshSprite(bool on);
};

class TitleButtonSound : public TitleToggleButton {
public:
    void Start() override;
    void OnClick() override;
};

class TitleButtonBGM : public TitleToggleButton {
public:
    void Start() override;
    void OnClick() override;
};

class TitleButtonVibrate : public TitleToggleButton {
public:
    void Start() override;
    void OnClick() override;
};

// One button of the settings' language row: a press switches every text on
// screen to its language at once and keeps the choice. The chosen language's
// button shows "btn_get", the others "btn_upgrade".
class TitleButtonLanguage : public ButtonAssistant {
public:
    Language language = Language::Chinese;
    void Start() override;
    void OnClick() override;
    void Inspect(Inspector& out) const override { out.Field("language", LanguageCode(language)); }

private:
    void Refresh(Language current);
};

class TitleButtonHelp : public ButtonAssistant {
public:
    void OnClick() override;
    Ref<TitleManager> titleManager;
};

}  // namespace vt
