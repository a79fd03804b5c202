/*
 * Exercises the scene through a real application: component callbacks, deferred destruction,
 * parking, transforms, reloading and templates. Most tests build objects, run frames and compare
 * what the scene reports with an expected order, count or position. Callback order is observed
 * through a component that writes to a journal owned by the test. That journal has to be declared
 * before the application, because tearing the application down still runs callbacks that write to
 * it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"

namespace vt {
namespace {

struct Journal {
    std::vector<std::string> lines;
};

// Logs each lifecycle callback as "id.Callback" through a pointer it doesn't own. Update only
// raises a counter, so the last journal line remains the latest lifecycle event however many
// frames have run.
class Recorder : public Component {
public:
    explicit Recorder(Journal* j, std::string id = "r") : j_(j), id_(std::move(id)) {}
    void Awake() override { j_->lines.push_back(id_ + ".Awake"); }
    void OnEnable() override { j_->lines.push_back(id_ + ".OnEnable"); }
    void Start() override { j_->lines.push_back(id_ + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { j_->lines.push_back(id_ + ".OnDisable"); }
    void OnDestroy() override { j_->lines.push_back(id_ + ".OnDestroy"); }
    int updates = 0;

private:
    Journal* j_;
    std::string id_;
};

// Overrides no callback, which makes it the plain case for the per-type lists and for the callback
// mask.
class Still : public Component {};

constexpr float kFrame = 1.0f / 60.0f;

TEST(SceneLifecycle, RunsCallbacksInOrderAndOnlyWhileActive) {
    Journal j;  // outlives the application, whose teardown still logs
    Application app;
    auto* o = app.GetScene().CreateObject("o");
    auto* r = o->AddComponent<Recorder>(&j);
    // Adding to an active object runs Awake and OnEnable inside AddComponent. Start waits for the
    // next frame, where it comes ahead of the first Update.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    app.Frame(kFrame);
    EXPECT_EQ(j.lines.back(), "r.Start");
    EXPECT_EQ(r->updates, 1);
    o->SetActive(false);
    app.Frame(kFrame);
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(j.lines.back(), "r.OnDisable");
    o->SetActive(true);
    app.Frame(kFrame);
    EXPECT_EQ(r->updates, 2);
    // Switching the object off and on again brings a new OnEnable but no second Start.
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "r.Start"), 1);
}

TEST(SceneLifecycle, ComponentOnInactiveObjectWakesOnFirstActivation) {
    Journal j;  // outlives the application, whose teardown still logs
    Application app;
    auto* parent = app.GetScene().CreateObject("p");
    // The child is never switched off itself; its parent's state alone holds back Awake and
    // OnEnable until the parent is activated.
    parent->SetActive(false);
    auto* child = app.GetScene().CreateObject("c", parent);
    child->AddComponent<Recorder>(&j);
    EXPECT_TRUE(j.lines.empty());
    parent->SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST(SceneLifecycle, DestroyIsDeferredAndTakesChildrenAndEmptiesRefs) {
    Journal j;  // outlives the application, whose teardown still logs
    Application app;
    auto* parent = app.GetScene().CreateObject("p");
    auto* child = app.GetScene().CreateObject("c", parent);
    auto* rc = child->AddComponent<Recorder>(&j, "child");
    Ref<SceneObject> refParent(parent);
    // The child's component is tracked as well, to show that destroying the parent empties
    // references further down the tree.
    Ref<Recorder> refChild(rc);
    app.Frame(kFrame);
    app.GetScene().Destroy(parent);
    EXPECT_TRUE(refParent);  // still there until the end of the frame
    app.Frame(kFrame);
    EXPECT_FALSE(refParent);
    EXPECT_FALSE(refChild);
    EXPECT_EQ(j.lines.back(), "child.OnDestroy");
    EXPECT_EQ(app.GetScene().Find("c", true), nullptr);
}

// A parked object waits in a pool: no search finds it until it is taken back,
// and it keeps its components and place meanwhile.
TEST(SceneLifecycle, ParkedObjectsAreLeftOutOfEverySearch) {
    Journal j;
    Application app;
    Scene& scene = app.GetScene();
    auto* group = scene.CreateObject("group");
    auto* o = scene.CreateObject("produce", group);
    o->SetTag("Fruit");
    auto* r = o->AddComponent<Recorder>(&j);
    app.Frame(kFrame);
    // Taken while the object is in use. The value must differ once the object is parked, so a
    // holder that kept the old number can tell that the object has since been given up.
    const auto incarnation = o->Incarnation();
    o->SetActive(false);
    o->SetParked(true);
    EXPECT_EQ(scene.Find("produce", true), nullptr);
    EXPECT_TRUE(scene.FindAll("produce", true).empty());
    EXPECT_TRUE(scene.FindWithTag("Fruit", true).empty());
    EXPECT_TRUE(scene.FindObjectsOfType<Recorder>(true).empty());
    EXPECT_NE(o->Incarnation(), incarnation);
    EXPECT_EQ(j.lines.back(), "r.OnDisable");
    app.Frame(kFrame);

    // Taking the object back mirrors putting it away: unpark first, then activate, which logs
    // OnEnable again. The component pointer and the parent are the same as before.
    o->SetParked(false);
    o->SetActive(true);
    EXPECT_EQ(scene.Find("produce"), o);
    EXPECT_EQ(scene.FindWithTag("Fruit").size(), 1u);
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>(), std::vector<Recorder*>{r});
    EXPECT_EQ(o->Parent(), group);
    EXPECT_EQ(j.lines.back(), "r.OnEnable");
}

// Placing a child by world position gives, to the last bit, what the parent's
// whole inverse times the point gives: replays depend on it.
TEST(SceneLifecycle, WorldPlacementUnderAParentIsTheInverseProduct) {
    Application app;
    Scene& scene = app.GetScene();
    auto* parent = scene.CreateObject("parent");
    auto* child = scene.CreateObject("child", parent);
    std::uint32_t seed = 12345;
    // A fixed seed and wrapping 32-bit arithmetic repeat the same sequence on every run. The top
    // 24 bits fit a float exactly; dividing by 2^24 gives [0, 1), which is then stretched to [-10,
    // 10).
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f * 20.0f - 10.0f;
    };
    for (int i = 0; i < 200; ++i) {
        // Braced lists evaluate left to right, so the draws land on the same axes with every
        // compiler. Function arguments in parentheses would not promise that.
        parent->SetLocalPosition({next(), next(), next()});
        parent->SetLocalEulerAngles({next() * 18.0f, next() * 18.0f, next() * 18.0f});
        // The ranges keep the scale away from zero, so the parent's matrix can be inverted: x runs
        // from 0.5 to 6.5 and z from 0.5 to 2.5.
        parent->SetLocalScale({next() * 0.3f + 3.5f, 1.7f, next() * 0.1f + 1.5f});
        const glm::vec3 world{next(), next(), next()};
        child->SetPosition(world);
        const glm::vec3 want(glm::inverse(parent->LocalToWorld()) * glm::vec4(world, 1.0f));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(child->LocalPosition()[k], want[k]) << i << " " << k;
    }
}

TEST(SceneLifecycle, TransformsComposeThroughParents) {
    Application app;
    auto* parent = app.GetScene().CreateObject("p");
    parent->SetPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    auto* child = app.GetScene().CreateObject("c", parent);
    child->SetLocalPosition({1, 0, 0});
    // The parent's scale applies before its offset: 10 + 2 * 1 = 12.
    EXPECT_NEAR(child->Position().x, 12.0f, 1e-5f);
    child->SetPosition({0, 0, 0});
    // The same step backwards: (0 - 10) / 2 = -5.
    EXPECT_NEAR(child->LocalPosition().x, -5.0f, 1e-5f);
    // Unparenting with true keeps the world placement, so the parent's scale of 2 moves into the
    // child's own local scale.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(child->LocalScale().x, 2.0f, 1e-5f);
}

// World values are cached along the parent chain; whatever changes, they
// equal the product of the local transforms worked out afresh.
TEST(SceneLifecycle, CachedWorldTransformsFollowEveryChangeAbove) {
    Application app;
    Scene& scene = app.GetScene();
    auto* top = scene.CreateObject("top");
    auto* mid = scene.CreateObject("mid", top);
    auto* leaf = scene.CreateObject("leaf", mid);
    auto* other = scene.CreateObject("other");
    leaf->SetLocalPosition({1, 2, 3});
    // Walks from the object up to its root, putting each ancestor's translate * rotate * scale on
    // the left of the product so far. It reads local values only, so a stale cached world value
    // can't leak into the expected result.
    auto fresh = [](const SceneObject* o) {
        glm::mat4 m(1.0f);
        for (; o != nullptr; o = o->Parent())
            m = glm::translate(glm::mat4(1.0f), o->LocalPosition()) * glm::mat4_cast(o->LocalRotation()) *
                glm::scale(glm::mat4(1.0f), o->LocalScale()) * m;
        return m;
    };
    // Compares each world getter with the fresh matrix. glm stores columns, so want[3] is the
    // translation, want[2] the forward axis, normalized to drop the scale, and the length of
    // want[0] the x scale.
    auto expectFresh = [&](const char* what) {
        const glm::mat4 want = fresh(leaf);
        const glm::vec3 pos = leaf->Position();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(pos[i], want[3][i], 1e-4f) << what;
        const glm::vec3 forward = leaf->Forward(), wantForward = glm::normalize(glm::vec3(want[2]));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(forward[i], wantForward[i], 1e-4f) << what;
        EXPECT_NEAR(leaf->LossyScale().x, glm::length(glm::vec3(want[0])), 1e-4f) << what;
        const glm::mat4 m = leaf->LocalToWorld();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], want[c][r], 1e-4f) << what;
    };
    // The steps build on one another and must stay in this order: the last three take the middle
    // from the top to the other object, then to no parent, then back under the top.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the top moves", [&] { top->SetPosition({5, 0, 0}); }},
        {"the top turns", [&] { top->SetEulerAngles({0, 90, 0}); }},
        {"the middle grows", [&] { mid->SetLocalScale({2, 2, 2}); }},
        {"the middle turns", [&] { mid->SetLocalRotation(glm::quat(glm::radians(glm::vec3(30, 0, 0)))); }},
        {"the leaf moves in the world", [&] { leaf->SetPosition({0, 1, 0}); }},
        {"the middle changes parents", [&] { mid->SetParent(other, false); }},
        {"the middle is unparented keeping its place", [&] { mid->SetParent(nullptr, true); }},
        {"the middle returns under the top", [&] { mid->SetParent(top, true); }},
    };
    for (const auto& [what, change] : changes) {
        expectFresh(what);  // read, so everything is cached
        const std::uint64_t before = leaf->TransformVersion();
        other->SetLocalPosition(other->LocalPosition() + glm::vec3(1, 0, 0));
        // Moving an object outside the leaf's chain must leave its version alone. The check is
        // skipped for the unparenting step, which begins with the middle still under the other
        // object.
        if (leaf->Parent() != nullptr && mid->Parent() != other) EXPECT_EQ(leaf->TransformVersion(), before) << what;
        change();
        EXPECT_NE(leaf->TransformVersion(), before) << what;
        expectFresh(what);
    }
}

// Destroyed objects leave every query at the end of their frame, and are freed
// together later; the per-type lists keep creation order throughout.
TEST(SceneLifecycle, DestroyedObjectsLeaveQueriesAtOnceAndAreFreedTogether) {
    Application app;
    Scene& scene = app.GetScene();
    std::vector<Ref<SceneObject>> refs;
    for (int i = 0; i < 2000; ++i) {
        auto* o = scene.CreateObject("o" + std::to_string(i));
        o->AddComponent<Still>();
        refs.emplace_back(o);
    }
    EXPECT_EQ(scene.FindObjectsOfType<Still>().size(), 2000u);
    for (int i = 0; i < 2000; i += 2) scene.Destroy(refs[i].Get());
    app.Frame(kFrame);
    const auto left = scene.FindObjectsOfType<Still>();
    ASSERT_EQ(left.size(), 1000u);
    // The even indices were destroyed, so survivor i is object 2i + 1: left[0] is o1, left[1] is
    // o3.
    for (std::size_t i = 0; i < left.size(); ++i) EXPECT_EQ(&left[i]->Object(), refs[2 * i + 1].Get());
    EXPECT_EQ(scene.Find("o0", true), nullptr);
    EXPECT_FALSE(refs[0]);
    scene.CreateObject("late")->AddComponent<Still>();
    EXPECT_EQ(scene.FindObjectsOfType<Still>().back()->Object().Name(), "late");
    // A thousand of 2,001 is past an eighth: the next flush frees them.
    std::size_t alive = 0;
    // Counts the objects still alive: 1,000 odd ones plus "late" make 1,001. A list of that same
    // size holds no dead entries.
    for (const auto& o : scene.Objects()) alive += o->IsAlive();
    EXPECT_EQ(scene.Objects().size(), alive);
    EXPECT_EQ(alive, 1001u);
}

TEST(SceneLifecycle, ReloadKeepsPersistentObjects) {
    Application app;
    int builds = 0;
    app.RegisterSceneBuilder("Game", [&](Scene& s) {
        ++builds;
        s.CreateObject("level");
    });
    auto* keeper = app.GetScene().CreateObject("MainManager");
    // Only the keeper is marked persistent; its child survives the reload by belonging to it.
    keeper->SetPersistent(true);
    app.GetScene().CreateObject("child", keeper);
    app.LoadSceneNow("Game");
    app.GetScene().CreateObject("temp");
    app.LoadScene("Game");
    app.Frame(kFrame);
    EXPECT_EQ(builds, 2);
    EXPECT_NE(app.GetScene().Find("MainManager"), nullptr);
    EXPECT_NE(app.GetScene().Find("child"), nullptr);
    EXPECT_EQ(app.GetScene().Find("temp", true), nullptr);
    // The builder has run twice, yet one "level" remains, because the second load removed the
    // object made by the first.
    EXPECT_EQ(app.GetScene().FindAll("level").size(), 1u);
}

TEST(SceneLifecycle, UnknownTemplateGivesNullWithoutCrashing) {
    Application app;
    EXPECT_EQ(app.GetScene().Instantiate("Prefabs/Nope"), nullptr);
    // A template is a function that builds under the parent it is handed and returns the object it
    // made.
    app.RegisterTemplate("Prefabs/Box", [](Scene& s, SceneObject* parent) { return s.CreateObject("Box", parent); });
    auto* box = app.GetScene().Instantiate("Prefabs/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Name(), "Box");
}

TEST(SceneLifecycle, UpdateListSkipsComponentsWithoutUpdate) {
    EXPECT_EQ(engine::CallbacksOf<Still>(), 0u);
    // Recorder also overrides Awake, OnEnable, Start and others, but they add no bits to this
    // mask; only Update shows up.
    EXPECT_EQ(engine::CallbacksOf<Recorder>(), unsigned(engine::kUpdate));
}

}  // namespace
}  // namespace vt
