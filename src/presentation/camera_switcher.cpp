/*
 * Turns one of six camera objects on and the others off, and switches lists of scene objects to
 * match. The close-ups go through CloseUp, which hides the list for that view and the basic UI.
 * BackToBasic switches all four hidden lists on again, whichever view was left. Enabling the
 * component turns the world camera off, and disabling it turns that camera back on.
 */
#include "presentation/camera_switcher.h"

#include "platform/device.h"

namespace vt {

bool CameraSwitcher::IsSquat(float width, float height, const std::string& model) {
    // The width check avoids a division by zero. A screen of 1536 by 2048 gives 1.33 and is squat;
    // 1080 by 1920 gives 1.78 and is not, unless the model name matches.
    return (width > 0.0f && height / width < 1.5f) || model.find("iPad") != std::string::npos;
}

void CameraSwitcher::Start() {
    if (IsSquat(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()), Device::Model())) {
        IsIpadDevice = true;
        SetAll(FixBasicViewIpad, true);
    }
}

void CameraSwitcher::OnEnable() {
    if (worldCamera) worldCamera->SetEnabled(false);
}

void CameraSwitcher::OnDisable() {
    if (worldCamera) worldCamera->SetEnabled(true);
}

void CameraSwitcher::SetAll(const std::vector<Ref<SceneObject>>& list, bool value) {
    for (const auto& o : list)
        if (o) o->SetActive(value);
}

void CameraSwitcher::Only(const Ref<SceneObject>& camera) {
    // An unset argument matches none of the cameras that are set, so all of them go off.
    for (const Ref<SceneObject>* c : {&cameraBasic, &cameraCuting, &cameraDrying, &cameraBoiling, &cameraSteaming, &cameraBowl})
        if (*c) (*c)->SetActive(*c == camera.Get());
}

void CameraSwitcher::ChangeToCutting() { CloseUp(cameraCuting, NeedHidenAtCutting); }

void CameraSwitcher::ChangeToDrying() { CloseUp(cameraDrying, NeedHidenAtPan); }

void CameraSwitcher::ChangeToBoiling() { CloseUp(cameraBoiling, NeedHidenAtPan); }

void CameraSwitcher::ChangeToSteaming() {
    CloseUp(cameraSteaming, NeedHidenAtSteam);
    // This runs after CloseUp so that it wins over any hiding done there; the size check allows
    // for a shorter list.
    for (std::size_t i = 2; i <= 4 && i < NeedHidenAtCutting.size(); ++i)
        if (NeedHidenAtCutting[i]) NeedHidenAtCutting[i]->SetActive(true);
}

void CameraSwitcher::CloseUp(const Ref<SceneObject>& camera, const std::vector<Ref<SceneObject>>& hidden) {
    Only(camera);
    SetAll(hidden, false);
    ShowBasicUI(false);
}

void CameraSwitcher::ChangeToBowl() { CloseUp(cameraBowl, NeedHidenAtDecor); }

void CameraSwitcher::BackToBasic() {
    Only(cameraBasic);
    SetAll(NeedHidenAtDecor, true);
    SetAll(NeedHidenAtSteam, true);
    SetAll(NeedHidenAtCutting, true);
    SetAll(NeedHidenAtPan, true);
    OnBackToBasic.Invoke();
    ShowBasicUI(true);
}

void CameraSwitcher::ShowBasicUI(bool value) {
    SetAll(BasicUIList, value);
    if (IsIpadDevice) SetAll(FixBasicViewIpad, value);
}

std::string CameraSwitcher::ActiveView() const {
    for (const Ref<SceneObject>* c : {&cameraBasic, &cameraCuting, &cameraDrying, &cameraBoiling, &cameraSteaming, &cameraBowl})
        if (*c && (*c)->ActiveSelf()) return (*c)->Name();
    return "";
}

void CameraSwitcher::Inspect(Inspector& out) const {
    out.Field("view", ActiveView());
    out.Field("IsIpadDevice", IsIpadDevice);
}

}  // namespace vt
