#pragma once
// The cooking bar's six views: exactly one camera on, the objects that would
// block its close-up hidden, and the bar's basic UI shown only in the basic view.
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"

namespace vt {

class CameraSwitcher : public Component {
public:
    std::vector<Ref<SceneObject>> BasicUIList;
    Ref<SceneObject> cameraBasic, cameraCuting, cameraDrying, cameraBoiling, cameraSteaming, cameraBowl;
    std::vector<Ref<SceneObject>> NeedHidenAtDecor;
    std::vector<Ref<SceneObject>> NeedHidenAtSteam;
    std::vector<Ref<SceneObject>> NeedHidenAtPan;
    std::vector<Ref<SceneObject>> NeedHidenAtCutting;
    std::vector<Ref<SceneObject>> FixBasicViewIpad;
    bool IsIpadDevice = false;
    // The world camera of the farm and the store: off while the bar is shown,
    // so the bar's camera is the main one for drawing and touches.
    Ref<Camera> worldCamera;
    // Raised on the way back to the basic view, before its UI shows again, so
    // the bar's produce pick starts over.
    Event<> OnBackToBasic;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void ChangeToCutting();
    void ChangeToDrying();
    void ChangeToBoiling();
    void ChangeToSteaming();
    void ChangeToBowl();
    void BackToBasic();
    void ShowBasicUI(bool value);
    // Which view is on, by camera name ("" when none).
    std::string ActiveView() const;
    void Inspect(Inspector& out) const override;

    static bool IsSquat(float width, float height, const std::string& model);

private:
    void Only(const Ref<SceneObject>& camera);
    void CloseUp(const Ref<SceneObject>& camera, const std::vector<Ref<SceneObject>>& hidden);
    static void SetAll(const std::vector<Ref<SceneObject>>& list, bool value);
};

}  // namespace vt
