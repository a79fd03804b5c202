// Scene objects, components and their lifecycle.
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine.h"
#include "platform/log.h"

namespace vt::engine {

// ---------------------------------------------------------------- Component

Component::~Component() { DestroySequences(); }

Scene& Component::GetScene() const { return object_->GetScene(); }

// The flag is stored even while the object is inactive; PropagateActive reads it when the object
// becomes active.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    if (object_ == nullptr || !object_->ActiveInHierarchy()) return;
    Scene& scene = object_->GetScene();
    if (enabled) {
        if (!awoken_) scene.Awaken(this);
        // Awake is user code and may have disabled this component or deactivated its object, so
        // both are asked again.
        if (enabled_ && object_->ActiveInHierarchy()) scene.EnableComponent(this);
    } else {
        scene.DisableComponent(this);
    }
}

// enabledCalled_ is set just before OnEnable and cleared just before OnDisable. A component may
// therefore start sequences from OnEnable, but not from OnDisable.
bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && enabledCalled_ && object_->ActiveInHierarchy();
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
    // The demangler allocates its result with malloc, and name already holds a copy. Freeing null
    // after a failure does nothing.
    std::free(demangled);
    // Keep the last segment before any template arguments.
    const auto lt = name.find('<');
    // Searching back from the '<' keeps a "::" inside the arguments from being taken for the cut:
    // "a::Box<b::Item>" gives "Box<b::Item>".
    const auto cut = name.rfind("::", lt == std::string::npos ? std::string::npos : lt);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

std::string Component::TypeName() const { return ShortTypeName(typeid(*this)); }

namespace {
// Incremented before use, so ids begin at 1 and 0 can mean that nothing was started.
std::uint64_t nextSequenceId = 0;

// Timed waits also need a later frame than the one they hold, so even a wait of zero seconds does
// not go on in the same frame. A frame wait with frame 10 and until 3 is first met at frame 13.
bool ConditionMet(const WaitCondition& c, const SequenceClock& now) {
    switch (c.kind) {
        case WaitCondition::Kind::None:
            return true;
        case WaitCondition::Kind::GameTime:
            return now.frame > c.frame && now.gameTimeDue >= c.until;
        case WaitCondition::Kind::RealTime:
            return now.frame > c.frame && now.realTimeDue >= c.until;
        case WaitCondition::Kind::Frames:
            return now.frame >= c.frame + static_cast<std::int64_t>(c.until);
    }
    return true;
}

// A sequence may be waiting on a child, which may wait on its own. Only the innermost one holds
// the wait that counts, and it is the one to resume.
Sequence::Handle Leaf(Sequence::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}
}  // namespace

// Takes over the coroutine handle, so every path from here must either store it or destroy it. The
// id is returned even when the sequence ran to its end at once; 0 means it never began.
SequenceId Component::StartSequence(Sequence sequence) {
    auto handle = sequence.Release();
    if (!handle) return 0;
    if (!IsActiveAndEnabled()) {
        Log::Warn(TypeName() + ": a sequence cannot start while its owner is inactive");
        handle.destroy();
        return 0;
    }
    const SequenceId id = ++nextSequenceId;
    // Listed before it first runs, so code inside it can already cancel it through
    // StopAllSequences.
    sequences_.push_back({id, handle, false});
    if (!inSequenceList_) {
        inSequenceList_ = true;
        object_->GetScene().sequenceOwners_.push_back(this);
    }
    // Run to the first wait now, as the caller expects. Marked as ticking so that
    // a sequence that disables its own owner is not freed while it runs.
    const bool wasTicking = tickingSequences_;
    tickingSequences_ = true;
    handle.resume();
    // Restored, not cleared: this call may come from inside a running tick, which must stay marked
    // until it returns.
    tickingSequences_ = wasTicking;
    // Found again by id, because the body may have started more sequences and made the vector move
    // its entries.
    for (auto& s : sequences_) {
        if (s.id == id && s.handle && s.handle.done()) {
            s.handle.destroy();
            s.handle = {};
        }
    }
    // Inside a tick the entries must keep their places, since TickSequences walks them by index;
    // it compacts when it is done.
    if (!wasTicking) Compact();
    PlanWake();
    // A sequence that ended at once may leave its owner listed with nothing to run. The owner's
    // place is not known here, so the prune starts from 0.
    if (sequences_.empty()) object_->GetScene().PruneSequenceOwnersFrom(0);
    return id;
}

