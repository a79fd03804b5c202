// The Bullet world behind PhysicsWorld.
#include "engine/physics_world.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics_shapes.h"
#include "platform/log.h"

namespace vt::engine {
namespace {

// A manifold point this close or closer counts as touching.
constexpr btScalar kTouch = 1e-3f;
// Rays without a limit still need an end point; far beyond any scene we build.
constexpr float kFarRay = 5000.0f;

// Each step compares the pairs touching now with those kept from the step before: a new pair
// enters, a kept one stays, a lost one exits. Dispatch passes the phase on to Send, which picks
// the handler.
enum TriggerPhase { kEnter, kStay, kExit };

// Static and kinematic colliders share one group and leave it out of their mask, so they do not
// meet each other; triggers and dynamic bodies accept all groups. A pair needs both masks to
// agree.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kAll = btBroadphaseProxy::AllFilter;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// glm's constructor takes w first, Bullet's takes it last; mixing up the order would still compile
// and give wrong rotations.
glm::quat ToGlm(const btQuaternion& q) { return {float(q.w()), float(q.x()), float(q.y()), float(q.z())}; }
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsTrigger(const btCollisionObject* o) { return !o->hasContactResponse(); }

Rigidbody* ActiveBodyOf(const SceneObject& o) {
    Rigidbody* rb = o.GetComponent<Rigidbody>();
    return (rb != nullptr && rb->IsActiveAndEnabled()) ? rb : nullptr;
}

// Serials decide first, so handlers run in registration order and not by address; the addresses
// only break ties. The set operations in UpdateTriggers need both lists sorted by this one order.
bool PairLess(const TriggerPair& p, const TriggerPair& q) {
    return std::tie(p.order, p.a, p.b) < std::tie(q.order, q.a, q.b);
}

// Overlap of two convex shapes: GJK on their cores, then the margins around them.
bool ShapesTouch(const btCollisionObject& a, const btCollisionObject& b) {
    const btCollisionShape* sa = a.getCollisionShape();
    const btCollisionShape* sb = b.getCollisionShape();
    if (!sa->isConvex() || !sb->isConvex()) return false;
    const auto* ca = static_cast<const btConvexShape*>(sa);
    const auto* cb = static_cast<const btConvexShape*>(sb);
    const btTransform& ta = a.getWorldTransform();
    const btTransform& tb = b.getWorldTransform();
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(ca, ta, cb, tb, guess, r)) return true;  // the cores intersect
    // A sphere's core is its centre and its margin is its radius: two spheres of radius 0.5 with
    // centres 1.0005 apart leave a gap of 0.0005, within kTouch, and so touch.
    return r.distance - ca->getMarginNonVirtual() - cb->getMarginNonVirtual() <= kTouch;
}

// Calls the trigger message on every active component of `self`'s object, with
// `other` as the argument. Everything is re-checked between calls, as handlers
// may disable or destroy either side, or the whole scene.
void Send(const Ref<Collider>& selfRef, const Ref<Collider>& otherRef, int phase, bool requireRegistered,
          bool (*registered)(const Collider&)) {
    Collider* self = selfRef.Get();
    if (self == nullptr || otherRef.Get() == nullptr) return;
    Ref<SceneObject> target(&self->Object());
    std::vector<Ref<Component>> components;
    components.reserve(target->Components().size());
    // The list is copied because a handler may add or remove components, which would upset a loop
    // over the object's own list.
    for (const auto& c : target->Components()) components.emplace_back(c.get());
    for (const Ref<Component>& ref : components) {
        Collider* other = otherRef.Get();
        self = selfRef.Get();
        if (other == nullptr || !target || target->IsDestroyed() || !target->ActiveInHierarchy()) return;
        // Exit messages are sent without this demand, since Unregister drops the binding before it
        // reports the end of a pair.
        if (requireRegistered && (self == nullptr || !registered(*self) || !registered(*other))) return;
        Component* c = ref.Get();
        if (c == nullptr || !c->IsActiveAndEnabled()) continue;
        switch (phase) {
            case kEnter: c->OnTriggerEnter(*other); break;
            case kStay: c->OnTriggerStay(*other); break;
            default: c->OnTriggerExit(*other); break;
        }
    }
}

}  // namespace

