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

// Plain props of the bar (counter, board, cookers, knife), flat-shaded.
std::shared_ptr<const RuntimeMesh> BoxMesh(const glm::vec3& size, const Color& color);
// Stands on y = 0, axis along +y.
std::shared_ptr<const RuntimeMesh> CylinderMesh(float radius, float height, const Color& color, int sides = 14);
// A hand pointer (tutorial), tip at the origin pointing down.
std::shared_ptr<const RuntimeMesh> PointerMesh(const Color& color);
Color Rgb(std::uint32_t rgb);

}  // namespace vt