// Keeps the earliest due point of each kind over all sequences. Frame waits due at 13 and 15 leave
// wakeFrame_ at 13, and a kind nobody waits for stays at its maximum. It must run after each
// change of waits, or the owner could be passed over when one falls due.
void Component::PlanWake() {
    wakeFrame_ = std::numeric_limits<std::int64_t>::max();
    wakeGameTime_ = std::numeric_limits<double>::infinity();
    wakeRealTime_ = std::numeric_limits<double>::infinity();
    for (const auto& s : sequences_) {
        if (s.cancelled || !s.handle) {
            wakeFrame_ = 0;  // the next tick frees it
            return;
        }
        const WaitCondition& w = Leaf(s.handle).promise().wait;
        switch (w.kind) {
            // No condition means due at once. Nothing can be earlier, so the remaining sequences
            // need no look.
            case WaitCondition::Kind::None:
                wakeFrame_ = 0;
                return;
            case WaitCondition::Kind::GameTime:
                wakeGameTime_ = std::min(wakeGameTime_, w.until);
                break;
            case WaitCondition::Kind::RealTime:
                wakeRealTime_ = std::min(wakeRealTime_, w.until);
                break;
            case WaitCondition::Kind::Frames:
                wakeFrame_ = std::min(wakeFrame_, w.frame + static_cast<std::int64_t>(w.until));
                break;
        }
    }
}

// Frees cancelled and finished coroutines, then drops their entries. Callers run it only outside a
// tick, because it shifts entries and destroys handles, and a coroutine may be destroyed only
// while suspended.
void Component::Compact() {
    cancelledAny_ = false;
    for (auto& s : sequences_) {
        if (s.handle && (s.cancelled || s.handle.done())) {
            s.handle.destroy();
            s.handle = {};
        }
    }
    std::erase_if(sequences_, [](const RunningSequence& s) { return !s.handle; });
}

// Only marks the entry, so a sequence can stop itself while it runs. The coroutine is freed by a
// later pass, but RunningSequenceCount leaves it out from now on. An unknown id does nothing.
void Component::StopSequence(SequenceId id) {
    for (auto& s : sequences_) {
        if (s.id == id) s.cancelled = cancelledAny_ = true;
    }
}

void Component::StopAllSequences() {
    for (auto& s : sequences_) s.cancelled = cancelledAny_ = true;
}

std::size_t Component::RunningSequenceCount() const {
    return static_cast<std::size_t>(std::count_if(sequences_.begin(), sequences_.end(), [](const RunningSequence& s) {
        return s.handle && !s.cancelled && !s.handle.done();
    }));
}

// Resumes each sequence whose wait is over, at most once per call. Returns false when none are
// left, which RunSequences takes as the sign to prune this owner.
bool Component::TickSequences(const SequenceClock& now) {
    tickingSequences_ = true;
    // Most frames every sequence just goes on waiting: then there is nothing to
    // free. A sequence that ends, or one cancelled meanwhile, asks for the pass.
    bool ended = false;
    // The size is read again each round, so a sequence started by a resumed one is looked at in
    // this same tick, though its wait usually holds it.
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i].cancelled || !sequences_[i].handle) {
            ended = true;
            continue;
        }
        // Copied out of the entry, as resuming may grow the vector and leave a reference into it
        // dangling.
        auto root = sequences_[i].handle;
        auto leaf = Leaf(root);
        if (!ConditionMet(leaf.promise().wait, now)) continue;
        // Cleared before resuming, because the body sets its next wait while it runs; clearing
        // afterwards would wipe that out.
        leaf.promise().wait = {};
        leaf.resume();
        // Back from the resume the coroutine is suspended again, so one that cancelled itself can
        // be destroyed here.
        if (sequences_[i].cancelled || root.done()) {
            root.destroy();
            sequences_[i].handle = {};
            ended = true;
        }
    }
    tickingSequences_ = false;
    if (ended || cancelledAny_) Compact();
    // Planned after compacting, as an entry without a handle would set the wake frame to 0 for
    // nothing.
    PlanWake();
    return !sequences_.empty();
}

