#pragma once
// Points from the edge of the screen at what the guide arrow points at, while
// that target is off screen: a player who has walked away from it, or whose
// screen is too short to show it, still sees which way to go.
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/ui.h"

namespace vt {

// UI units along each screen edge that the marker's centre keeps clear of.
struct EdgeInsets {
    float left = 80.0f, right = 80.0f, top = 210.0f, bottom = 260.0f;
};

struct EdgePlacement {
    glm::vec2 position;  // UI units, origin at the screen centre
    float angle;         // degrees, 0 pointing right, counter-clockwise
};

// Where the marker stands for a target at `target` (UI units, possibly far
// outside) on a screen of `screen` UI units: on the line from the screen's
// centre to the target, where it leaves the screen less its insets. Nothing
// when the target is on screen.
std::optional<EdgePlacement> EdgeMarkerPlacement(glm::vec2 target, glm::vec2 screen, const EdgeInsets& insets);

// Draws a marker's centre back along its line towards the screen's centre
// until it lies in none of `keepClear` (the HUD's widgets grown by the
// marker's reach). A rectangle that holds the centre itself cannot be left
// that way and is passed over.
glm::vec2 PullClearOf(glm::vec2 position, std::span<const UiRect> keepClear);

// The guide arrow is turned towards its target and stretched to reach it, a
// fifth of the distance for each unit of negative z scale; the target is read
// back from it, so the marker always agrees with the arrow. Nothing while the
// arrow is hidden or shrunk to nothing (its target is near).
std::optional<glm::vec3> GuideArrowTarget(const SceneObject& arrow);

class EdgeMarker : public Component {
public:
    Ref<SceneObject> arrow;  // the guide arrow whose target is marked
    Ref<UISprite> marker;    // drawn pointing right, turned towards the target
    // How far the marker's centre keeps from what it must not cover: half
    // the badge turned any way, and its nudge.
    float reach = 80.0f;
    // The HUD's groups; the marker covers none of their drawn widgets and
    // keeps inside the safe area.
    std::vector<Ref<SceneObject>> keepClearOf;
    // UI units above the safe area's bottom edge held for the banner, kept
    // whether or not one shows.
    float bottomReserve = 0.0f;

    void LateUpdate() override;
    // Shows the marker for a target at a UI point (origin at the screen's
    // centre), or hides it for none or one on screen.
    void PointAt(std::optional<glm::vec2> target);
    void OnDisable() override;
    void Inspect(Inspector& out) const override;

private:
    std::vector<UiRect> HudRects() const;
    float pulse_ = 0.0f;
};

}  // namespace vt
