#pragma once
// Points from the edge of the screen at what the guide arrow points at, while
// that target is off screen: a player who has walked away from it, or whose
// screen is too short to show it, still sees which way to go.
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/ui.h"

namespace vt {

// UI units along each screen edge that the marker's centre keeps clear of:
// the HUD's bars at the top and bottom, and at the sides the marker's own
// reach however it is turned.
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

// The guide arrow is turned towards its target and stretched to reach it, a
// fifth of the distance for each unit of negative z scale; the target is read
// back from it, so the marker always agrees with the arrow. Nothing while the
// arrow is hidden or shrunk to nothing (its target is near).
std::optional<glm::vec3> GuideArrowTarget(const SceneObject& arrow);

class EdgeMarker : public Component {
public:
    Ref<SceneObject> arrow;  // the guide arrow whose target is marked
    Ref<UISprite> marker;    // drawn pointing right, turned towards the target
    EdgeInsets insets;

    void LateUpdate() override;
    void OnDisable() override;
    void Inspect(Inspector& out) const override;

private:
    float pulse_ = 0.0f;
};

}  // namespace vt