// Disabling drops just the connections held while enabled; destroying passes true and drops the
// lasting ones too.
void Component::DropConnections(bool alsoLasting) {
    if (!subscriptions_) return;
    if (alsoLasting) subscriptions_->always.clear();
    subscriptions_->whileEnabled.clear();
}

// Frees the coroutines at once when none is running. Destroying one that is on the call stack
// would be undefined behaviour, so during a tick this turns into a cancel.
void Component::DestroySequences() {
    if (tickingSequences_) {
        // One of ours is running: cancel now, the tick frees them once it returns.
        StopAllSequences();
        return;
    }
    for (auto& s : sequences_) {
        if (s.handle) s.handle.destroy();
    }
    sequences_.clear();
}

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

// One inactive ancestor is enough to make the object inactive, whatever its own flag says.
bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

// Callbacks run only if the effective state changed. Under an inactive parent just the flag is
// stored, and it takes effect when the parent is activated.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyRequested_) return;
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    const bool now = ActiveInHierarchy();
    if (was != now) PropagateActive(now);
}

// Only roots are kept persistent, since Clear decides by root. The object is therefore detached
// first, keeping its place in the world.
void SceneObject::SetPersistent(bool persistent) {
    if (persistent && parent_ != nullptr) SetParent(nullptr, true);
    persistent_ = persistent;
}

namespace {
// A copy of a list taken before a walk whose callbacks may change it: on the
// stack when short, as the lists of components and children nearly always are.
template <typename T>
class Snapshot {
public:
    template <typename List, typename Get>
    Snapshot(const List& list, Get get) : size_(list.size()) {
        T* out = few_;
        // Eight entries still fit on the stack; a ninth moves the whole copy to the vector.
        if (size_ > kFew) {
            many_.resize(size_);
            out = many_.data();
        }
        for (std::size_t i = 0; i < size_; ++i) out[i] = get(list[i]);
        data_ = out;
    }
    // data_ may point into this object's own few_, so a member-wise copy would point into the
    // original's buffer.
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

private:
    static constexpr std::size_t kFew = 8;
    T few_[kFew];
    std::vector<T> many_;
    std::size_t size_;
    const T* data_ = nullptr;
};
}  // namespace

// Brings components and then children in line with a change of effective state that has already
// happened. Components on an object that was never active get their Awake here.
void SceneObject::PropagateActive(bool becameActive) {
    const Snapshot<Component*> comps(components_, [](const std::unique_ptr<Component>& c) { return c.get(); });
    for (Component* c : comps) {
        if (c->destroyed_) continue;
        if (becameActive) {
            // A callback may have deactivated the object again. That nested call has already
            // disabled what was enabled, so going on would only undo it.
            if (!ActiveInHierarchy()) return;
            if (!c->awoken_) scene_->Awaken(c);
            if (c->enabled_ && ActiveInHierarchy()) scene_->EnableComponent(c);
        } else {
            scene_->DisableComponent(c);
        }
    }
    const Snapshot<SceneObject*> children(children_, [](SceneObject* child) { return child; });
    for (SceneObject* child : children) {
        // A child whose own flag is off was inactive before and stays so; its subtree needs no
        // callbacks.
        if (child->activeSelf_ && !child->destroyRequested_) child->PropagateActive(becameActive);
    }
}

// Every change to a local value or to the parent has to end here, or this object and its
// descendants keep stale world values.
void SceneObject::TransformChanged() {
    ++transformVersion_;
    Uncache();
}

// World values are built from the parent's, so an object with a parent has something cached
// whenever one of its children does. The early skip relies on this: a new cached value that did
// not read the parent's cached one would break it.
void SceneObject::Uncache() {
    cached_ = 0;
    for (SceneObject* c : children_) {
        // Nothing cached there means nothing cached below: its version already
        // moved on since anyone last read its world values.
        if (c->cached_ == 0) continue;
        ++c->transformVersion_;
        c->Uncache();
    }
}

