#pragma once
// Bullet's side of the physics world: one collision object per registered collider,
// the transform push before each step, the pose write-back after it, and the
// trigger pairs between steps.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "platform/physics.h"

namespace vt::engine {

enum class BodyKind { Static, Kinematic, Dynamic };

class ColliderBinding {
public:
    Collider* collider = nullptr;
    WorldImpl* world = nullptr;
    Rigidbody* rigidbody = nullptr;  // set while this binding carries the body's mass
    BodyKind kind = BodyKind::Static;
    std::unique_ptr<btCollisionShape> shape;   // declared before the object that uses it
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody unless static
    // Where the object was when last pushed or written back: its local values when it
    // has no parent (cheap to compare), its world matrix otherwise.
    glm::vec3 pushedPosition{0.0f};
    glm::quat pushedRotation{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 pushedScale{0.0f};
    glm::mat4 pushed{0.0f};
    bool pushedAsRoot = false;
    // The object's transform version at that moment: while it stays the same,
    // nothing moved and the values need no comparing.
    std::uint64_t pushedVersion = ~0ull;
    glm::vec3 shapeScale{1.0f};   // scale baked into the shape
    std::uint64_t shapeVersion = 0;
    bool smoothMove = false;      // kinematic: the next push carries velocity
    std::size_t index = 0;        // in WorldImpl::bindings_

    bool Moved() const;
    void MarkPushed();
    btRigidBody* Body() const { return kind == BodyKind::Static ? nullptr : static_cast<btRigidBody*>(object.get()); }
};

// The collider a Bullet object stands for.
inline Collider* ColliderOf(const btCollisionObject* o) {
    return o != nullptr ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

// Bullet skips pairs of two static or kinematic objects; a trigger must still see
// them. Trigger pairs only need a yes or no, so they get a distance test instead of
// contact points, which Bullet would also keep while something sinks through.
class TriggerAwareDispatcher final : public btCollisionDispatcher {
public:
    using Touch = std::pair<const btCollisionObject*, const btCollisionObject*>;
    explicit TriggerAwareDispatcher(btCollisionConfiguration* config);
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
    // Trigger pairs that touched in the last dispatch.
    const std::vector<Touch>& Touching() const { return touching_; }

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    std::vector<Touch> touching_;
};

struct TriggerPair {
    Ref<Collider> trigger;  // a trigger (either side, when both are)
    Ref<Collider> other;
    const Collider* a = nullptr;  // identity, ordered for lookups
    const Collider* b = nullptr;
    std::uint64_t order = 0;      // from registration serials, so reports are deterministic
};

class WorldImpl {
public:
    WorldImpl();
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    void Step(float dt);
    void Sync();  // pushes transforms changed since the last push
    void Register(Collider& c);
    // With `report`, pairs it was in end with an exit to both sides.
    void Unregister(Collider& c, bool report = true);
    // Rebuilds the Bullet objects of an object's colliders after its Rigidbody changed.
    void RefreshObject(SceneObject& o);
    void Forget();  // drops every binding without reporting (scene torn down)

    std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance);
    glm::vec3 Gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);
    std::size_t Count() const { return bindings_.size(); }

    // Rigidbody state, read from Bullet while a body is simulated.
    static void PullState(Rigidbody& rb, const btRigidBody& body);
    static void Wake(ColliderBinding& b);

private:
    void AdoptOnce();
    void WriteBack();
    void UpdateTriggers();
    void Rebuild(ColliderBinding& b, BodyKind kind, Rigidbody* rb);
    void RemoveObject(ColliderBinding& b);
    void Dispatch(const std::vector<TriggerPair>& pairs, int phase, bool requireRegistered);
    btTransform PoseOf(const ColliderBinding& b) const;

    // Order matters: the world goes first, then the solver, broadphase, dispatcher, config.
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<TriggerAwareDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<ColliderBinding>> bindings_;
    // How many registered colliders each object has: a body on an object
    // without one (produce in flight) has nothing to rebuild when it changes.
    std::unordered_map<const SceneObject*, int> bound_;
    std::vector<TriggerPair> overlaps_;  // as of the last step
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint64_t nextSerial_ = 0;
    bool adopted_ = false;
};

}  // namespace vt::engine
