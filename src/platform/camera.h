#pragma once
// Cameras: the main camera maps world points to screen pixels (origin at the
// bottom left) and screen pixels to rays for picking.
#include "platform/engine.h"
#include "platform/physics.h"

namespace vt {

class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 10.0f;  // half the view height in world units
    float fieldOfView = 40.0f;       // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500.0f;
    int depth = 0;                   // higher draws later

    // The first enabled camera tagged "MainCamera", else the first enabled one.
    static Camera* Main();

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    // x, y in pixels from the bottom left; z is the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    Ray ScreenPointToRay(const glm::vec2& pixel) const;
    // Where the ray through a pixel meets a collider tagged `tag` (the last such
    // hit along the ray); false when it meets none.
    bool GroundPoint(const glm::vec2& pixel, glm::vec3& out, std::string_view tag = "Ground") const;
    void Inspect(Inspector& out) const override;
};

}  // namespace vt