// incarnation_ goes up only on the change from in use to parked, so parking twice counts once. A
// holder that noted the number can tell that the object was put away since.
void SceneObject::SetParked(bool parked) {
    if (parked && !parked_) ++incarnation_;
    parked_ = parked;
}

void SceneObject::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    TransformChanged();
}
void SceneObject::SetLocalRotation(const glm::quat& r) {
    localRotation_ = r;
    TransformChanged();
}
void SceneObject::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    TransformChanged();
}

// Degrees outside, radians inside glm. Several triples describe one rotation, so the angles read
// back may differ from those set.
glm::vec3 SceneObject::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }
void SceneObject::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }

// A point is scaled first, then rotated, then moved, and last carried through the parent's matrix.
// The call climbs only as far as the first ancestor whose matrix is still cached.
const glm::mat4& SceneObject::WorldMatrix() const {
    if (!(cached_ & kMatrix)) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                                glm::scale(glm::mat4(1.0f), localScale_);
        worldMatrix_ = parent_ ? parent_->WorldMatrix() * local : local;
        cached_ |= kMatrix;
    }
    return worldMatrix_;
}

const glm::mat4& SceneObject::WorldToLocal() const {
    if (!(cached_ & kInverse)) {
        // Allocated on first use and then kept. The kInverse bit, not the pointer, says whether
        // the contents are current.
        if (!worldToLocal_) worldToLocal_ = std::make_unique<glm::mat4>();
        *worldToLocal_ = glm::inverse(WorldMatrix());
        cached_ |= kInverse;
    }
    return *worldToLocal_;
}

glm::mat4 SceneObject::LocalToWorld() const { return WorldMatrix(); }

// A root's local position is its world position and needs no cache. Otherwise only the parent's
// matrix is read, so this object's own matrix need not be built.
glm::vec3 SceneObject::Position() const {
    if (parent_ == nullptr) return localPosition_;
    if (!(cached_ & kPosition)) {
        worldPosition_ = glm::vec3(parent_->WorldMatrix() * glm::vec4(localPosition_, 1.0f));
        cached_ |= kPosition;
    }
    return worldPosition_;
}

void SceneObject::SetPosition(const glm::vec3& world) {
    if (parent_ == nullptr) {
        SetLocalPosition(world);
        return;
    }
    // The parent's inverse times (world, 1), but only the x, y and z it keeps,
    // summed in the order the whole product sums them.
    // Siblings moved one after another share the parent's inverse: read it
    // without the call while it holds.
    const glm::mat4& m = (parent_->cached_ & kInverse) ? *parent_->worldToLocal_ : parent_->WorldToLocal();
    const glm::vec3 xy = glm::vec3(m[0]) * world.x + glm::vec3(m[1]) * world.y;
    const glm::vec3 zw = glm::vec3(m[2]) * world.z + glm::vec3(m[3]);
    SetLocalPosition(xy + zw);
}

// Composed from quaternions instead of being taken out of the matrix, where scale would be mixed
// in.
glm::quat SceneObject::Rotation() const {
    if (parent_ == nullptr) return localRotation_;
    if (!(cached_ & kRotation)) {
        worldRotation_ = parent_->Rotation() * localRotation_;
        cached_ |= kRotation;
    }
    return worldRotation_;
}

// World rotation is parent times local, so the parent's inverse goes on the left to solve for
// local.
void SceneObject::SetRotation(const glm::quat& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
}

glm::vec3 SceneObject::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }
void SceneObject::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

// Multiplies the scales axis by axis: 2 on the parent and 3 here give 6. Rotations in between are
// ignored, so under an unevenly scaled parent a turned child's matrix can hold a skew this does
// not show.
glm::vec3 SceneObject::LossyScale() const {
    if (parent_ == nullptr) return localScale_;
    if (!(cached_ & kScale)) {
        worldScale_ = parent_->LossyScale() * localScale_;
        cached_ |= kScale;
    }
    return worldScale_;
}

