// Grids and anchors: layout in UI units.
#include <algorithm>

#include "platform/ui.h"

namespace vt::engine {

// Hidden or destroyed children take no cell, so the rest close up. Rows fill left to right and
// then go down, since y is negated, and z is kept for draw order set elsewhere.
void UIGrid::Reposition() {
    std::vector<SceneObject*> shown;
    for (SceneObject* c : Object().Children())
        if (c->ActiveSelf() && !c->IsDestroyed()) shown.push_back(c);
    if (shown.empty()) return;
    const int count = static_cast<int>(shown.size());
    // Zero or less means one line for the lot. The early return above guarantees a count of at
    // least 1, so the divisions below are defined.
    const int perLine = maxPerLine > 0 ? maxPerLine : count;
    const int rows = (count + perLine - 1) / perLine;
    for (int i = 0; i < count; ++i) {
        const int col = i % perLine, row = i / perLine;
        // The last row may be short: 5 children at 3 per line make 2 rows, and row 1 holds min(3,
        // 5 - 3) = 2. Centred, it shifts left by half a cell where the full row shifts by a whole
        // one.
        const int inRow = std::min(perLine, count - row * perLine);
        float x = static_cast<float>(col) * cellWidth, y = -static_cast<float>(row) * cellHeight;
        if (centered) {
            x -= static_cast<float>(inRow - 1) * cellWidth * 0.5f;
            y += static_cast<float>(rows - 1) * cellHeight * 0.5f;
        }
        SceneObject* child = shown[static_cast<std::size_t>(i)];
        child->SetLocalPosition({x, y, child->LocalPosition().z});
    }
}

// The origin is the middle of the canvas with y upwards, so a 1000 by 600 canvas puts TopLeft at
// (-500, 300) before the offset.
glm::vec2 UIAnchor::Target() const {
    const glm::vec2 half = Canvas::UnitsSize() * 0.5f;
    glm::vec2 at(0.0f);
    switch (side) {
        case Side::Center: break;
        case Side::Top: at = {0, half.y}; break;
        case Side::Bottom: at = {0, -half.y}; break;
        case Side::Left: at = {-half.x, 0}; break;
        case Side::Right: at = {half.x, 0}; break;
        case Side::TopLeft: at = {-half.x, half.y}; break;
        case Side::TopRight: at = {half.x, half.y}; break;
        case Side::BottomLeft: at = {-half.x, -half.y}; break;
        case Side::BottomRight: at = {half.x, -half.y}; break;
    }
    return at + offset;
}

void UIAnchor::Update() {
    // Only on change, so tweens on the anchored object are not fought every frame.
    if (Canvas::UnitsSize() != appliedFor_ || side != appliedSide_ || offset != appliedOffset_) Apply();
}

void UIAnchor::Apply() {
    // Recorded here so that Update stays quiet until one of the three inputs differs.
    appliedFor_ = Canvas::UnitsSize();
    appliedSide_ = side;
    appliedOffset_ = offset;
    const glm::vec2 at = Target();
    SceneObject& o = Object();
    const SceneObject* canvas = o.Parent() != nullptr ? Canvas::CanvasOf(*o.Parent()) : nullptr;
    // Directly under the canvas the target already is a local position; deeper down it has to go
    // through world space.
    if (canvas == nullptr || canvas == o.Parent()) {
        o.SetLocalPosition({at.x, at.y, o.LocalPosition().z});
        return;
    }
    // Column 3 is the matrix's translation: x and y are replaced, the present depth carries over.
    const float z = glm::vec3(Canvas::UiMatrix(o)[3]).z;
    o.SetPosition(glm::vec3(canvas->LocalToWorld() * glm::vec4(at, z, 1.0f)));
}

}  // namespace vt::engine
