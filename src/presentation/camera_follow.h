#pragma once
// The camera rig of the farm and the store: it eases after the walking
// character and turns with it. In the cooking bar the same rig holds still and
// only sets the fixed views of the final presentation and the decoration step.
#include "platform/camera.h"
#include "platform/engine.h"

namespace vt {

class CameraFollow : public Component {
public:
    bool isBarScene = false;
    bool isOhterCamera = false;
    Ref<SceneObject> target;
    Ref<Camera> mainCamera;
    Ref<SceneObject> lastCameraObject;
    float targetCameraIpXAtBarScene = 1.0f;

    void Start() override;
    void LateUpdate() override;
    void UpdateLastView();
    void ResetDecorCamera();
    // Follows `newTarget` from where it stands, without easing across the map
    // from the previous target (a scene switch).
    void StartAt(const Ref<SceneObject>& newTarget);

    // The rotation that looks along `forward` with the world up.
    static glm::quat LookRotation(const glm::vec3& forward);
    void Inspect(Inspector& out) const override;
};

}  // namespace vt