glm::vec3 SceneObject::Forward() const { return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 SceneObject::Right() const { return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 SceneObject::Up() const { return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

void SceneObject::LookAt(const glm::vec3& worldTarget) {
    glm::vec3 dir = worldTarget - Position();
    // A target within about a millionth of a unit gives no usable direction; the rotation stays as
    // it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Within about 0.8 degrees of straight up or down, the up vector is nearly parallel to the
    // direction and cannot fix the roll, so Z stands in for it.
    if (std::abs(glm::dot(dir, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    SetRotation(glm::quatLookAtLH(dir, up));
}

// Does nothing for the present parent, for the object itself or for one of its own descendants.
// Activation callbacks come last, when links and transform are already settled.
void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (SceneObject* p = parent; p != nullptr; p = p->parent_)
        if (p == this) return;  // would make a cycle
    const bool wasActive = ActiveInHierarchy();
    // World values are read before the links change, because afterwards they would be worked out
    // through the new parent.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    if (parent_ != nullptr) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_ != nullptr) {
        // Taken before the push, so the index is the slot the object is about to fill. Together
        // with the removal count it tells RemoveChild where to start looking.
        siblingIndex_ = parent_->children_.size();
        siblingRemovals_ = parent_->childRemovals_;
        parent_->children_.push_back(this);
        // Persistence belongs to roots; from now on the new root decides.
        persistent_ = false;
    }
    // Drops what was cached under the old parent, and must come before the setters below read
    // anything back.
    TransformChanged();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's scale
        // is 0 cannot be divided out and takes the world value as it is.
        SetLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
    }
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) PropagateActive(nowActive);
}

// Follows "a/b" one level per part, inactive objects included; an empty path gives this object.
// The first child with a matching name is taken for good: if two are called "a" and only the
// second has a "b", the result is null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* c : at->children_) {
            if (c->name_ == part && !c->destroyRequested_) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

// Depth first: the first child's whole subtree is searched before the second child is looked at.
// The object itself is not tested.
SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (SceneObject* c : children_) {
        if (c->destroyRequested_) continue;
        if (c->name_ == name) return c;
        if (auto* d = c->FindDescendant(name)) return d;
    }
    return nullptr;
}

// Takes ownership. The back pointer is set before any callback can run. On an inactive object the
// component is only registered, and Awake waits until PropagateActive reaches it.
void SceneObject::AttachComponent(std::unique_ptr<Component> c, unsigned callbacks) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->callbacks_ = callbacks;
    components_.push_back(std::move(c));
    scene_->Register(raw, callbacks);
    if (destroyRequested_ || !ActiveInHierarchy()) return;
    scene_->Awaken(raw);
    if (raw->enabled_ && !raw->destroyed_ && ActiveInHierarchy()) scene_->EnableComponent(raw);
}

// Children are only ever appended and erased, so a child stands at most as
// many places before where it was added as children have gone since: the
// search starts there. A group of hundreds that loses its oldest in flight
// (produce, coins) finds each at once. An object is listed once.
void SceneObject::RemoveChild(SceneObject* child) {
    // Example: added at index 5 when 2 had been removed, and now 4 have. Two have gone since, so
    // the child stands somewhere from 3 to 5.
    const std::size_t gone = childRemovals_ - child->siblingRemovals_;
    // For an empty list, size minus one would wrap round to a huge number, so nothing is
    // subtracted.
    const std::size_t last = std::min(child->siblingIndex_, children_.size() - (children_.empty() ? 0 : 1));
    std::size_t i = child->siblingIndex_ > gone ? child->siblingIndex_ - gone : 0;
    for (; i <= last && i < children_.size(); ++i) {
        if (children_[i] != child) continue;
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
        ++childRemovals_;
        return;
    }
}

// Parents are listed before their children. TearDown walks the list backwards and depends on that
// order.
void SceneObject::CollectSubtree(std::vector<SceneObject*>& out) {
    out.push_back(this);
    for (SceneObject* c : children_) c->CollectSubtree(out);
}

// ---------------------------------------------------------------- Scene

Scene::Scene(Application& app) : app_(app) {}