// The version is a cheap first test; a different one only means the transform may have changed, so
// the values are compared as well. A root is compared by its local parts, a child by its world
// matrix, and gaining or losing a parent counts as a move.
bool ColliderBinding::Moved() const {
    const SceneObject& o = collider->Object();
    if (o.TransformVersion() == pushedVersion) return false;
    if (o.Parent() == nullptr) {
        return !pushedAsRoot || o.LocalPosition() != pushedPosition || o.LocalRotation() != pushedRotation ||
               o.LocalScale() != pushedScale;
    }
    return pushedAsRoot || o.LocalToWorld() != pushed;
}

// Must follow each push to Bullet and each write-back, or the next Sync takes the same pose for a
// new move. Stores just the form that Moved will compare.
void ColliderBinding::MarkPushed() {
    const SceneObject& o = collider->Object();
    pushedVersion = o.TransformVersion();
    pushedAsRoot = o.Parent() == nullptr;
    if (pushedAsRoot) {
        pushedPosition = o.LocalPosition();
        pushedRotation = o.LocalRotation();
        pushedScale = o.LocalScale();
    } else {
        pushed = o.LocalToWorld();
    }
}

TriggerAwareDispatcher::TriggerAwareDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&TriggerAwareDispatcher::NearCallback);
}

void TriggerAwareDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                                       btDispatcher* dispatcher) {
    // The list holds only the pairs of the latest pass; UpdateTriggers works out enter and exit
    // from it, so leftovers would keep ended pairs alive.
    touching_.clear();
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
}

void TriggerAwareDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                          const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Pairs without a trigger take Bullet's usual path to contacts. With a trigger, only the
    // touching test runs and no manifold is made.
    if (!IsTrigger(a) && !IsTrigger(b)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    auto& self = static_cast<TriggerAwareDispatcher&>(dispatcher);
    if (self.needsCollision(a, b) && ShapesTouch(*a, *b)) self.touching_.emplace_back(a, b);
}

bool TriggerAwareDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    const Collider* ca = ColliderOf(a);
    const Collider* cb = ColliderOf(b);
    if (ca != nullptr && cb != nullptr && &ca->Object() == &cb->Object()) return false;  // an object never meets itself
    // Bullet's own test rejects a pair when both sides sleep, which would hide a static collider
    // resting inside a static trigger, so trigger pairs skip it.
    if (IsTrigger(a) || IsTrigger(b)) return true;
    return btCollisionDispatcher::needsCollision(a, b);
}

namespace {

// Bullet's default pools hold 4,096 contact manifolds and 4,096 collision
// algorithms (880 and 192 bytes each, about 4 MB, every entry touched at
// start). The farm and the store make no contacts at all (their triggers are
// distance tests); the bar's heaps of cut pieces make thousands, far past any
// pool worth keeping, and a pair beyond the pool is allocated on its own. A
// small pool keeps the few resting contacts of a quiet scene together.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

}  // namespace

// Bullet keeps plain pointers to the dispatcher, broadphase, solver and configuration and does not
// own them, so they must outlive world_.
WorldImpl::WorldImpl()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<TriggerAwareDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    world_->setGravity(ToBt(gravity_));
    // Resting static objects keep their bounds; we refresh them when they move.
    world_->setForceUpdateAllAabbs(false);
}

// Each Bullet object leaves the world before it is freed, and bodies hand their velocities back.
// Clearing binding_ keeps a collider that outlives the world from calling into it.
WorldImpl::~WorldImpl() {
    for (auto& b : bindings_) {
        RemoveObject(*b);
        b->collider->binding_ = nullptr;
    }
    bindings_.clear();
    bound_.clear();
}

// ---------------------------------------------------------------- registration

void WorldImpl::Register(Collider& c) {
    if (c.binding_ != nullptr || !c.IsActiveAndEnabled() || c.Object().IsDestroyed()) return;
    auto owned = std::make_unique<ColliderBinding>();
    owned->collider = &c;
    owned->world = this;
    owned->index = bindings_.size();
    c.binding_ = owned.get();
    // A serial is given once and survives disabling, so the order of messages and query results
    // stays the same when the collider comes back; 0 means none given yet.
    if (c.serial_ == 0) c.serial_ = ++nextSerial_;
    bindings_.push_back(std::move(owned));
    // Counted before the rebuild, since RefreshObject returns at once for an object that is not in
    // bound_.
    ++bound_[&c.Object()];
    // With an active body all of the object's bound colliders are rebuilt, as the new one may come
    // earlier in the component list and take over the mass.
    if (ActiveBodyOf(c.Object()) != nullptr) {
        RefreshObject(c.Object());
    } else {
        Rebuild(*c.binding_, BodyKind::Static, nullptr);
    }
}

