#pragma once
// The scene model the game is written against: scene objects with transforms and
// components, the component lifecycle, deferred destroy, Ref<T> handles,
// templates by resource path, time, randomness and the application object.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/event.h"
#include "platform/sequence.h"

namespace vt {
namespace engine {

class Application;
class Component;
class Scene;
class SceneObject;
class Collider;

// Non-owning handle that reads as empty once its target is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target != nullptr) {
            token_ = target->AliveToken();
            alive_ = token_.lock().get();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The flag lives as long as the token has owners, so reading it needs no
    // lock of the token: everything runs on the one game thread.
    T* Get() const { return (alive_ != nullptr && !token_.expired() && *alive_) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<bool> token_;
    const bool* alive_ = nullptr;
};

// Receives the inspectable fields of a component (headless `find`, debugging).
class Inspector {
public:
    virtual ~Inspector() = default;
    virtual void Field(std::string_view name, int value) = 0;
    virtual void Field(std::string_view name, std::int64_t value) = 0;
    virtual void Field(std::string_view name, float value) = 0;
    virtual void Field(std::string_view name, bool value) = 0;
    virtual void Field(std::string_view name, std::string_view value) = 0;
    virtual void Field(std::string_view name, const glm::vec3& value) = 0;
    virtual void Field(std::string_view name, const std::vector<int>& value) = 0;
    void Field(std::string_view name, const char* value) { Field(name, std::string_view(value)); }
    void Field(std::string_view name, double value) { Field(name, static_cast<float>(value)); }
};

using SequenceId = std::uint64_t;

// A class name without namespaces, e.g. "TheField".
std::string ShortTypeName(const std::type_info& type);

// The frame and the clocks as the sequences of one frame see them.
struct SequenceClock {
    SequenceClock(std::int64_t frame, double gameTime, double realTime)
        : frame(frame), gameTime(gameTime), realTime(realTime), gameTimeDue(gameTime + kDueSlack),
          realTimeDue(realTime + kDueSlack) {}
    // A wait ending within this of the clock counts as over.
    static constexpr double kDueSlack = 1e-7;
    std::int64_t frame = 0;
    double gameTime = 0.0;
    double realTime = 0.0;
    // The clocks plus the slack, added once a frame rather than for every
    // waiting owner.
    double gameTimeDue = 0.0;
    double realTimeDue = 0.0;
};

class Component : public Trackable {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& Object() const { return *object_; }
    Scene& GetScene() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    // The class name without namespaces, e.g. "TheField".
    std::string TypeName() const;

    // Sequences: run to their first wait at once, then resumed each frame.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();
    std::size_t RunningSequenceCount() const;

    // Subscribes one of this component's methods to an event until the
    // component is destroyed (alone or with its object); the connection is
    // the component's, so the handler never runs on a dead component.
    template <typename T, typename R, typename... Params, typename... Args>
    void Listen(Event<Args...>& event, R (T::*method)(Params...)) {
        Subscribed().always.push_back(event.Connect(Self<T>(), method));
    }
    // The same until the component is next disabled (after its OnDisable):
    // for subscriptions made in OnEnable.
    template <typename T, typename R, typename... Params, typename... Args>
    void ListenWhileEnabled(Event<Args...>& event, R (T::*method)(Params...)) {
        Subscribed().whileEnabled.push_back(event.Connect(Self<T>(), method));
    }

