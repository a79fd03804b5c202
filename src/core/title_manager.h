#pragma once
// The title overlay: Play hides it for the rest of the run; the settings panel
// opens over the game and freezes the farmer and the store player meanwhile.
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace vt {

class TitleManager : public Component {
public:
    Ref<SceneObject> settingPanel;
    Ref<TweenScale> mainFrameScale;
    Ref<SceneObject> settingButton;
    // The gear of the game in play, which takes over from the title's own once
    // the title is gone, so that only one gear ever shows.
    Ref<SceneObject> playSettingButton;
    Ref<SceneObject> HintArrow;
    Ref<Component> playerStore;
    int StartStep = 0;

    void Start() override;
    void HideTitle();
    void ShowTitleMenu(bool isShow);
    void ShowSetting(bool show);

    // Raised with the pop-up flag for the farmer and the store player; the scene
    // connects it to their IsOtherPopUp setters, so the title does not depend on
    // the farm or the store.
    Event<bool> OnOtherPopUp;
    // The last flag sent, for tools and tests.
    bool IsOtherPopUp() const { return isOtherPopUp_; }

    void Inspect(Inspector& out) const override;

private:
    void SetOtherPopUp(bool value);
    // Leaving the farm for the store or the bar is playing: the title goes.
    void LeaveTitleOnSwitch(GameManager::SceneType sceneType);
    bool isOtherPopUp_ = false;
};

}  // namespace vt
