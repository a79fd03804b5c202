#include "core/title_manager.h"

namespace vt {

void TitleManager::Start() {
    if (auto* gm = GameManager::InstanceIfAny()) Listen(gm->OnSwitchScene, &TitleManager::LeaveTitleOnSwitch);
}

void TitleManager::HideTitle() {
    if (settingButton) settingButton->SetActive(false);
    Object().SetActive(false);
    auto* gm = GameManager::InstanceIfAny();
    // The bar hides the gear while it is shown and brings it back on leaving.
    if (playSettingButton) playSettingButton->SetActive(gm == nullptr || gm->sceneType != GameManager::SceneType::Bar);
}

void TitleManager::LeaveTitleOnSwitch(GameManager::SceneType) {
    if (Object().ActiveSelf()) HideTitle();
}

void TitleManager::ShowTitleMenu(bool isShow) {
    if (settingButton) settingButton->SetActive(isShow);
}

void TitleManager::SetOtherPopUp(bool value) {
    isOtherPopUp_ = value;
    OnOtherPopUp.Invoke(value);
}

void TitleManager::ShowSetting(bool show) {
    if (show) {
        SetOtherPopUp(true);
        if (settingPanel) settingPanel->SetActive(true);
        if (mainFrameScale) mainFrameScale->PlayForward();
        return;
    }
    // The characters move again at once; the panel goes once it has shrunk.
    SetOtherPopUp(false);
    if (!mainFrameScale) {
        if (settingPanel) settingPanel->SetActive(false);
        return;
    }
    mainFrameScale->PlayReverse();
    // The frame's tween owns the wait: the title itself may already be hidden.
    Ref<SceneObject> panel = settingPanel;
    DelayMethod(mainFrameScale.Get(), mainFrameScale->Duration(), [panel] {
        if (panel) panel->SetActive(false);
    });
}

void TitleManager::Inspect(Inspector& out) const {
    out.Field("StartStep", StartStep);
    out.Field("IsOtherPopUp", isOtherPopUp_);
}

}  // namespace vt