    // Lifecycle, called by the scene.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    // Reports the fields that matter, under their own names.
    virtual void Inspect(Inspector& out) const {}

private:
    friend class SceneObject;
    friend class Scene;
    struct RunningSequence {
        SequenceId id = 0;
        Sequence::Handle handle;
        bool cancelled = false;
    };
    template <typename T>
    T* Self() {
        static_assert(std::is_base_of_v<Component, T>, "Listen subscribes the component's own methods");
        return static_cast<T*>(this);
    }
    // Held apart: most of a scene's components (renderers, tiles, plants)
    // subscribe to nothing, and two empty lists in each cost 48 bytes.
    struct Subscriptions {
        std::vector<Connection> always;        // until the component is destroyed
        std::vector<Connection> whileEnabled;  // until its next disable
    };
    Subscriptions& Subscribed() {
        if (!subscriptions_) subscriptions_ = std::make_unique<Subscriptions>();
        return *subscriptions_;
    }
    void DropConnections(bool alsoLasting);  // the while-enabled ones, and the lasting ones too
    bool TickSequences(const SequenceClock& now);  // true while any remain
    void Compact();
    void DestroySequences();
    // Produce in flight and coins on piles wait for seconds on end: the scene
    // asks this before a tick, so most owners cost a few comparisons a frame.
    bool MayResume(const SequenceClock& now) const {
        return cancelledAny_ || now.frame >= wakeFrame_ || now.gameTimeDue >= wakeGameTime_ ||
               now.realTimeDue >= wakeRealTime_;
    }
    void PlanWake();  // after any of the sequences ran

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    bool inSequenceList_ = false;
    bool tickingSequences_ = false;
    bool cancelledAny_ = false;  // a stop since the last Compact()
    unsigned callbacks_ = 0;
    std::vector<RunningSequence> sequences_;
    std::unique_ptr<Subscriptions> subscriptions_;
    // The earliest frame and clock readings at which a sequence may go on.
    std::int64_t wakeFrame_ = 0;
    double wakeGameTime_ = 0.0;
    double wakeRealTime_ = 0.0;
};

class SceneObject : public Trackable {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    Scene& GetScene() const { return *scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyRequested_; }
    // A pooled object between two uses: inactive, and left out of every search
    // and listing as if it were gone. Parking starts a new incarnation, so what
    // was begun on its last use (a tween) ends with that use.
    bool Parked() const { return parked_; }
    void SetParked(bool parked);
    std::uint32_t Incarnation() const { return incarnation_; }
    // Survives scene loads (the application object and what it creates).
    void SetPersistent(bool persistent);
    bool Persistent() const { return persistent_; }

    // Transform: local values are relative to the parent.
    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& r);
    glm::vec3 LocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;
    glm::mat4 LocalToWorld() const;
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    void LookAt(const glm::vec3& worldTarget);
    // Grows whenever the world transform may have changed (its own or an
    // ancestor's): equal numbers mean the same world transform.
    std::uint64_t TransformVersion() const { return transformVersion_; }

    SceneObject* Parent() const { return parent_; }
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    const std::vector<SceneObject*>& Children() const { return children_; }
    // A direct child by name, or a path "a/b/c" of names.
    SceneObject* FindChild(std::string_view path) const;
    // Any descendant with that name, depth first.
    SceneObject* FindDescendant(std::string_view name) const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    void AttachComponent(std::unique_ptr<Component> c, unsigned callbacks);
    void PropagateActive(bool becameActive);
    void CollectSubtree(std::vector<SceneObject*>& out);
    void RemoveChild(SceneObject* child);
    // The local transform or the parent changed: the cached world values of
    // this object and everything below it are stale.
    void TransformChanged();
    void Uncache();
    const glm::mat4& WorldMatrix() const;
    const glm::mat4& WorldToLocal() const;  // the inverse of WorldMatrix()

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool destroyRequested_ = false;
    bool parked_ = false;
    std::uint32_t incarnation_ = 0;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // World values, computed on first read after a change. A child caches a
    // value only after its parent has, so an object with nothing cached has
    // nothing cached below it either.
    enum CachedBits : unsigned { kMatrix = 1, kInverse = 2, kRotation = 4, kScale = 8, kPosition = 16 };
    mutable unsigned cached_ = 0;
    mutable glm::mat4 worldMatrix_{1.0f};
    // Only objects whose children are placed by world position need the
    // inverse, so it is kept apart: most of a farm's thousands never do.
    mutable std::unique_ptr<glm::mat4> worldToLocal_;
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable glm::vec3 worldPosition_{0.0f};
    std::uint64_t transformVersion_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    // Where this object was added among its parent's children, and how many
    // children the parent had lost by then: RemoveChild starts its search there.
    std::size_t siblingIndex_ = 0;
    std::uint64_t siblingRemovals_ = 0;
    std::uint64_t childRemovals_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

// Which lifecycle callbacks a component class overrides, so the scene walks only
// the components that have work each frame.
enum CallbackBits : unsigned { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
template <typename T>
constexpr unsigned CallbacksOf() {
    unsigned bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= kFixedUpdate;
    return bits;
}

template <typename T, typename... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned), CallbacksOf<T>());
    return raw;
}

