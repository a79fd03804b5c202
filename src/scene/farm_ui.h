#pragma once
// The farm's widgets: the control button, the guidance hands and the barn's
// upgrade panel.
#include "farm/player.h"
#include "farm/store_of_farm.h"
#include "scene/scene_context.h"

namespace vt {

void BuildFarmControlButton(SceneContext& ctx, Player& player);
void BuildBarnPanel(SceneContext& ctx, StoreOfFarm& barn, Player& player);
void BuildFarmHands(SceneContext& ctx, Player& player);
void BuildDragHint(SceneContext& ctx, const std::vector<glm::vec2>& path);

}  // namespace vt