void WorldImpl::Unregister(Collider& c, bool report) {
    ColliderBinding* b = c.binding_;
    if (b == nullptr) return;
    // Read first, because RemoveObject clears it.
    Rigidbody* carried = b->rigidbody;
    RemoveObject(*b);
    c.binding_ = nullptr;
    const std::size_t i = b->index;
    // The last binding fills the gap, so removal needs no shifting: taking index 1 of 4 moves
    // index 3 into slot 1, and its stored index must follow. pop_back frees the removed binding,
    // so b must not be used after it.
    if (i + 1 != bindings_.size()) {
        std::swap(bindings_[i], bindings_.back());
        bindings_[i]->index = i;
    }
    bindings_.pop_back();

    SceneObject& o = c.Object();
    if (const auto it = bound_.find(&o); it != bound_.end() && --it->second <= 0) bound_.erase(it);
    if (carried != nullptr && carried->IsActiveAndEnabled() && !o.IsDestroyed() && o.ActiveInHierarchy())
        RefreshObject(o);  // another collider of the object takes the mass

    // Pairs with this collider end now, while it is still alive to be named.
    std::vector<TriggerPair> ended;
    std::erase_if(overlaps_, [&](const TriggerPair& p) {
        if (p.a != &c && p.b != &c) return false;
        ended.push_back(p);
        return true;
    });
    // The pairs are out of overlaps_ before handlers run, so a handler that unregisters more
    // colliders cannot end one twice. The destructor passes false, as no handler should be given a
    // collider that is being destroyed.
    if (report) Dispatch(ended, kExit, false);
}

void WorldImpl::RefreshObject(SceneObject& o) {
    // Most bodies that change carry no collider (produce in flight): nothing
    // to rebuild, so the body is looked up only once a bound collider is found.
    if (!bound_.contains(&o)) return;
    Rigidbody* rb = nullptr;
    bool bodyFound = false;
    bool massTaken = false;
    // Component order decides who carries the mass: for a non-kinematic body with three bound
    // colliders, the first becomes dynamic and the other two kinematic. With a kinematic body all
    // become kinematic, and with no active body all become static.
    for (const auto& component : o.Components()) {
        if (component->IsDestroyed()) continue;
        auto* c = dynamic_cast<Collider*>(component.get());
        if (c == nullptr || c->binding_ == nullptr) continue;
        if (!bodyFound) {
            rb = ActiveBodyOf(o);
            bodyFound = true;
        }
        BodyKind kind = BodyKind::Static;
        if (rb != nullptr) kind = (rb->IsKinematic() || massTaken) ? BodyKind::Kinematic : BodyKind::Dynamic;
        massTaken = massTaken || kind == BodyKind::Dynamic;
        Rebuild(*c->binding_, kind, kind == BodyKind::Dynamic ? rb : nullptr);
    }
}

void WorldImpl::AdoptOnce() {
    if (adopted_) return;
    adopted_ = true;
    // Colliders enabled before this world was added never found it.
    if (!Application::HasCurrent()) return;
    Application& app = Application::Current();
    PhysicsWorld* mine = app.GetSubsystem<PhysicsWorld>();
    if (mine == nullptr || &mine->Internals() != this) return;
    for (Collider* c : app.GetScene().FindObjectsOfType<Collider>(true))
        if (c->binding_ == nullptr && c->IsActiveAndEnabled()) Register(*c);
}

// Drops pairs with a side that no longer exists and sends no exit for them, as there is nothing
// left to name.
void WorldImpl::Forget() {
    std::erase_if(overlaps_, [](const TriggerPair& p) { return !p.trigger || !p.other; });
}

// ---------------------------------------------------------------- Bullet objects

btTransform WorldImpl::PoseOf(const ColliderBinding& b) const {
    const SceneObject& o = b.collider->Object();
    glm::quat r = o.Rotation();
    const float len = glm::length(r);
    r = (std::isfinite(len) && len > 1e-6f) ? r / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The centre is scaled, then turned, then moved: centre (0,1,0), scale 2, a quarter turn about
    // Z and position (5,0,0) put the shape at (3,0,0). WriteBack undoes this.
    glm::vec3 p = o.Position() + r * (o.LossyScale() * b.collider->Center());
    if (!Finite(p)) p = glm::vec3(0.0f);
    return btTransform(ToBt(r), ToBt(p));
}

