/*
 * Picks the scene's main camera and converts between world space and screen pixels. The view and
 * projection matrices are rebuilt from the object's pose, the public lens fields and the current
 * screen size on each call, so nothing is cached. Projecting a point, casting a ray through a
 * pixel and finding a tagged surface under that pixel all build on these two matrices, which must
 * share one left-handed convention.
 */
#include "platform/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/device.h"

namespace vt {
namespace {
// The casts avoid integer division, and Screen::SetSize() keeps the height at 1 or more.
float Aspect() { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }
}  // namespace

// Without a "MainCamera" tag the first camera found is used; the result is null when there is no
// application or no camera.
Camera* Camera::Main() {
    if (!Application::HasCurrent()) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : CurrentScene().FindObjectsOfType<Camera>()) {
        if (c->Object().Tag() == "MainCamera") return c;
        if (first == nullptr) first = c;
    }
    return first;
}

glm::mat4 Camera::ViewMatrix() const {
    const glm::vec3 p = Object().Position();
    return glm::lookAtLH(p, p + Object().Forward(), Object().Up());
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic) {
        // orthographicSize is half the view height: size 5 on a 1080x1920 screen spans 10 units
        // high and 5.625 wide.
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1.0f);
    // In perspective, w is 0 for a point level with the camera, so 1 stands in to avoid dividing
    // by zero.
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    const glm::vec3 ndc = glm::vec3(clip) / w;
    const glm::vec3 local = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
    // NDC -1..1 maps to 0..size: 0.5 on a 1080 wide screen gives 810. The z returned is view-space
    // distance along the camera's forward axis, not NDC depth.
    return {(ndc.x + 1.0f) * 0.5f * Screen::Width(), (ndc.y + 1.0f) * 0.5f * Screen::Height(), local.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    const glm::vec2 ndc(pixel.x / Screen::Width() * 2.0f - 1.0f, pixel.y / Screen::Height() * 2.0f - 1.0f);
    const glm::mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Depth -1 is the near plane and 1 the far plane, as the _NO projections define them, so the
    // ray starts on the near plane.
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    return {glm::vec3(a), glm::normalize(glm::vec3(b - a))};
}

bool Camera::GroundPoint(const glm::vec2& pixel, glm::vec3& out, std::string_view tag) const {
    bool found = false;
    for (const auto& hit : Physics::RaycastAll(ScreenPointToRay(pixel))) {
        if (hit.collider != nullptr && hit.collider->Tag() == tag) {
            // No break here: with several matching hits the last one listed wins. Without a match,
            // out keeps its old value.
            out = hit.point;
            found = true;
        }
    }
    return found;
}

void Camera::Inspect(Inspector& out) const {
    out.Field("orthographic", orthographic);
    out.Field("orthographicSize", orthographicSize);
    out.Field("fieldOfView", fieldOfView);
}

}  // namespace vt
