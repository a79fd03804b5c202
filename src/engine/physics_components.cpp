// Colliders, rigid bodies, the Physics queries and the PhysicsWorld subsystem.
#include <cmath>

#include "engine/physics_world.h"
#include "platform/log.h"

namespace vt::engine {
namespace {

// Carries the state of game components into a Bullet world and lets game code query it. A collider
// binds itself when enabled and describes its shape on request. A rigid body keeps its own
// settings and velocities, and a changed setting makes the world rebuild the object's colliders.
// While a Bullet body exists it holds the live velocity; without one the fields here take over.
// Physics queries use the current application's world and come back empty if there is none.
btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }

// Goes through the component's own scene, unlike Running, which has no component to start from and
// needs a current application.
PhysicsWorld* WorldOf(const Component& c) { return c.GetScene().App().GetSubsystem<PhysicsWorld>(); }

WorldImpl* Running() {
    if (!Application::HasCurrent()) return nullptr;
    PhysicsWorld* w = Application::Current().GetSubsystem<PhysicsWorld>();
    return w != nullptr ? &w->Internals() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- Collider

Collider::~Collider() {
    // Normally gone already through OnDisable; never leave Bullet pointing at us.
    if (binding_ != nullptr) binding_->world->Unregister(*this, false);
}

// Rebuild sets the Bullet group, mask and response flag from this value, so a switch is announced
// like a change of shape.
void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const { return Object().GetComponent<Rigidbody>(); }

// Without a world the collider stays unbound; AdoptOnce picks it up when a world first syncs or
// answers a query.
void Collider::OnEnable() {
    if (PhysicsWorld* w = WorldOf(*this)) w->Internals().Register(*this);
}

// Uses the binding's own world, not a fresh lookup, and asks for exit messages for the pairs that
// end here.
void Collider::OnDisable() {
    if (binding_ != nullptr) binding_->world->Unregister(*this, true);
}

ShapeDesc BoxCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.size = size_;
    return d;
}

ShapeDesc SphereCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.radius = radius_;
    return d;
}

ShapeDesc CapsuleCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.radius = radius_;
    // The full height, caps included: BuildShape takes two radii off, so height 2 and radius 0.5
    // at scale 1 leave a straight part of 1.
    d.height = height_;
    d.direction = direction_;
    return d;
}

ShapeDesc MeshCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::ConvexMesh;
    // Borrowed, not copied: the description may be used only while this collider's points are
    // alive. Rebuild builds the shape from it at once.
    d.points = &points_;
    return d;
}

// ---------------------------------------------------------------- Rigidbody

Rigidbody::~Rigidbody() {
    if (body_ != nullptr) body_->rigidbody = nullptr;
}

// Rebuilds the Bullet objects of the object's bound colliders. Velocities survive because
// RemoveObject pulls them into this component first and Rebuild hands them back.
void Rigidbody::Changed() {
    if (PhysicsWorld* w = WorldOf(*this)) w->Internals().RefreshObject(Object());
}

void Rigidbody::OnEnable() { Changed(); }
void Rigidbody::OnDisable() { Changed(); }

void Rigidbody::SetMass(float mass) {
    if (mass == mass_) return;
    mass_ = mass;
    Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    Changed();
}

void Rigidbody::SetSleepThreshold(float threshold) {
    if (!std::isfinite(threshold) || threshold < 0.0f || threshold == sleepThreshold_) return;
    sleepThreshold_ = threshold;
    Changed();
}

