/*
 * Moves and turns the rig towards its target, and offers two fixed poses. Start sets the zoom and
 * takes the target's heading at once; LateUpdate then closes part of the remaining gap each frame,
 * except in the bar scene. The fixed poses are written in local space, so they sit relative to the
 * parents of the camera and of lastCameraObject.
 */
#include "presentation/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "presentation/screen_shape.h"

namespace vt {

glm::quat CameraFollow::LookRotation(const glm::vec3& forward) {
    // A zero vector would normalise to NaN, so it gives the identity rotation instead.
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 dir = glm::normalize(forward);
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // When the view is almost straight up or down, the world up is parallel to it and fixes no
    // roll, so z stands in.
    if (std::abs(glm::dot(dir, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::quatLookAtLH(dir, up);
}

void CameraFollow::Start() {
    if (mainCamera) {
        if (isBarScene) {
            if (IsTallScreen()) mainCamera->orthographicSize = isOhterCamera ? targetCameraIpXAtBarScene : 7.4f;
        } else if (IsTallScreen()) {
            // Tall phones see more of the world around the character.
            mainCamera->orthographicSize = 18.0f;
        }
    }
    if (target) Object().SetRotation(LookRotation(target->Forward()));
}

void CameraFollow::LateUpdate() {
    if (isBarScene || !target) return;
    const float dt = Time::DeltaTime();
    // At 0.02 s this covers a fifth of the gap; from 0.1 s on the clamp makes it the whole gap and
    // no more.
    const float t = std::clamp(dt * 10.0f, 0.0f, 1.0f);
    const glm::vec3 pos = Object().Position();
    Object().SetPosition(pos + (target->Position() - pos) * t);
    const float turn = std::clamp(dt * 10.0f, 0.0f, 1.0f);
    Object().SetRotation(glm::slerp(Object().Rotation(), LookRotation(target->Forward()), turn));
}

void CameraFollow::StartAt(const Ref<SceneObject>& newTarget) {
    target = newTarget;
    // The target is stored even in the bar scene, though the rig does not move there.
    if (isBarScene || !target) return;
    Object().SetPosition(target->Position());
    Object().SetRotation(LookRotation(target->Forward()));
}

void CameraFollow::UpdateLastView() {
    if (mainCamera) {
        SceneObject& cam = mainCamera->Object();
        cam.SetLocalPosition({0.0f, 7.0f, 0.0f});
        cam.SetLocalEulerAngles({35.0f, 0.0f, 0.0f});
        mainCamera->orthographicSize = 4.0f;
    }
    if (lastCameraObject) {
        lastCameraObject->SetLocalScale({5.0f, 10.0f, 3.0f});
        lastCameraObject->SetLocalPosition({0.0f, 1.38f, 5.42f});
    }
}

void CameraFollow::ResetDecorCamera() {
    if (mainCamera) {
        SceneObject& cam = mainCamera->Object();
        cam.SetLocalPosition({0.0f, 7.18f, 2.37f});
        cam.SetLocalEulerAngles({55.0f, 0.0f, 0.0f});
        mainCamera->orthographicSize = IsTallScreen() ? targetCameraIpXAtBarScene : 2.7f;
    }
    if (lastCameraObject) {
        lastCameraObject->SetLocalScale({5.0f, 10.0f, 3.9f});
        lastCameraObject->SetLocalPosition({0.0f, 1.38f, 6.23f});
    }
}

void CameraFollow::Inspect(Inspector& out) const {
    out.Field("isBarScene", isBarScene);
    out.Field("isOhterCamera", isOhterCamera);
    out.Field("targetCameraIpXAtBarScene", targetCameraIpXAtBarScene);
}

}  // namespace vt