// Velocities are pulled while the body still exists, then the object leaves the world and is
// freed. The shape goes last, since the object points to it. A binding without an object is left
// alone.
void WorldImpl::RemoveObject(ColliderBinding& b) {
    if (!b.object) return;
    if (b.rigidbody != nullptr) {
        if (btRigidBody* body = b.Body()) PullState(*b.rigidbody, *body);
        b.rigidbody->body_ = nullptr;
        b.rigidbody = nullptr;
    }
    world_->removeCollisionObject(b.object.get());
    b.object.reset();
    b.shape.reset();
}

// Replaces the whole Bullet object, so kind, shape, group and mass settings are decided in one
// place. The rb pointer is passed by value, so Sync can hand in b.rigidbody although RemoveObject
// clears that field.
void WorldImpl::Rebuild(ColliderBinding& b, BodyKind kind, Rigidbody* rb) {
    RemoveObject(b);
    if (kind == BodyKind::Dynamic && rb == nullptr) kind = BodyKind::Kinematic;
    Collider& c = *b.collider;
    const SceneObject& o = c.Object();
    b.kind = kind;
    b.shapeScale = o.LossyScale();
    b.shapeVersion = c.ShapeVersion();
    b.shape = BuildShape(c.Describe(), b.shapeScale, o.Name());
    const btTransform pose = PoseOf(b);

    const bool trigger = c.IsTrigger();
    const int group = trigger ? kTriggerGroup : (kind == BodyKind::Dynamic ? kDynamicGroup : kStaticGroup);
    const int mask = (trigger || kind == BodyKind::Dynamic) ? kAll : (kAll ^ kStaticGroup);

    if (kind == BodyKind::Static) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(b.shape.get());
        object->setWorldTransform(pose);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object->setUserPointer(&c);
        world_->addCollisionObject(object.get(), group, mask);
        // Asleep, so the step skips its bounds; Sync refreshes them when it moves.
        object->forceActivationState(ISLAND_SLEEPING);
        b.object = std::move(object);
    } else {
        float mass = 0.0f;
        btVector3 inertia(0, 0, 0);
        if (kind == BodyKind::Dynamic) {
            mass = rb->Mass();
            if (!std::isfinite(mass) || mass <= 0.0f) {
                Log::Warn(o.Name() + ": a rigid body's mass must be positive, using 1");
                mass = 1.0f;
            }
            b.shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = 0.6f;
        info.m_restitution = 0.0f;
        info.m_angularDamping = 0.05f;
        const float sleep = rb != nullptr ? rb->SleepThreshold() : Rigidbody::kDefaultSleepThreshold;
        info.m_linearSleepingThreshold = sleep;
        info.m_angularSleepingThreshold = sleep;
        auto body = std::make_unique<btRigidBody>(info);
        int flags = body->getCollisionFlags();
        // Bullet marks a body of zero mass as static, so that flag is swapped for the kinematic
        // one.
        if (kind == BodyKind::Kinematic)
            flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body->setCollisionFlags(flags);
        body->setUserPointer(&c);
        // Kept awake so that each step refreshes its bounds; the world skips the bounds of
        // sleeping objects.
        if (kind == BodyKind::Kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
        // Must be set before addRigidBody, which otherwise gives the body the world's gravity.
        if (kind == BodyKind::Dynamic && !rb->UseGravity()) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        world_->addRigidBody(body.get(), group, mask);
        if (kind == BodyKind::Dynamic) {
            if (!rb->UseGravity()) body->setGravity(btVector3(0, 0, 0));
            if (rb->FreezeRotation()) body->setAngularFactor(0.0f);
            body->setLinearVelocity(ToBt(rb->velocity_));
            body->setAngularVelocity(ToBt(rb->angularVelocity_));
            // The force collected while there was no body moves into Bullet here and is then
            // cleared, so that a later rebuild does not apply it again.
            if (rb->pendingForce_ != glm::vec3(0.0f)) body->applyCentralForce(ToBt(rb->pendingForce_));
            rb->pendingForce_ = glm::vec3(0.0f);
            b.rigidbody = rb;
            rb->body_ = &b;
        }
        b.object = std::move(body);
    }
    b.MarkPushed();
    b.smoothMove = false;
}

void WorldImpl::PullState(Rigidbody& rb, const btRigidBody& body) {
    rb.velocity_ = ToGlm(body.getLinearVelocity());
    rb.angularVelocity_ = ToGlm(body.getAngularVelocity());
}

void WorldImpl::Wake(ColliderBinding& b) {
    if (btRigidBody* body = b.Body()) body->activate(true);
}

// ---------------------------------------------------------------- stepping

void WorldImpl::Sync() {
    AdoptOnce();
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        ColliderBinding& b = *bindings_[i];
        const SceneObject& o = b.collider->Object();
        const bool reshaped = b.shapeVersion != b.collider->ShapeVersion();
        if (!reshaped && !b.Moved()) continue;  // the common case: nothing moved
        // Scale is baked into the shape, so a new scale needs a rebuild where a new position or
        // rotation only needs a new pose.
        if (reshaped || o.LossyScale() != b.shapeScale) {
            Rebuild(b, b.kind, b.rigidbody);
            continue;
        }
        const btTransform pose = PoseOf(b);
        btCollisionObject* object = b.object.get();
        object->setWorldTransform(pose);
        if (b.kind == BodyKind::Kinematic) {
            // A plain transform change teleports; MovePosition leaves the old pose so Bullet
            // derives the velocity that pushes bodies in the way.
            if (!b.smoothMove) b.Body()->setInterpolationWorldTransform(pose);
        } else if (b.kind == BodyKind::Dynamic) {
            // A dynamic body moved by the game is teleported and woken, so that it reacts to its
            // new place; its velocity is kept.
            b.Body()->setInterpolationWorldTransform(pose);
            b.Body()->activate(true);
        }
        // Sleeping static objects are skipped when the step refreshes bounds, so the broadphase
        // learns of their move only here.
        world_->updateSingleAabb(object);
        b.MarkPushed();
        b.smoothMove = false;
    }
}

