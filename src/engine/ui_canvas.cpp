/*
 * Converts between screen pixels and UI units. The UI height is fixed at kUiScreenHeight and the
 * width follows the screen's aspect ratio, so one scale serves both axes. Object positions are
 * first taken relative to their canvas, then mapped to pixels.
 */
#include "engine/ui_space.h"
#include "platform/ui.h"

namespace vt::engine {

float Canvas::UnitsWide() {
    const glm::vec2 px = UiScreenPixels();
    return kUiScreenHeight * px.x / px.y;
}

glm::vec2 Canvas::UnitsSize() { return {UnitsWide(), kUiScreenHeight}; }

// The search starts at the object itself, and the nearest canvas wins.
const SceneObject* Canvas::CanvasOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent())
        if (o->GetComponent<Canvas>() != nullptr) return o;
    return nullptr;
}

glm::mat4 Canvas::UiMatrix(const SceneObject& object) {
    const SceneObject* canvas = CanvasOf(object);
    // A canvas is its own origin; returning identity also spares the inverse.
    if (canvas == &object) return glm::mat4(1.0f);
    const glm::mat4 world = object.LocalToWorld();
    // Without a canvas above it, the object's world matrix counts as UI space.
    return canvas != nullptr ? glm::inverse(canvas->LocalToWorld()) * world : world;
}

glm::vec2 Canvas::UiPosition(const SceneObject& object) {
    const glm::vec4 p = UiMatrix(object)[3];
    return {p.x, p.y};
}

glm::vec2 UISystem::ScreenToUI(const glm::vec2& pixel) {
    const glm::vec2 px = UiScreenPixels();
    const float k = kUiScreenHeight / px.y;
    // UI zero is the screen centre; UIToScreen undoes this exactly in reverse order.
    return (pixel - px * 0.5f) * k;
}

glm::vec2 UISystem::UIToScreen(const glm::vec2& ui) {
    const glm::vec2 px = UiScreenPixels();
    const float k = px.y / kUiScreenHeight;
    return ui * k + px * 0.5f;
}

UiRect UISystem::UIToScreen(const UiRect& ui) { return {UIToScreen(ui.min), UIToScreen(ui.max)}; }

glm::vec2 UISystem::WidgetScreenCenter(const SceneObject& object) { return UIToScreen(Canvas::UiPosition(object)); }

}  // namespace vt::engine
