/*
 * Turns presses on the title overlay and settings panel into calls on TitleManager, Localization
 * and UserData. Start finds what a button needs and the toggles and language buttons draw their
 * first state; OnClick runs the shared ButtonAssistant press along with the button's own action.
 * The toggles read their setting back from UserData after flipping it, so the sprite follows the
 * stored state.
 */
#include "core/title_buttons.h"

#include "core/custom_vibration.h"
#include "core/user_data.h"

namespace vt {
namespace {
constexpr const char* kSpriteOn = "popup_on";
constexpr const char* kSpriteOff = "popup_off";
}  // namespace

void TitleButtonPlay::Start() { title = Object().GetComponentInParent<TitleManager>(); }

void TitleButtonPlay::OnClick() {
    ButtonAssistant::OnClick();
    if (title) title->HideTitle();
}

void TitleButtonSetting::Start() {
    // A title that is already set is kept; the parent search only fills an empty reference.
    if (!title) title = Object().GetComponentInParent<TitleManager>();
}

void TitleButtonSetting::OnClick() {
    ButtonAssistant::OnClick();
    if (title) title->ShowSetting(!IsCloseButton);
}

void TitleToggleButton::Start() {
    _mysprite = Object().GetComponent<UISprite>();
    _mybutton = Object().GetComponent<UIButton>();
}

void TitleToggleButton::RefreshSprite(bool on) {
    const std::string name = on ? kSpriteOn : kSpriteOff;
    if (_mysprite) _mysprite->SetSpriteName(name);
    if (_mybutton) _mybutton->SetAllSprites(name);
}

void TitleButtonLanguage::Start() {
    Listen(Localization::OnLanguageChanged(), &TitleButtonLanguage::Refresh);
    // The listener only hears later changes, so the first look has to be drawn here.
    Refresh(Localization::Current());
}

void TitleButtonLanguage::OnClick() {
    ButtonAssistant::OnClick();
    // No redraw here: the look changes through the OnLanguageChanged listener, which also reaches
    // the button that was chosen before.
    Localization::Choose(language);
}

void TitleButtonLanguage::Refresh(Language current) {
    const char* name = current == language ? "btn_get" : "btn_upgrade";
    if (auto* sprite = Object().GetComponent<UISprite>()) sprite->SetSpriteName(name);
    if (auto* button = Object().GetComponent<UIButton>()) button->SetAllSprites(name);
}

void TitleButtonSound::Start() {
    TitleToggleButton::Start();
    // The setting is a mute flag, so it is inverted: IsMute false shows "popup_on".
    RefreshSprite(!UserData::IsMute());
}

void TitleButtonSound::OnClick() {
    UserData::SetIsMute(!UserData::IsMute());
    ButtonAssistant::OnClick();
    RefreshSprite(!UserData::IsMute());
}

void TitleButtonBGM::Start() {
    TitleToggleButton::Start();
    RefreshSprite(!UserData::IsMuteBGM());
}

void TitleButtonBGM::OnClick() {
    UserData::SetIsMuteBGM(!UserData::IsMuteBGM());
    ButtonAssistant::OnClick();
    RefreshSprite(!UserData::IsMuteBGM());
}

void TitleButtonVibrate::Start() {
    TitleToggleButton::Start();
    RefreshSprite(UserData::IsVibrate());
}

void TitleButtonVibrate::OnClick() {
    UserData::SetIsVibrate(!UserData::IsVibrate());
    // Runs after the flip, so only switching from off to on gives a sample buzz.
    if (UserData::IsVibrate()) CustomVibration::Vibrate();
    ButtonAssistant::OnClick();
    RefreshSprite(UserData::IsVibrate());
}

void TitleButtonHelp::OnClick() {
    ButtonAssistant::OnClick();
    if (_sprite) _sprite->SetSpriteName(kSpriteOff);
}

}  // namespace vt
