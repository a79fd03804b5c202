#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vt
