/*
 * Each click runs the shared button behaviour first and then its own effect: changing saved data,
 * opening a settings object or reloading the "Game" scene. Looks and labels are prepared as a
 * button starts: Awake applies the faint colour, and Start moves a label out of the button.
 */
#include "core/debug_tools.h"

#include "core/main_manager.h"
#include "core/user_data.h"
#include "platform/scene_navigator.h"
#include "presentation/localized_text.h"

namespace vt {
namespace {
// Kept outside the scene objects, so the choice outlives a scene reload; false until SetEnabled is
// called.
bool enabled = false;

// Moves a label out from under its button to the button's parent, keeping
// where it is on screen, so the button's hidden look does not take it along.
void LiftToParent(UILabel* label, SceneObject& button) {
    if (label == nullptr || button.Parent() == nullptr) return;
    label->Object().SetParent(button.Parent(), true);
}
}  // namespace

bool DebugTools::Enabled() { return enabled; }
void DebugTools::SetEnabled(bool on) { enabled = on; }

void DebugTools::ReloadGame() {
    if (auto* navigator = CurrentScene().FindObjectOfType<SceneNavigator>(true)) navigator->LoadScene("Game");
}

bool DebugButton::Hidden() { return UserData::HideDebug() == 1; }

void DebugButton::Awake() {
    ButtonAssistant::Awake();
    if (!Hidden()) return;
    const Color faint{1.0f, 1.0f, 1.0f, 1.0f / 255.0f};
    // All four states share the faint colour, so hovering or pressing does not reveal the button.
    if (_button) {
        _button->defaultColor = faint;
        _button->hoverColor = faint;
        _button->pressedColor = faint;
        _button->disabledColor = faint;
    }
    if (_sprite) _sprite->SetColor(faint);
}

void DebugAddCoin::OnClick() {
    ButtonAssistant::OnClick();
    UserData::AddCoins(50000);
}

void DebugGameLevel::Start() {
    LiftToParent(myLabel.Get(), Object());
    ShowLevel(UserData::GameLevel());
    Listen(UserData::OnUpdateGameLevel, &DebugGameLevel::ShowLevel);
}

void DebugGameLevel::OnClick() {
    ButtonAssistant::OnClick();
    // The label is not written here; ShowLevel gets the new number through the listener set up in
    // Start.
    UserData::SetGameLevel(UserData::GameLevel() + 1);
}

void DebugGameLevel::ShowLevel(int level) { SetLocalizedText(myLabel, "hud.game_level", {std::to_string(level)}); }

void DebugButtonResetAll::OnClick() {
    ButtonAssistant::OnClick();
    if (auto* main = MainManager::InstanceIfAny()) main->ResetProgress();
}

void DebugButtonUnlockAll::OnClick() {
    ButtonAssistant::OnClick();
    DebugTools::ReloadGame();
}

void DebugSettingParameter::Awake() {
    DebugButton::Awake();
    // The faint colour covers only the button and its sprite, so the label is switched off
    // separately.
    if (Hidden() && buttonLablel) buttonLablel->Object().SetActive(false);
}

void DebugSettingParameter::Start() { LiftToParent(buttonLablel.Get(), Object()); }

void DebugSettingParameter::OnClick() {
    ButtonAssistant::OnClick();
    // The first click shows Parameter and turns this into a red close button; the next click lands
    // here and reloads the scene.
    if (isCloseButton) {
        DebugTools::ReloadGame();
        return;
    }
    if (Parameter) Parameter->SetActive(true);
    isCloseButton = true;
    SetLocalizedText(buttonLablel, "debug.close");
    if (buttonLablel) buttonLablel->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
}

void HideDebugButton::OnClick() {
    ButtonAssistant::OnClick();
    // 0 becomes 1, and a value other than 0 goes back to 0.
    UserData::SetHideDebug(UserData::HideDebug() == 0 ? 1 : 0);
    DebugTools::ReloadGame();
}

}  // namespace vt
