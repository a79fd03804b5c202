#pragma once
// The cooking bar's produce as closed runtime meshes, one per crop, so the
// knife can cut them: each crop's skin colours, and the colour of its flesh
// that the cut faces show.
#include <memory>

#include "core/field_type.h"
#include "platform/color.h"
#include "platform/mesh.h"

namespace vt {

std::shared_ptr<const RuntimeMesh> BarProduceMesh(FieldType crop);
Color CrossSectionColor(FieldType crop);

}  // namespace vt
