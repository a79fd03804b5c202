#pragma once
// The "Game" scene: head-up display, scene groups of the farm, the store and
// the cooking bar, the level-up pop-up and the managers that run them.
#include "platform/engine.h"

namespace vt {

void BuildGameScene(Scene& scene);
// Templates the game spawns by resource path.
void RegisterGameTemplates(Application& app);

}  // namespace vt
