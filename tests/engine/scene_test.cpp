#include <gtest/gtest.h>

#include "platform/engine.h"

namespace vt {
namespace {

struct Journal {
    std::vector<std::string> lines;
};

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

class Still : public Component {};

constexpr float kFrame = 1.0f / 60.0f;

TEST(SceneLifecycle, RunsCallbacksInOrderAndOnlyWhileActive) {
    Journal j;  // outlives the application, whose teardown still logs
    Application app;
    auto* o = app.GetScene().CreateObject("o");
    auto* r = o->AddComponent<Recorder>(&j);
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
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "r.Start"), 1);
}

TEST(SceneLifecycle, ComponentOnInactiveObjectWakesOnFirstActivation) {
    Journal j;  // outlives the application, whose teardown still logs
    Application app;
    auto* parent = app.GetScene().CreateObject("p");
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

TEST(SceneLifecycle, TransformsComposeThroughParents) {
    Application app;
    auto* parent = app.GetScene().CreateObject("p");
    parent->SetPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    auto* child = app.GetScene().CreateObject("c", parent);
    child->SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(child->Position().x, 12.0f, 1e-5f);
    child->SetPosition({0, 0, 0});
    EXPECT_NEAR(child->LocalPosition().x, -5.0f, 1e-5f);
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(child->LocalScale().x, 2.0f, 1e-5f);
}

TEST(SceneLifecycle, ReloadKeepsPersistentObjects) {
    Application app;
    int builds = 0;
    app.RegisterSceneBuilder("Game", [&](Scene& s) {
        ++builds;
        s.CreateObject("level");
    });
    auto* keeper = app.GetScene().CreateObject("MainManager");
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
    EXPECT_EQ(app.GetScene().FindAll("level").size(), 1u);
}

TEST(SceneLifecycle, UnknownTemplateGivesNullWithoutCrashing) {
    Application app;
    EXPECT_EQ(app.GetScene().Instantiate("Prefabs/Nope"), nullptr);
    app.RegisterTemplate("Prefabs/Box", [](Scene& s, SceneObject* parent) { return s.CreateObject("Box", parent); });
    auto* box = app.GetScene().Instantiate("Prefabs/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Name(), "Box");
}

TEST(SceneLifecycle, UpdateListSkipsComponentsWithoutUpdate) {
    EXPECT_EQ(engine::CallbacksOf<Still>(), 0u);
    EXPECT_EQ(engine::CallbacksOf<Recorder>(), unsigned(engine::kUpdate));
}

}  // namespace
}  // namespace vt