glm::vec3 Rigidbody::Velocity() const { return body_ != nullptr ? ToGlm(body_->Body()->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (body_ == nullptr) {
        velocity_ = velocity;
        return;
    }
    body_->Body()->setLinearVelocity(ToBt(velocity));
    WorldImpl::Wake(*body_);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return body_ != nullptr ? ToGlm(body_->Body()->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (body_ == nullptr) {
        angularVelocity_ = velocity;
        return;
    }
    body_->Body()->setAngularVelocity(ToBt(velocity));
    WorldImpl::Wake(*body_);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) return;  // kinematic bodies go where they are put
    if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) {
        Log::Warn(Object().Name() + ": ignored a non-finite force");
        return;
    }
    // Same fallback as in Rebuild, so both work with a mass of 1 when the set one is unusable.
    const float mass = (std::isfinite(mass_) && mass_ > 0.0f) ? mass_ : 1.0f;
    btRigidBody* body = body_ != nullptr ? body_->Body() : nullptr;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            // Force and Acceleration act over the next step; mass 2 and acceleration 3 give force
            // 6. Without a body the sum waits in pendingForce_.
            const glm::vec3 f = mode == ForceMode::Force ? force : force * mass;
            if (body != nullptr) body->applyCentralForce(ToBt(f));
            else pendingForce_ += f;
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            // Impulse and VelocityChange alter the velocity at once: impulse 6 on mass 2 adds 3.
            const glm::vec3 dv = mode == ForceMode::Impulse ? force / mass : force;
            if (body != nullptr) body->setLinearVelocity(body->getLinearVelocity() + ToBt(dv));
            else velocity_ += dv;
            break;
        }
    }
    if (body_ != nullptr) WorldImpl::Wake(*body_);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    Object().SetPosition(position);
    if (!isKinematic_) return;  // a dynamic body is teleported by the next push
    // The flag makes the next Sync leave the old interpolation pose in place. Without it the
    // kinematic colliders would teleport and not push what stands in the way.
    for (Collider* c : Object().GetComponents<Collider>())
        if (c->binding_ != nullptr) c->binding_->smoothMove = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    Object().SetRotation(rotation);
    if (!isKinematic_) return;
    for (Collider* c : Object().GetComponents<Collider>())
        if (c->binding_ != nullptr) c->binding_->smoothMove = true;
}

void Rigidbody::Sleep() {
    if (body_ == nullptr) return;
    btRigidBody* body = body_->Body();
    // Both speeds are cleared first, otherwise the body would carry on with them when next woken.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const { return body_ != nullptr && !body_->Body()->isActive(); }

// ---------------------------------------------------------------- Physics

glm::vec3 Ray::GetPoint(float distance) const {
    const float len = glm::length(direction);
    // Dividing by the length makes distance count in world units: direction (0,0,2) and distance 3
    // go 3 along Z, not 6. A zero direction gives the origin.
    return len > 0.0f ? origin + direction * (distance / len) : origin;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius) {
    WorldImpl* w = Running();
    return w != nullptr ? w->OverlapSphere(centre, radius) : std::vector<Collider*>{};
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance) {
    WorldImpl* w = Running();
    return w != nullptr ? w->RaycastAll(ray, maxDistance) : std::vector<RaycastHit>{};
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance) {
    // RaycastAll sorts nearest first, so the front is the closest hit; the cost is that of
    // collecting all of them.
    auto hits = RaycastAll(ray, maxDistance);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

glm::vec3 Physics::Gravity() {
    WorldImpl* w = Running();
    return w != nullptr ? w->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    if (WorldImpl* w = Running()) w->SetGravity(gravity);
}

// Pushes moved transforms into Bullet without a step, for queries that must see moves made since
// the last one.
void Physics::SyncTransforms() {
    if (WorldImpl* w = Running()) w->Sync();
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }
void PhysicsWorld::OnSceneCleared() { impl_->Forget(); }

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius) {
    return impl_->OverlapSphere(centre, radius);
}
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance) {
    return impl_->RaycastAll(ray, maxDistance);
}
glm::vec3 PhysicsWorld::Gravity() const { return impl_->Gravity(); }
void PhysicsWorld::SetGravity(const glm::vec3& gravity) { impl_->SetGravity(gravity); }
void PhysicsWorld::SyncTransforms() { impl_->Sync(); }
std::size_t PhysicsWorld::ColliderCount() const { return impl_->Count(); }

}  // namespace vt::engine
