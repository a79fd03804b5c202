// The store's objects, widgets and templates.
#include "scene/scene_context.h"

namespace vt {

void BuildStoreContent(SceneContext&) {}

void RegisterStoreTemplates(Application&) {}

}  // namespace vt