template <typename T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        // A final class has no subclasses: its own type is the one test.
        if constexpr (std::is_final_v<T>) {
            if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
        } else if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto* child : children_) {
        auto more = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <typename T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

// Builds a fresh object tree for a resource path; returns its root.
using TemplateFactory = std::function<SceneObject*(Scene& scene, SceneObject* parent)>;

class Scene {
public:
    explicit Scene(Application& app);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Application& App() const { return app_; }

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Builds the template registered under `path`. Unknown paths log and give null.
    SceneObject* Instantiate(const std::string& path, SceneObject* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);

    // Objects in creation order.
    SceneObject* Find(std::string_view name, bool includeInactive = false) const;
    std::vector<SceneObject*> FindAll(std::string_view name, bool includeInactive = true) const;
    std::vector<SceneObject*> FindWithTag(std::string_view tag, bool includeInactive = false) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Objects in creation order; destroyed ones (IsAlive() false) may linger
    // until the scene frees them in one go.
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

    // Removes every object that is not persistent, running their teardown.
    void Clear();

    // Frame phases, driven by the application.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunSequences();
    void RunLateUpdate();
    void FlushDestroyed();
    void BroadcastPause(bool paused);
    void BroadcastQuit();

private:
    friend class SceneObject;
    friend class Component;
    void Register(Component* c, unsigned callbacks);
    void Awaken(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void TearDown(SceneObject* o);
    void Compact();  // frees the destroyed objects and components
    template <typename Fn>
    void ForEachLive(std::vector<Component*>& list, Fn&& fn);
    // Every component that is a `type`, paired with its address as that type,
    // in registration order; destroyed ones linger until the scene frees them.
    // Each query tests only the components added since the type's last query:
    // the renderer and Camera::Main() ask every frame, and testing every
    // component again after each change cost more than the frame's game logic.
    using TypedComponents = std::vector<std::pair<Component*, void*>>;
    const TypedComponents& ComponentsOf(const std::type_info& type, void* (*cast)(Component*)) const;
    template <typename T>
    static void* CastTo(Component* c) {
        return static_cast<void*>(dynamic_cast<T*>(c));
    }

    Application& app_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> all_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> sequenceOwners_;
    // The lowest place in sequenceOwners_ of an owner that may have been left
    // with no sequences or destroyed; the next sequence pass drops such owners
    // from there on.
    static constexpr std::size_t kNoOwnerToPrune = static_cast<std::size_t>(-1);
    std::size_t pruneOwnersFrom_ = kNoOwnerToPrune;
    void PruneSequenceOwnersFrom(std::size_t index) { pruneOwnersFrom_ = std::min(pruneOwnersFrom_, index); }
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<SceneObject*> lostComponents_;  // live objects with a destroyed component
    bool dirtyLists_ = false;
    std::size_t deadObjects_ = 0;     // destroyed, not yet freed
    std::size_t deadComponents_ = 0;
    static constexpr std::ptrdiff_t kNotOfType = PTRDIFF_MIN;
    struct TypeIndexEntry {
        TypedComponents list;
        std::size_t tested = 0;  // how many of all_ the list has seen
        // By a component's own class: the offset of the type in it, or kNotOfType.
        std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    };
    // By the address of the type's type_info: hashing its name cost more than
    // the queries themselves.
    mutable std::unordered_map<const std::type_info*, TypeIndexEntry> byType_;
};

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (const auto& [c, t] : ComponentsOf(typeid(T), &CastTo<T>)) {
        if (c->destroyed_) continue;
        if (!includeInactive && !(c->Enabled() && c->Object().ActiveInHierarchy())) continue;
        return static_cast<T*>(t);
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& [c, t] : ComponentsOf(typeid(T), &CastTo<T>)) {
        if (c->destroyed_ || c->Object().Parked()) continue;
        if (!includeInactive && !(c->Enabled() && c->Object().ActiveInHierarchy())) continue;
        out.push_back(static_cast<T*>(t));
    }
    return out;
}

// Engine services that take part in the frame (physics, tweens, UI, audio...).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}             // before Start/Update: input, UI routing
    virtual void FixedStep(float dt) {}      // after FixedUpdate, once per fixed step
    virtual void AfterSequences() {}         // tweens
    virtual void Render() {}                 // after LateUpdate
    virtual void EndFrame() {}               // after deferred destroys
    virtual void OnSceneCleared() {}         // the scene was rebuilt
};