void WorldImpl::WriteBack() {
    for (auto& owned : bindings_) {
        ColliderBinding& b = *owned;
        if (b.kind != BodyKind::Dynamic || b.rigidbody == nullptr) continue;
        const btRigidBody* body = b.Body();
        if (!body->isActive()) continue;
        const btTransform& t = body->getWorldTransform();
        const glm::quat r = glm::normalize(ToGlm(t.getRotation()));
        SceneObject& o = b.collider->Object();
        o.SetRotation(r);
        // Takes the scaled and turned centre off again: with the values of the example in PoseOf,
        // a body at (3,0,0) gives the object position (5,0,0).
        o.SetPosition(ToGlm(t.getOrigin()) - r * (b.shapeScale * b.collider->Center()));
        // Without this the next Sync would see the written pose as a move and wake the body each
        // step, so it could never come to rest.
        b.MarkPushed();
    }
}

// The order matters: changes made by the game go in first, simulated poses come out next, and
// triggers are reported last, so that handlers read the new transforms.
void WorldImpl::Step(float dt) {
    Sync();
    if (dt > 0.0f && std::isfinite(dt)) world_->stepSimulation(dt, 0);  // exactly one step of dt
    WriteBack();
    UpdateTriggers();
}

void WorldImpl::UpdateTriggers() {
    std::vector<TriggerPair> now;
    for (auto [a, b] : dispatcher_->Touching()) {
        Collider* ca = ColliderOf(a);
        Collider* cb = ColliderOf(b);
        if (ca == nullptr || cb == nullptr) continue;
        if (!IsTrigger(a)) std::swap(ca, cb);
        TriggerPair p;
        p.trigger = ca;
        p.other = cb;
        p.a = std::min(ca, cb);
        p.b = std::max(ca, cb);
        const std::uint64_t lo = std::min(ca->serial_, cb->serial_);
        const std::uint64_t hi = std::max(ca->serial_, cb->serial_);
        // Serials 7 and 3 give (3 << 32) | 7 whichever side comes first, so the pair sorts the
        // same in each step.
        p.order = (lo << 32) | (hi & 0xffffffffu);
        now.push_back(std::move(p));
    }
    std::sort(now.begin(), now.end(), PairLess);
    now.erase(std::unique(now.begin(), now.end(),
                          [](const TriggerPair& p, const TriggerPair& q) { return p.a == q.a && p.b == q.b; }),
              now.end());

    std::vector<TriggerPair> entered, stayed, exited;
    // With pairs 1 and 2 touching now and 2 and 3 before, 1 enters, 2 stays and 3 exits.
    std::set_difference(now.begin(), now.end(), overlaps_.begin(), overlaps_.end(), std::back_inserter(entered), PairLess);
    std::set_intersection(now.begin(), now.end(), overlaps_.begin(), overlaps_.end(), std::back_inserter(stayed), PairLess);
    std::set_difference(overlaps_.begin(), overlaps_.end(), now.begin(), now.end(), std::back_inserter(exited), PairLess);
    // The new set is in place before any handler runs; they may change the world.
    overlaps_ = std::move(now);
    // Exits may name colliders that have left the world. Enters and stays need both sides still
    // registered, as an earlier handler may have disabled one.
    Dispatch(exited, kExit, false);
    Dispatch(entered, kEnter, true);
    Dispatch(stayed, kStay, true);
}

