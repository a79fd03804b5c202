/*
 * Turns the guide arrow's pose into a world target each frame, projects it to UI units and places
 * a badge for it. EdgeMarkerPlacement first scales the target down onto an inset rectangle, then
 * PullClearOf slides that point towards the screen's centre, past the HUD rectangles that HudRects
 * gathers. An empty optional from the target or the placement ends in PointAt hiding the badge,
 * and PointAt is also where the badge is shown.
 */
#include "presentation/edge_marker.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/device.h"
#include "presentation/screen_fit.h"

namespace vt {

std::optional<EdgePlacement> EdgeMarkerPlacement(glm::vec2 target, glm::vec2 screen, const EdgeInsets& insets) {
    const glm::vec2 half = screen * 0.5f;
    if (std::abs(target.x) <= half.x && std::abs(target.y) <= half.y) return std::nullopt;
    // NaN fails the comparisons above, and an infinite target would scale to NaN, so neither gets
    // a marker.
    if (!std::isfinite(target.x) || !std::isfinite(target.y)) return std::nullopt;
    // The rectangle the marker stays in; the centre must lie inside it.
    const float minX = std::min(-half.x + insets.left, -1.0f), maxX = std::max(half.x - insets.right, 1.0f);
    // Insets larger than half the screen would push a side past the centre; the limits of 1 unit
    // keep each side's sign, so the factor below stays positive.
    const float minY = std::min(-half.y + insets.bottom, -1.0f), maxY = std::max(half.y - insets.top, 1.0f);
    // The smallest factor belongs to the side the line crosses first. With sides at 420 and 790, a
    // target of (1000, 500) gives 0.42 and 1.58, so the marker stands at (420, 210).
    float k = 1.0f;
    if (target.x > 0.0f) k = std::min(k, maxX / target.x);
    if (target.x < 0.0f) k = std::min(k, minX / target.x);
    if (target.y > 0.0f) k = std::min(k, maxY / target.y);
    if (target.y < 0.0f) k = std::min(k, minY / target.y);
    const float angle = glm::degrees(std::atan2(target.y, target.x));
    return EdgePlacement{target * k, angle};
}

namespace {
bool StrictlyInside(glm::vec2 p, const UiRect& r) {
    return p.x > r.min.x && p.x < r.max.x && p.y > r.min.y && p.y < r.max.y;
}
}  // namespace

glm::vec2 PullClearOf(glm::vec2 position, std::span<const UiRect> keepClear) {
    // Each pull only shortens the line, so a few passes settle it.
    for (std::size_t pass = 0; pass <= keepClear.size(); ++pass) {
        bool moved = false;
        for (const UiRect& r : keepClear) {
            if (!StrictlyInside(position, r) || StrictlyInside({0.0f, 0.0f}, r)) continue;
            // Where the line from the centre first enters the rectangle.
            float enter = 0.0f;
            // The line is inside the rectangle only once it is inside both slabs, so the later
            // entry counts. From (400, 0), with x from 300 to 500, the entry is 0.75, which puts
            // the point at x 300.
            for (int a = 0; a < 2; ++a) {
                if (position[a] == 0.0f) continue;  // the whole line lies within this slab
                const float t1 = r.min[a] / position[a], t2 = r.max[a] / position[a];
                enter = std::max(enter, std::min(t1, t2));
            }
            // Stops just short of the entry point, so that rounding does not leave it inside.
            position *= std::clamp(enter, 0.0f, 1.0f) * 0.9999f;
            moved = true;
        }
        if (!moved) break;
    }
    return position;
}

std::optional<glm::vec3> GuideArrowTarget(const SceneObject& arrow) {
    if (!arrow.ActiveInHierarchy()) return std::nullopt;
    const float reach = std::abs(arrow.LocalScale().z) * 5.0f;
    if (reach < 1e-3f) return std::nullopt;
    return arrow.Position() + arrow.Forward() * reach;
}

void EdgeMarker::LateUpdate() {
    const Camera* cam = Camera::Main();
    const std::optional<glm::vec3> target = arrow && cam != nullptr ? GuideArrowTarget(*arrow) : std::nullopt;
    if (!target) {
        PointAt(std::nullopt);
        return;
    }
    // The world's cameras are orthographic: a projection never flips.
    const glm::vec3 px = cam->WorldToScreenPoint(*target);
    PointAt(UISystem::ScreenToUI({px.x, px.y}));
}

void EdgeMarker::PointAt(std::optional<glm::vec2> target) {
    if (!marker) return;
    SceneObject& badge = marker->Object();
    std::optional<EdgePlacement> at;
    if (target) {
        const SafeAreaInsets safe = SafeAreaInsetsFor(Screen::Width(), Screen::Height());
        const EdgeInsets insets{reach, reach, safe.top + reach, safe.bottom + bottomReserve + reach};
        at = EdgeMarkerPlacement(*target, Canvas::UnitsSize(), insets);
        // Pulling moves the point only towards the centre, so it stays within the insets too.
        if (at) at->position = PullClearOf(at->position, HudRects());
    }
    if (!at) {
        if (badge.ActiveSelf()) badge.SetActive(false);
        return;
    }
    if (!badge.ActiveSelf()) badge.SetActive(true);
    // Unscaled time keeps the pulse going while the game's time is slowed or stopped.
    pulse_ += Time::UnscaledDeltaTime();
    // It nudges towards the target to catch the eye.
    const glm::vec2 dir{std::cos(glm::radians(at->angle)), std::sin(glm::radians(at->angle))};
    const glm::vec2 p = at->position + dir * (6.0f * std::sin(pulse_ * 7.0f));
    badge.SetLocalPosition({p.x, p.y, 0.0f});
    badge.SetLocalEulerAngles({0.0f, 0.0f, at->angle});
}

std::vector<UiRect> EdgeMarker::HudRects() const {
    std::vector<UiRect> out;
    std::vector<const SceneObject*> open;
    for (const Ref<SceneObject>& group : keepClearOf)
        if (group && group->ActiveInHierarchy()) open.push_back(group.Get());
    while (!open.empty()) {
        const SceneObject* o = open.back();
        open.pop_back();
        // A hidden child is not pushed, so its whole subtree is left out.
        for (const SceneObject* c : o->Children())
            if (c->ActiveSelf()) open.push_back(c);
        // Only what is drawn: panels and grids merely hold widgets.
        for (const auto& c : o->Components()) {
            const auto* w = dynamic_cast<const Widget*>(c.get());
            if (w == nullptr || !w->Visible()) continue;
            if (dynamic_cast<const UISprite*>(w) == nullptr && dynamic_cast<const UILabel*>(w) == nullptr) continue;
            const UiRect r = w->UiBounds();
            // Growing each rectangle by the reach lets the badge be tested as a single point.
            out.push_back({r.min - glm::vec2(reach), r.max + glm::vec2(reach)});
        }
    }
    return out;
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