struct TimeState {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 1.0f / 60.0f;
    double time = 0.0;          // scaled game time since start
    double realtime = 0.0;      // real time since start
    double fixedAccumulator = 0.0;
    std::int64_t frameCount = 0;
    int targetFrameRate = 60;
    float maximumDeltaTime = 1.0f / 3.0f;
};

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();
    static bool HasCurrent();

    Scene& GetScene() { return *scene_; }
    TimeState& Time() { return time_; }
    const TimeState& Time() const { return time_; }

    // One frame: time, input and UI, Start of new components, fixed steps
    // (FixedUpdate, physics), Update, sequences and delayed calls, tweens,
    // LateUpdate, render, deferred destroys, pending scene loads.
    void Frame(float realDeltaSeconds);

    // Templates ("prefabs") by resource path.
    void RegisterTemplate(const std::string& path, TemplateFactory factory);
    bool HasTemplate(const std::string& path) const;
    const TemplateFactory* FindTemplate(const std::string& path) const;

    // Scenes by name; LoadScene takes effect at the end of the current frame.
    void RegisterSceneBuilder(const std::string& name, std::function<void(Scene&)> builder);
    void LoadScene(const std::string& name);
    void LoadSceneNow(const std::string& name);
    const std::string& CurrentSceneName() const { return currentScene_; }
    Event<const std::string&> OnSceneLoaded;
    // Raised between the old scene's teardown (its components disabled and
    // gone) and the new scene's build.
    Event<> OnSceneCleared;

    // Application events, delivered to every component.
    void Pause(bool paused);
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    template <typename T, typename... Args>
    T& AddSubsystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        subsystems_.push_back(std::move(owned));
        foundSubsystems_.clear();
        return ref;
    }
    // Components look their subsystem up many times a frame (every tween, every
    // body change): each type's answer is kept until a subsystem is added.
    template <typename T>
    T* GetSubsystem() const {
        const std::type_info* type = &typeid(T);
        for (const auto& [t, found] : foundSubsystems_)
            if (t == type) return static_cast<T*>(found);
        T* result = nullptr;
        for (const auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                result = t;
                break;
            }
        foundSubsystems_.emplace_back(type, result);
        return result;
    }

private:
    TimeState time_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    mutable std::vector<std::pair<const std::type_info*, void*>> foundSubsystems_;
    std::vector<std::pair<std::string, TemplateFactory>> templates_;
    std::vector<std::pair<std::string, std::function<void(Scene&)>>> sceneBuilders_;
    std::optional<std::string> pendingLoad_;
    std::string currentScene_;
    bool quitRequested_ = false;
    Application* previous_ = nullptr;
};

}  // namespace engine

using engine::Application;
using engine::Component;
using engine::Inspector;
using engine::Ref;
using engine::Scene;
using engine::SceneObject;
using engine::SequenceId;

// Time of the running application, with the familiar names.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static double GameTime();      // scaled seconds since start
    static double Realtime();      // real seconds since start
    static std::int64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

// The one seedable generator of the game.
class Random {
public:
    static void InitState(std::uint64_t seed);
    // Integer in [minInclusive, maxExclusive); min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
};

// Shorthand for the running scene.
Scene& CurrentScene();
SceneObject* Instantiate(const std::string& path, SceneObject* parent = nullptr);
void Destroy(SceneObject* object);

// Runs action(args...) after `seconds` of game time, as a one-step sequence of
// `owner`: cancelled when the owner is disabled, destroyed or stops its sequences.
template <typename F, typename... Args>
Sequence DelaySequence(float seconds, F action, Args... args) {
    co_await Wait(seconds);
    action(args...);
}
template <typename F, typename... Args>
SequenceId DelayMethod(Component* owner, float seconds, F action, Args... args) {
    return owner->StartSequence(DelaySequence(seconds, std::move(action), std::move(args)...));
}

}  // namespace vt
