// Screen-level presentation: title overlay and settings.
#include "scene/scene_context.h"

namespace vt {

void BuildPresentationContent(SceneContext&) {}

}  // namespace vt
