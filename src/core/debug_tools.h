#pragma once
// The test buttons of the head-up display. They are built only when the game
// is started with --debug: a button that wipes the save must never reach a
// player's screen. With UserData::HideDebug at 1 they are all but invisible
// (alpha 1/255) yet still pressable; toggling that reloads the scene, since
// the look is chosen when a button wakes.
#include "core/button_assistant.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace vt {

class DebugTools {
public:
    // Set once at start-up from the command line.
    static bool Enabled();
    static void SetEnabled(bool enabled);
    // Reloads the "Game" scene through the scene navigator.
    static void ReloadGame();
};

class DebugButton : public ButtonAssistant {
public:
    void Awake() override;

protected:
    static bool Hidden();
};

class DebugAddCoin : public DebugButton {
public:
    void OnClick() override;
};

class DebugGameLevel : public DebugButton {
public:
    Ref<UILabel> myLabel;
    void Start() override;
    void OnClick() override;

private:
    void ShowLevel(int level);
};

class DebugButtonResetAll : public DebugButton {
public:
    void OnClick() override;
};

// Only reloads the scene; nothing is unlocked.
class DebugButtonUnlockAll : public DebugButton {
public:
    void OnClick() override;
};

class DebugSettingParameter : public DebugButton {
public:
    Ref<SceneObject> Parameter;
    bool isCloseButton = false;
    Ref<UILabel> buttonLablel;
    void Awake() override;
    void Start() override;
    void OnClick() override;
    void Inspect(Inspector& out) const override { out.Field("isCloseButton", isCloseButton); }
};

class HideDebugButton : public DebugButton {
public:
    void OnClick() override;
};

}  // namespace vt
