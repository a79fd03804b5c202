#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace vt {
namespace {

struct Listener : Trackable {
    Event<int>* source = nullptr;
    std::vector<int> got;
    void OnValue(int v) { got.push_back(v); }
    void OnValueOnce(int v) {
        got.push_back(v);
        source->Remove(this, &Listener::OnValueOnce);
    }
    void Other(int v) { got.push_back(-v); }
};

TEST(Events, RemovalMatchesOwnerAndMethod) {
    Event<int> e;
    Listener a, b;
    e.Add(&a, &Listener::OnValue);
    e.Add(&a, &Listener::Other);
    e.Add(&b, &Listener::OnValue);
    e.Remove(&a, &Listener::OnValue);
    e(3);
    EXPECT_EQ(a.got, (std::vector<int>{-3}));
    EXPECT_EQ(b.got, (std::vector<int>{3}));
}

TEST(Events, HandlerMayRemoveItselfWhileRaised) {
    Event<int> e;
    Listener a, b;
    a.source = &e;
    e.Add(&a, &Listener::OnValueOnce);
    e.Add(&b, &Listener::OnValue);
    e(1);
    e(2);
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    EXPECT_EQ(b.got, (std::vector<int>{1, 2}));
}

TEST(Events, DeadOwnersAreDropped) {
    Event<int> e;
    {
        Listener gone;
        e.Add(&gone, &Listener::OnValue);
        EXPECT_EQ(e.Count(), 1u);
    }
    e(5);  // would touch freed memory if the handler were kept
    EXPECT_EQ(e.Count(), 0u);
}

TEST(Events, DestroyedComponentNoLongerHears) {
    struct Hearer : Component {
        int heard = 0;
        void On(int) { ++heard; }
    };
    Event<int> e;
    Application app;
    auto* obj = app.GetScene().CreateObject("h");
    auto* h = obj->AddComponent<Hearer>();
    e.Add(h, &Hearer::On);
    e(1);
    app.GetScene().Destroy(obj);
    app.Frame(1.0f / 60);
    e(2);
    EXPECT_EQ(e.Count(), 0u);
}

// ---- Scoped connections: Listen and ListenWhileEnabled on components ----

// Hears `source` through Listen (or ListenWhileEnabled) and records each value.
struct Hearer : Component {
    Event<int>* source = nullptr;
    bool whileEnabled = false;
    std::vector<int>* log = nullptr;
    int id = 0;
    std::function<void(int)> onHeard;  // runs after the value is recorded
    std::function<void()> onDestroy;