// Callbacks run for the whole scene before any memory is freed, so an OnDestroy can still reach
// other objects.
Scene::~Scene() {
    // Tear down everything, persistent objects included.
    for (auto& o : objects_) {
        if (o->parent_ == nullptr && !o->destroyRequested_) TearDown(o.get());
    }
    objects_.clear();
}

// The scene owns the object. The pointer stays good when objects_ grows, because the list holds
// pointers and not the objects themselves.
SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* o = objects_.back().get();
    if (parent != nullptr) o->SetParent(parent, false);
    return o;
}

SceneObject* Scene::Instantiate(const std::string& path, SceneObject* parent) {
    const TemplateFactory* factory = app_.FindTemplate(path);
    if (factory == nullptr) {
        Log::Warn("no template is registered under \"" + path + "\"");
        return nullptr;
    }
    return (*factory)(*this, parent);
}

// Marks the whole subtree at once, which hides it from the searches, but callbacks wait for
// FlushDestroyed. Only the top object is queued, since TearDown gathers the rest.
void Scene::Destroy(SceneObject* object) {
    if (object == nullptr || object->destroyRequested_) return;
    std::vector<SceneObject*> subtree;
    object->CollectSubtree(subtree);
    for (SceneObject* o : subtree) o->destroyRequested_ = true;
    destroyQueue_.push_back(object);
}

// destroyed_ is not set until the flush, so one component can be queued twice; the flush skips the
// second entry.
void Scene::Destroy(Component* component) {
    if (component == nullptr || component->destroyed_) return;
    componentDestroyQueue_.push_back(component);
}

// Returns the first match in order of creation. Parked objects are left out even when inactive
// ones are asked for.
SceneObject* Scene::Find(std::string_view name, bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->destroyRequested_ || o->parked_ || o->name_ != name) continue;
        if (includeInactive || o->ActiveInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAll(std::string_view name, bool includeInactive) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (o->destroyRequested_ || o->parked_ || o->name_ != name) continue;
        if (includeInactive || o->ActiveInHierarchy()) out.push_back(o.get());
    }
    return out;
}

std::vector<SceneObject*> Scene::FindWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (o->destroyRequested_ || o->parked_ || o->tag_ != tag) continue;
        if (includeInactive || o->ActiveInHierarchy()) out.push_back(o.get());
    }
    return out;
}

// Builds the list for a type as it is asked for: entry.tested remembers how far all_ was examined,
// so a repeated call looks only at components added since. Components destroyed later stay listed
// until Compact, so callers have to check for them.
const Scene::TypedComponents& Scene::ComponentsOf(const std::type_info& type, void* (*cast)(Component*)) const {
    TypeIndexEntry& entry = byType_[&type];
    for (; entry.tested < all_.size(); ++entry.tested) {
        Component* c = all_[entry.tested];
        if (c->destroyed_) continue;
        // Where a class holds the asked-for type is the same for every object
        // of it: the cast is made once per class, not once per new component.
        const auto [at, added] = entry.offsets.try_emplace(&typeid(*c), kNotOfType);
        // A failed cast leaves kNotOfType in place, so later objects of that class are ruled out
        // without casting again.
        if (added)
            if (void* t = cast(c)) at->second = static_cast<char*>(t) - reinterpret_cast<char*>(c);
        if (at->second != kNotOfType) entry.list.emplace_back(c, reinterpret_cast<char*>(c) + at->second);
    }
    return entry.list;
}

// The callback bits decide which frame lists the component joins; without its bit, that update is
// not called.
void Scene::Register(Component* c, unsigned callbacks) {
    all_.push_back(c);
    if (callbacks & kUpdate) updates_.push_back(c);
    if (callbacks & kLateUpdate) lateUpdates_.push_back(c);
    if (callbacks & kFixedUpdate) fixedUpdates_.push_back(c);
}

void Scene::Awaken(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    // Set before the call, so an Awake that activates or enables things cannot bring itself about
    // a second time.
    c->awoken_ = true;
    c->Awake();
}

void Scene::EnableComponent(Component* c) {
    if (c->enabledCalled_ || c->destroyed_) return;
    c->enabledCalled_ = true;
    // Switching off and on before the first Start can queue a component twice; RunStarts checks
    // started_ and runs it once.
    if (!c->started_) pendingStart_.push_back(c);
    c->OnEnable();
}

