#include "presentation/edge_marker.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"

namespace vt {

std::optional<EdgePlacement> EdgeMarkerPlacement(glm::vec2 target, glm::vec2 screen, const EdgeInsets& insets) {
    const glm::vec2 half = screen * 0.5f;
    if (std::abs(target.x) <= half.x && std::abs(target.y) <= half.y) return std::nullopt;
    if (!std::isfinite(target.x) || !std::isfinite(target.y)) return std::nullopt;
    // The rectangle the marker stays in; the centre must lie inside it.
    const float minX = std::min(-half.x + insets.left, -1.0f), maxX = std::max(half.x - insets.right, 1.0f);
    const float minY = std::min(-half.y + insets.bottom, -1.0f), maxY = std::max(half.y - insets.top, 1.0f);
    float k = 1.0f;
    if (target.x > 0.0f) k = std::min(k, maxX / target.x);
    if (target.x < 0.0f) k = std::min(k, minX / target.x);
    if (target.y > 0.0f) k = std::min(k, maxY / target.y);
    if (target.y < 0.0f) k = std::min(k, minY / target.y);
    const float angle = glm::degrees(std::atan2(target.y, target.x));
    return EdgePlacement{target * k, angle};
}

std::optional<glm::vec3> GuideArrowTarget(const SceneObject& arrow) {
    if (!arrow.ActiveInHierarchy()) return std::nullopt;
    const float reach = std::abs(arrow.LocalScale().z) * 5.0f;
    if (reach < 1e-3f) return std::nullopt;
    return arrow.Position() + arrow.Forward() * reach;
}

void EdgeMarker::LateUpdate() {
    if (!marker) return;
    SceneObject& badge = marker->Object();
    const Camera* cam = Camera::Main();
    const std::optional<glm::vec3> target = arrow && cam != nullptr ? GuideArrowTarget(*arrow) : std::nullopt;
    std::optional<EdgePlacement> at;
    if (target) {
        // The world's cameras are orthographic: a projection never flips.
        const glm::vec3 px = cam->WorldToScreenPoint(*target);
        at = EdgeMarkerPlacement(UISystem::ScreenToUI({px.x, px.y}), Canvas::UnitsSize(), insets);
    }
    if (!at) {
        if (badge.ActiveSelf()) badge.SetActive(false);
        return;
    }
    if (!badge.ActiveSelf()) badge.SetActive(true);
    pulse_ += Time::UnscaledDeltaTime();
    // It nudges towards the target to catch the eye.
    const glm::vec2 dir{std::cos(glm::radians(at->angle)), std::sin(glm::radians(at->angle))};
    const glm::vec2 p = at->position + dir * (6.0f * std::sin(pulse_ * 7.0f));
    badge.SetLocalPosition({p.x, p.y, 0.0f});
    badge.SetLocalEulerAngles({0.0f, 0.0f, at->angle});
}

void EdgeMarker::OnDisable() {
    if (marker) marker->Object().SetActive(false);
}

void EdgeMarker::Inspect(Inspector& out) const {
    const bool shown = marker && marker->Object().ActiveInHierarchy();
    out.Field("shown", shown);
    if (marker) {
        const glm::vec3 p = marker->Object().LocalPosition();
        out.Field("x", p.x);
        out.Field("y", p.y);
    }
}

}  // namespace vt
