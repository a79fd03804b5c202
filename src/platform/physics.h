#pragma once
// Collision and rigid bodies the game is written against. Colliders belong to scene
// objects and carry their object's tag; triggers report enter, stay and exit to the
// components of both objects; `Physics` answers sphere overlaps and ray casts.
// The simulation itself lives behind `PhysicsWorld`, an engine subsystem.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine.h"

namespace vt {
namespace engine {

class PhysicsWorld;
class Rigidbody;
class WorldImpl;        // Bullet's side of the world
class ColliderBinding;  // the world's record of a registered collider

enum class Axis { X = 0, Y = 1, Z = 2 };

// What the world builds a collision shape from, in the object's local units.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, ConvexMesh };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;  // capsule: end to end, caps included
    Axis direction = Axis::Y;
    const std::vector<glm::vec3>* points = nullptr;
};

// A collision volume of its object. While active and enabled it is in the world;
// a trigger overlaps instead of colliding and reports to both objects' components.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape from the object's origin, in local units.
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    SceneObject& AttachedObject() const { return Object(); }
    const std::string& Tag() const { return Object().Tag(); }
    // Attached Rigidbody, if the object has one.
    Rigidbody* AttachedRigidbody() const;

    virtual ShapeDesc Describe() const = 0;
    std::uint64_t ShapeVersion() const { return version_; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    // Setters call this so the world rebuilds the shape before its next step.
    void ShapeChanged() { ++version_; }

private:
    friend class WorldImpl;
    friend class Rigidbody;
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    std::uint64_t version_ = 1;
    std::uint64_t serial_ = 0;  // registration order, for deterministic reports
    ColliderBinding* binding_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    glm::vec3 Size() const { return size_; }
    void SetSize(const glm::vec3& size) { size_ = size; ShapeChanged(); }
    ShapeDesc Describe() const override;

private:
    glm::vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; ShapeChanged(); }
    ShapeDesc Describe() const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; ShapeChanged(); }
    // End to end, caps included.
    float Height() const { return height_; }
    void SetHeight(float height) { height_ = height; ShapeChanged(); }
    Axis Direction() const { return direction_; }
    void SetDirection(Axis axis) { direction_ = axis; ShapeChanged(); }
    ShapeDesc Describe() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

// The convex hull of a point cloud (a mesh's vertices).
class MeshCollider final : public Collider {
public:
    const std::vector<glm::vec3>& Points() const { return points_; }
    void SetPoints(std::vector<glm::vec3> points) { points_ = std::move(points); ShapeChanged(); }
    ShapeDesc Describe() const override;

private:
    std::vector<glm::vec3> points_;
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Makes its object's colliders move: dynamic bodies fall and are pushed, a
// kinematic one follows its transform. The first collider of the object carries
// the mass; further colliders on it follow kinematically.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    static constexpr float kDefaultSleepThreshold = 0.05f;
    // Below this speed (units and radians per second) a body may fall asleep.
    float SleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float threshold);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& velocity);
    // Force and Acceleration act over the next step; Impulse and VelocityChange at once.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Kinematic: moves there over the next step, pushing what is in the way.
    // Dynamic: teleports.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    bool IsSleeping() const;
    // Puts the body to sleep now; anything that moves it or touches it wakes it.
    void Sleep();

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class WorldImpl;
    void Changed();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    float sleepThreshold_ = kDefaultSleepThreshold;
    // Held here while no body is simulated, handed to Bullet once one is.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};
    ColliderBinding* body_ = nullptr;  // the binding that carries the mass
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const;
};

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// Queries on the running application's world; without one they find nothing.
// Like the simulation they see transforms as of the last fixed step (or the last
// SyncTransforms); a collider sits where its object was when it was enabled.
class Physics {
public:
    // Every active collider touching the sphere, triggers included.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray,
                                              float maxDistance = std::numeric_limits<float>::infinity());
    static std::optional<RaycastHit> Raycast(const Ray& ray,
                                             float maxDistance = std::numeric_limits<float>::infinity());
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
    // Pushes transform changes now, for queries that must see this frame's moves.
    static void SyncTransforms();
};

// The collision world: colliders register while active, transforms are pushed
// before each fixed step, dynamic bodies write their pose back, and trigger
// overlaps are reported after it.
class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;
    void OnSceneCleared() override;

    std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance);
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);
    void SyncTransforms();
    // Colliders currently in the world.
    std::size_t ColliderCount() const;

    WorldImpl& Internals() { return *impl_; }  // engine side only

private:
    std::unique_ptr<WorldImpl> impl_;
};

}  // namespace engine

using engine::Axis;
using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::ForceMode;
using engine::MeshCollider;
using engine::Physics;
using engine::PhysicsWorld;
using engine::RaycastHit;
using engine::Ray;
using engine::Rigidbody;
using engine::SphereCollider;

}  // namespace vt
