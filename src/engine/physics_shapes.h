#pragma once
// Bullet collision shapes built from a collider's description and its object's
// scale. Scale is baked into the dimensions, so a capsule keeps round caps under
// uneven scale and a small box never ends up thinner than its margin.
#include <memory>
#include <string>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include "platform/physics.h"

namespace vt::engine {

// Dimensions below this are raised to it, with a warning naming `owner`.
inline constexpr float kMinExtent = 1e-3f;

std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& desc, const glm::vec3& scale, const std::string& owner);

}  // namespace vt::engine
