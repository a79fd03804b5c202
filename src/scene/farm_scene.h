#pragma once
// Names of the farm's templates, shared by the farm's scene builders.
#include <string>

#include "core/field_type.h"
#include "farm/staff_manager.h"
#include "farm/the_field.h"

namespace vt {

std::string SeedTemplate(FieldType crop);
std::string FruitTemplate(FieldType crop);
std::string FruitNoBodyTemplate(FieldType crop);
std::string ProduceModel(FieldType crop);

}  // namespace vt