void WorldImpl::Dispatch(const std::vector<TriggerPair>& pairs, int phase, bool requireRegistered) {
    auto registered = [](const Collider& c) { return c.binding_ != nullptr; };
    for (const TriggerPair& p : pairs) {
        Send(p.trigger, p.other, phase, requireRegistered, registered);
        Send(p.other, p.trigger, phase, requireRegistered, registered);
    }
}

// ---------------------------------------------------------------- queries

std::vector<Collider*> WorldImpl::OverlapSphere(const glm::vec3& centre, float radius) {
    if (!Finite(centre) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Warn("OverlapSphere: ignored a sphere with a non-finite centre or a negative radius");
        return {};
    }
    // This adopts but does not sync: the query sees the poses of the last Sync or step, so call
    // SyncTransforms first when transforms have just moved.
    AdoptOnce();
    btSphereShape shape(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));

    struct Collect final : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        std::vector<Collider*> found;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > kTouch) return 0;
            const btCollisionObject* o = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
            if (Collider* c = ColliderOf(o)) found.push_back(c);
            return 0;
        }
    } collect;
    collect.probe = &probe;
    // The probe poses as a dynamic body because static and kinematic masks refuse their own group.
    // Triggers are found too, as nothing here filters them.
    collect.m_collisionFilterGroup = kDynamicGroup;
    collect.m_collisionFilterMask = kAll;
    world_->contactTest(&probe, collect);

    auto& found = collect.found;
    // One collider can give several contact points. Sorting by serial puts its entries side by
    // side for unique and makes the order of the result repeatable.
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<RaycastHit> WorldImpl::RaycastAll(const Ray& ray, float maxDistance) {
    const float len = glm::length(ray.direction);
    if (!Finite(ray.origin) || !std::isfinite(len) || len < 1e-8f) {
        Log::Warn("RaycastAll: ignored a ray without a usable origin or direction");
        return {};
    }
    // NaN fails the comparison with zero, so it needs its own test; infinity passes and is cut to
    // kFarRay below.
    if (std::isnan(maxDistance) || maxDistance <= 0.0f) return {};
    AdoptOnce();
    const float reach = std::min(maxDistance, kFarRay);
    const glm::vec3 dir = ray.direction / len;
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + dir * reach);
    btCollisionWorld::AllHitsRayResultCallback hits(from, to);
    hits.m_collisionFilterGroup = kDynamicGroup;
    hits.m_collisionFilterMask = kAll;
    world_->rayTest(from, to, hits);

    std::vector<RaycastHit> out;
    out.reserve(hits.m_collisionObjects.size());
    for (int i = 0; i < hits.m_collisionObjects.size(); ++i) {
        Collider* c = ColliderOf(hits.m_collisionObjects[i]);
        if (c == nullptr) continue;
        RaycastHit h;
        h.collider = c;
        h.point = ToGlm(hits.m_hitPointWorld[i]);
        const glm::vec3 n = ToGlm(hits.m_hitNormalWorld[i]);
        h.normal = glm::length(n) > 1e-6f ? glm::normalize(n) : glm::vec3(0.0f);
        // Fractions run from 0 to 1 along the cast segment: 0.25 of a reach of 100 is a distance
        // of 25, whatever the length of the given direction.
        h.distance = float(hits.m_hitFractions[i]) * reach;
        out.push_back(h);
    }
    // Nearest first, which Physics::Raycast relies on; equal distances go by serial.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return std::tie(a.distance, a.collider->serial_) < std::tie(b.distance, b.collider->serial_);
    });
    return out;
}

void WorldImpl::SetGravity(const glm::vec3& g) {
    if (!Finite(g)) {
        Log::Warn("SetGravity: ignored a non-finite gravity");
        return;
    }
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // Bullet only hands the new gravity to awake bodies; sleeping ones must hear it too.
    for (auto& b : bindings_) {
        if (b->kind != BodyKind::Dynamic || b->rigidbody == nullptr || !b->rigidbody->UseGravity()) continue;
        b->Body()->setGravity(ToBt(g));
        b->Body()->activate(true);
    }
}

}  // namespace vt::engine
