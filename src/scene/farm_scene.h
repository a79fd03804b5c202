#pragma once
// Names of the farm's templates, shared by the farm's scene builders.
#include <string>

#include "core/field_type.h"
#include "farm/staff_manager.h"
#include "farm/the_field.h"
#include "platform/engine.h"

namespace vt {

std::string SeedTemplate(FieldType crop);
std::string FruitTemplate(FieldType crop);
std::string FruitNoBodyTemplate(FieldType crop);
std::string ProduceModel(FieldType crop);

// How much bigger than their parent's units pile items are drawn.
inline constexpr float kCarryAnchorScale = 4.0f;

// The barn board's rows: the crop icon's scale and the stock text's size.
inline constexpr float kBoardIconScale = 0.9f;
inline constexpr float kBoardTextSize = 0.6f;

// The anchor on a carrier's back that its carry stack piles onto, under the
// carrier's model so the pile turns with it.
SceneObject* BuildCarryAnchor(Scene& scene, SceneObject* model, const std::string& name);

}  // namespace vt