// Does nothing unless OnEnable was called, which keeps the two callbacks paired.
void Scene::DisableComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->OnDisable();
    c->DropConnections(false);
    c->StopAllSequences();
    c->DestroySequences();
    // A tick running on it reports its owner's end itself, with its place.
    if (c->inSequenceList_ && !c->tickingSequences_) PruneSequenceOwnersFrom(0);
}

// Runs the closing callbacks for a subtree and marks it dead. Memory is not released here:
// pointers in the lists and snapshots stay readable until Compact.
void Scene::TearDown(SceneObject* root) {
    std::vector<SceneObject*> subtree;
    root->CollectSubtree(subtree);
    for (SceneObject* o : subtree) o->destroyRequested_ = true;
    // Children first, so a parent's OnDestroy still sees a consistent state.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* o = *it;
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            DisableComponent(c.get());
            // A component that never had its Awake gets no OnDestroy either.
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            c->DestroySequences();
            if (c->inSequenceList_) PruneSequenceOwnersFrom(0);
            c->DropConnections(true);
            c->MarkDead();
            ++deadComponents_;
        }
        o->MarkDead();
        ++deadObjects_;
    }
    // Only the top object is unhooked, because its parent lives on; links within the subtree go
    // together with it.
    if (root->parent_ != nullptr) {
        root->parent_->RemoveChild(root);
        root->parent_ = nullptr;
        root->TransformChanged();
    }
    dirtyLists_ = true;
}

template <typename Fn>
void Scene::ForEachLive(std::vector<Component*>& list, Fn&& fn) {
    // The count is fixed at the start, so components added by a callback wait for the next walk.
    // Indexing instead of iterators survives the list growing meanwhile.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->destroyed_ || !c->started_ || !c->IsActiveAndEnabled()) continue;
        fn(c);
    }
}

// Starts queued by a Start run in a following round of the same call. After 8 rounds the rest stay
// queued for the next call, so a chain of objects creating objects cannot hang the frame.
void Scene::RunStarts() {
    for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            if (c->destroyed_ || c->started_) continue;
            // Dropped from the queue without loss: started_ is still false, so EnableComponent
            // queues it again.
            if (!c->IsActiveAndEnabled()) continue;  // started when next enabled
            c->started_ = true;
            c->Start();
        }
    }
}

void Scene::RunFixedUpdate() { ForEachLive(fixedUpdates_, [](Component* c) { c->FixedUpdate(); }); }
void Scene::RunUpdate() { ForEachLive(updates_, [](Component* c) { c->Update(); }); }
void Scene::RunLateUpdate() { ForEachLive(lateUpdates_, [](Component* c) { c->LateUpdate(); }); }

