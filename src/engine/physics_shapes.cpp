#include "engine/physics_shapes.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include "platform/log.h"

namespace vt::engine {
namespace {

// Bullet's default margin is 4 cm; hulls add it outside their points, so keep it
// small enough that queries see the shape the game built.
constexpr float kHullMargin = 0.005f;
constexpr float kBoxMargin = 0.04f;
// A hull of a detailed mesh (a cut piece of produce) is reduced to about this
// many points: collision cost grows with them, and the eye cannot tell.
constexpr int kMaxHullPoints = 42;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float Positive(float value, const std::string& owner, const char* what) {
    if (std::isfinite(value) && value >= kMinExtent) return value;
    Log::Warn(owner + ": " + what + " " + std::to_string(value) + " is too small, using a tiny shape");
    return kMinExtent;
}

std::unique_ptr<btCollisionShape> Tiny() { return std::make_unique<btSphereShape>(kMinExtent); }

std::unique_ptr<btCollisionShape> Box(const ShapeDesc& d, const glm::vec3& s, const std::string& owner) {
    const glm::vec3 full = glm::abs(d.size * s);
    const btVector3 half(Positive(full.x, owner, "box size x") * 0.5f, Positive(full.y, owner, "box size y") * 0.5f,
                         Positive(full.z, owner, "box size z") * 0.5f);
    auto box = std::make_unique<btBoxShape>(half);
    // The margin lies inside a box; it must stay thinner than the box itself.
    box->setMargin(std::min<btScalar>(kBoxMargin, half.minAxis() * 0.5f));
    return box;
}

std::unique_ptr<btCollisionShape> Sphere(const ShapeDesc& d, const glm::vec3& s, const std::string& owner) {
    const glm::vec3 a = glm::abs(s);
    return std::make_unique<btSphereShape>(Positive(d.radius * std::max({a.x, a.y, a.z}), owner, "sphere radius"));
}

std::unique_ptr<btCollisionShape> Capsule(const ShapeDesc& d, const glm::vec3& s, const std::string& owner) {
    const int axis = static_cast<int>(d.direction);
    const glm::vec3 a = glm::abs(s);
    const float along = a[axis];
    const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    const float radius = Positive(d.radius * across, owner, "capsule radius");
    // Bullet's height is the straight part between the caps.
    const float straight = std::max(0.0f, std::isfinite(d.height) ? d.height * along - 2.0f * radius : 0.0f);
    switch (d.direction) {
        case Axis::X: return std::make_unique<btCapsuleShapeX>(radius, straight);
        case Axis::Z: return std::make_unique<btCapsuleShapeZ>(radius, straight);
        case Axis::Y: break;
    }
    return std::make_unique<btCapsuleShape>(radius, straight);
}

std::unique_ptr<btCollisionShape> Hull(const ShapeDesc& d, const glm::vec3& s, const std::string& owner) {
    auto hull = std::make_unique<btConvexHullShape>();
    int added = 0;
    if (d.points != nullptr) {
        for (const glm::vec3& p : *d.points) {
            if (!Finite(p)) continue;
            const glm::vec3 q = p * s;
            hull->addPoint(btVector3(q.x, q.y, q.z), false);
            ++added;
        }
    }
    if (added == 0) {
        Log::Warn(owner + ": a mesh collider without points, using a tiny shape");
        return Tiny();
    }
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    if (added > kMaxHullPoints) {
        btShapeHull reduced(hull.get());
        if (reduced.buildHull(kHullMargin) && reduced.numVertices() >= 4) {
            auto small = std::make_unique<btConvexHullShape>();
            for (int i = 0; i < reduced.numVertices(); ++i) small->addPoint(reduced.getVertexPointer()[i], false);
            small->recalcLocalAabb();
            small->setMargin(kHullMargin);
            return small;
        }
    }
    return hull;
}

}  // namespace

std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& desc, const glm::vec3& scale, const std::string& owner) {
    const glm::vec3 s = Finite(scale) ? scale : glm::vec3(1.0f);
    switch (desc.kind) {
        case ShapeDesc::Kind::Box: return Box(desc, s, owner);
        case ShapeDesc::Kind::Sphere: return Sphere(desc, s, owner);
        case ShapeDesc::Kind::Capsule: return Capsule(desc, s, owner);
        case ShapeDesc::Kind::ConvexMesh: return Hull(desc, s, owner);
    }
    return Tiny();
}

}  // namespace vt::engine
