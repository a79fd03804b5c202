// The farm's objects, widgets and templates.
#include "scene/scene_context.h"

namespace vt {

void BuildFarmContent(SceneContext&) {}

void RegisterFarmTemplates(Application&) {}

}  // namespace vt