void Scene::RunSequences() {
    // Time stands still while the sequences run: read it once.
    const SequenceClock now{CurrentFrame(), CurrentGameTime(), CurrentRealTime()};
    // Owners listed while this runs wait for the next call; their sequences have already run to
    // their first wait.
    const std::size_t n = sequenceOwners_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = sequenceOwners_[i];
        if (c->destroyed_ || !c->MayResume(now) || !c->IsActiveAndEnabled()) continue;
        if (!c->TickSequences(now)) PruneSequenceOwnersFrom(i);
    }
    // Only owners from the first one that ran out of sequences or was
    // destroyed on can go; those before it stay as they are, unvisited.
    if (pruneOwnersFrom_ >= sequenceOwners_.size()) {
        pruneOwnersFrom_ = kNoOwnerToPrune;
        return;
    }
    const auto first = sequenceOwners_.begin() + static_cast<std::ptrdiff_t>(pruneOwnersFrom_);
    pruneOwnersFrom_ = kNoOwnerToPrune;
    sequenceOwners_.erase(std::remove_if(first, sequenceOwners_.end(),
                                         [](Component* c) {
                                             // Clearing inSequenceList_ lets a later StartSequence
                                             // list the owner again; left set, its new sequences
                                             // would never be ticked.
                                             const bool keep = !c->destroyed_ && !c->sequences_.empty();
                                             if (!keep) c->inSequenceList_ = false;
                                             return !keep;
                                         }),
                          sequenceOwners_.end());
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more, which goes to the emptied queues and is handled in another
    // round. After 16 rounds the remainder waits for the next flush.
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            DisableComponent(c);
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            c->DestroySequences();
            if (c->inSequenceList_) PruneSequenceOwnersFrom(0);
            c->DropConnections(true);
            c->MarkDead();
            ++deadComponents_;
            dirtyLists_ = true;
            // The object lives on with a dead component inside; noted so that Compact needs to
            // visit only such objects.
            if (c->object_ != nullptr && c->object_->IsAlive()) lostComponents_.push_back(c->object_);
        }
        std::vector<SceneObject*> roots;
        roots.swap(destroyQueue_);
        for (SceneObject* o : roots) {
            if (!o->IsAlive()) continue;
            TearDown(o);
        }
    }
    // With 1488 objects listed the pass runs from (1488 + 512) / 8 = 250 dead ones. The 512 keeps
    // small scenes from compacting over a handful.
    if (!dirtyLists_) return;
    dirtyLists_ = false;
    // The dead stay in the lists, skipped by every walk, until they are an
    // eighth of them: then one pass frees them all, so a frame that destroys a
    // few objects does not walk every object and component.
    if (deadObjects_ * 8 >= objects_.size() + 512 || deadComponents_ * 8 >= all_.size() + 512) Compact();
}

void Scene::Compact() {
    // Where each type's count of tested components lands once the dead are out.
    std::vector<std::size_t> liveBefore(all_.size() + 1, 0);
    // liveBefore[i] counts the live components ahead of index i. For live, dead, live with two
    // tested, the new count is 1, and the next to test is the last one, now at index 1. Without
    // this, ComponentsOf would skip components.
    for (std::size_t i = 0; i < all_.size(); ++i) liveBefore[i + 1] = liveBefore[i] + (all_[i]->destroyed_ ? 0 : 1);
    for (auto& [type, entry] : byType_) {
        std::erase_if(entry.list, [](const std::pair<Component*, void*>& e) { return e.first->destroyed_; });
        entry.tested = liveBefore[std::min(entry.tested, all_.size())];
    }
    // These lists hold plain pointers, so they are thinned before the components they point at are
    // freed below.
    auto dead = [](Component* c) { return c->destroyed_; };
    std::erase_if(all_, dead);
    std::erase_if(updates_, dead);
    std::erase_if(lateUpdates_, dead);
    std::erase_if(fixedUpdates_, dead);
    std::erase_if(pendingStart_, dead);
    std::erase_if(sequenceOwners_, dead);
    // A live object holds a destroyed component only after that component
    // alone was destroyed; every other dead component goes with its object.
    for (SceneObject* o : lostComponents_) {
        if (o->IsAlive()) std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
    lostComponents_.clear();
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->IsAlive(); });
    deadObjects_ = 0;
    deadComponents_ = 0;
}

// Roots are gathered first because teardown callbacks may add objects. Persistent roots stay,
// along with everything below them.
void Scene::Clear() {
    std::vector<SceneObject*> roots;
    for (auto& o : objects_) {
        if (o->parent_ == nullptr && !o->persistent_ && o->IsAlive()) roots.push_back(o.get());
    }
    for (SceneObject* r : roots) TearDown(r);
    destroyQueue_.clear();
    FlushDestroyed();
    dirtyLists_ = true;
    FlushDestroyed();
    // Called outright, so the dead are freed even when too few for FlushDestroyed to bother.
    Compact();
}

void Scene::BroadcastPause(bool paused) {
    // Walks a copy, as a callback may add components and make all_ reallocate; those added are not
    // told.
    const auto list = all_;
    for (Component* c : list)
        if (!c->destroyed_ && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Scene::BroadcastQuit() {
    const auto list = all_;
    for (Component* c : list)
        if (!c->destroyed_ && c->IsActiveAndEnabled()) c->OnApplicationQuit();
}

}  // namespace vt::engine