    void Awake() override {
        if (source != nullptr && !whileEnabled) Listen(*source, &Hearer::Heard);
    }
    void OnEnable() override {
        if (source != nullptr && whileEnabled) ListenWhileEnabled(*source, &Hearer::Heard);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
    void Heard(int v) {
        if (log != nullptr) log->push_back(id * 100 + v);
        if (onHeard) onHeard(v);
    }
};

// Sets the hearer up before it wakes, as the scene builders wire components.
Hearer* AddHearer(SceneObject& o, Event<int>& source, std::vector<int>& log, int id, bool whileEnabled = false) {
    o.SetActive(false);
    auto* h = o.AddComponent<Hearer>();
    h->source = &source;
    h->log = &log;
    h->id = id;
    h->whileEnabled = whileEnabled;
    o.SetActive(true);
    return h;
}

class ScopedConnections : public ::testing::Test {
protected:
    void Step() { app.Frame(1.0f / 60); }
    Event<int> event;  // outlives the scene, as the game state's events do
    std::vector<int> log;
    Application app;
    Scene& scene = app.GetScene();
};

TEST_F(ScopedConnections, ADestroyedListenerIsDisconnectedAndNeverCalled) {
    // Destroyed alone, with its object, and with its object's parent.
    for (const char* how : {"component", "object", "parent"}) {
        SCOPED_TRACE(how);
        log.clear();
        SceneObject* parent = scene.CreateObject("parent");
        SceneObject* o = scene.CreateObject("hearer", parent);
        Hearer* h = AddHearer(*o, event, log, 1);
        event(1);
        if (std::string(how) == "component") scene.Destroy(h);
        if (std::string(how) == "object") scene.Destroy(o);
        if (std::string(how) == "parent") scene.Destroy(parent);
        Step();
        EXPECT_EQ(event.Count(), 0u);  // taken out, not merely skipped
        event(2);
        EXPECT_EQ(log, (std::vector<int>{101}));
    }
}

TEST_F(ScopedConnections, TheSceneGoingAwayLeavesNoHandlerBehind) {
    {
        Application shortLived;
        SceneObject* o = shortLived.GetScene().CreateObject("hearer");
        AddHearer(*o, event, log, 1);
        EXPECT_EQ(event.Count(), 1u);
    }
    EXPECT_EQ(event.Count(), 0u);
    event(3);  // the component's memory is gone: a kept handler would touch it
    EXPECT_TRUE(log.empty());
}

TEST_F(ScopedConnections, AnEventRaisedWhileItsListenerIsTornDown) {
    // The child goes first (children before parents), so when the parent's
    // OnDestroy raises the event the child is dead and must not hear it; a
    // listener raising it from its own OnDestroy still hears it, whole.
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* child = scene.CreateObject("child", parent);
    Hearer* p = AddHearer(*parent, event, log, 1);
    Hearer* c = AddHearer(*child, event, log, 2);
    p->onDestroy = [this] { event(7); };
    c->onDestroy = [this] { event(5); };
    scene.Destroy(parent);
    Step();
    EXPECT_EQ(log, (std::vector<int>{105, 205, 107}));
    EXPECT_EQ(event.Count(), 0u);
}

TEST_F(ScopedConnections, AConnectionOutlivingItsEventDoesNothing) {
    auto gone = std::make_unique<Event<int>>();
    SceneObject* o = scene.CreateObject("hearer");
    AddHearer(*o, *gone, log, 1);
    (*gone)(1);
    gone.reset();
    scene.Destroy(o);
    Step();  // drops the component's connection to the freed event
    EXPECT_EQ(log, (std::vector<int>{101}));
}

TEST_F(ScopedConnections, ListenersRemovedDuringARaiseAreNotCalledByIt) {
    // Three listeners; while the first runs, the second goes away, by each of
    // the ways a listener leaves. The third still hears, each exactly once,
    // and a listener added during the raise first hears the next one.
    struct Case {
        const char* how;
        bool whileEnabled;
        std::function<void(Hearer&)> removeSecond;
    };
    const std::vector<Case> cases = {
        {"disabled", true, [](Hearer& h) { h.SetEnabled(false); }},
        {"object hidden", true, [](Hearer& h) { h.Object().SetActive(false); }},
        {"destroyed and torn down", false, [this](Hearer& h) {
             scene.Destroy(&h.Object());
             scene.FlushDestroyed();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        log.clear();
        Event<int> e;
        SceneObject* objs[3] = {scene.CreateObject("a"), scene.CreateObject("b"), scene.CreateObject("c")};
        Hearer* first = AddHearer(*objs[0], e, log, 1, c.whileEnabled);
        Hearer* second = AddHearer(*objs[1], e, log, 2, c.whileEnabled);
        AddHearer(*objs[2], e, log, 3, c.whileEnabled);
        SceneObject* late = scene.CreateObject("late");
        first->onHeard = [&, second](int v) {
            if (v != 1) return;
            c.removeSecond(*second);
            AddHearer(*late, e, log, 4);
        };
        e(1);
        EXPECT_EQ(log, (std::vector<int>{101, 301}));
        e(2);
        EXPECT_EQ(log, (std::vector<int>{101, 301, 102, 302, 402}));
        for (SceneObject* o : {objs[0], objs[1], objs[2], late}) scene.Destroy(o);
        Step();
        EXPECT_EQ(e.Count(), 0u);
    }
}

TEST_F(ScopedConnections, ListeningWhileEnabledFollowsEveryEnableAndDisable) {
    SceneObject* o = scene.CreateObject("hearer");
    Hearer* h = AddHearer(*o, event, log, 1, true);
    for (int round = 0; round < 3; ++round) {
        h->SetEnabled(false);
        event(0);
        h->SetEnabled(true);
    }
    EXPECT_EQ(event.Count(), 1u);  // one subscription, however often enabled
    event(1);
    o->SetActive(false);
    event(2);
    o->SetActive(true);
    event(3);
    EXPECT_EQ(log, (std::vector<int>{101, 103}));
}

TEST(Connections, DisconnectingOrReplacingEndsTheHandler) {
    Event<int> e;
    Listener a, b;
    Connection ca = e.Connect(&a, &Listener::OnValue);
    Connection cb = e.Connect(&b, &Listener::OnValue);
    e(1);
    EXPECT_TRUE(ca.Connected());
    ca.Disconnect();
    EXPECT_FALSE(ca.Connected());
    cb = e.Connect(&b, &Listener::Other);  // the old handler goes with the assignment
    e(2);
    {
        Connection moved = std::move(cb);
        EXPECT_FALSE(cb.Connected());
        e(3);
    }
    e(4);
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    EXPECT_EQ(b.got, (std::vector<int>{1, -2, -3}));
    EXPECT_EQ(e.Count(), 0u);
}

}  // namespace
}  // namespace vt
