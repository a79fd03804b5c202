/*
 * Runs coroutine sequences frame by frame at 60 frames a second and checks on which frame each one
 * goes on. Two components supply the coroutines and append to a log as they get past each wait. A
 * test starts them on a component in its own Application, steps some frames and compares the log,
 * so both the order and the number of entries matter. The delayed calls are checked the same way,
 * through variables their lambdas capture.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"

namespace vt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Owner : public Component {
public:
    std::vector<std::string> log;

    Sequence Steps() {
        log.push_back("begin");
        co_await Wait(0.5f);
        log.push_back("after wait");
        co_await WaitFrames(2);
        log.push_back("after frames");
    }
    Sequence Realtime() {
        co_await WaitRealtime(0.25f);
        log.push_back("real");
    }
    Sequence Inner() {
        co_await NextFrame();
        log.push_back("inner");
    }
    Sequence Outer() {
        co_await Inner();
        log.push_back("outer");
    }
    // The step that switches the owner off still runs up to its next co_await; only what follows
    // that wait is dropped, so "never" must not reach the log.
    Sequence DisableSelf() {
        co_await NextFrame();
        Object().SetActive(false);
        log.push_back("still finishes this step");
        co_await NextFrame();
        log.push_back("never");
    }
};

// Notes the frame each of its sequences goes on at.
class Clocks : public Component {
public:
    std::vector<std::pair<std::string, std::int64_t>> log;

    void Note(const std::string& what) { log.emplace_back(what, Time::FrameCount()); }
    // The name is taken by value because a coroutine keeps its parameters in its own frame: a
    // reference to the caller's temporary string would dangle once the first wait suspends.
    Sequence Seconds(std::string name, float s) {
        co_await Wait(s);
        Note(name);
    }
    Sequence RealSeconds(std::string name, float s) {
        co_await WaitRealtime(s);
        Note(name);
    }
    Sequence FramesThenMore() {
        co_await WaitFrames(3);
        Note("3 frames");
        // Started from inside a step of the same owner.
        StartSequence(Seconds("started inside", 0.105f));
        co_await WaitFrames(5);
        Note("5 more frames");
    }
};

void Frames(Application& app, int n) {
    for (int i = 0; i < n; ++i) app.Frame(kFrame);
}

// "begin" is logged inside StartSequence, before a frame has run. The 0.5 s wait ends on frame 30,
// so 29 frames leave one entry; WaitFrames(2) then skips frame 31 and goes on at frame 32.
TEST(Sequences, RunToFirstWaitAtOnceThenResumeInGameTime) {
    Application app;
    auto* o = app.GetScene().CreateObject("o")->AddComponent<Owner>();
    o->StartSequence(o->Steps());
    EXPECT_EQ(o->log, (std::vector<std::string>{"begin"}));
    Frames(app, 29);
    EXPECT_EQ(o->log.size(), 1u);
    Frames(app, 1);  // 30 frames = 0.5 s
    EXPECT_EQ(o->log.back(), "after wait");
    Frames(app, 1);
    EXPECT_EQ(o->log.size(), 2u);
    Frames(app, 1);
    EXPECT_EQ(o->log.back(), "after frames");
    EXPECT_EQ(o->RunningSequenceCount(), 0u);
}

TEST(Sequences, TimeScaleZeroHoldsWaitButNotWaitRealtime) {
    Application app;
    auto* o = app.GetScene().CreateObject("o")->AddComponent<Owner>();
    Time::SetTimeScale(0.0f);
    o->StartSequence(o->Steps());
    o->StartSequence(o->Realtime());
    // 120 frames are 2 s of real time, well past the 0.25 s real-time wait, while game time stands
    // still and Steps stays at its first wait.
    Frames(app, 120);
    EXPECT_EQ(o->log, (std::vector<std::string>{"begin", "real"}));
    // None of the 0.5 s wait was used up while the scale was 0, so it takes the full 30 frames
    // from here.
    Time::SetTimeScale(1.0f);
    Frames(app, 30);
    EXPECT_EQ(o->log.back(), "after wait");
}

TEST(Sequences, DisabledOrDestroyedOwnerNeverRunsLaterSteps) {
    Application app;
    int calls = 0;
    auto* a = app.GetScene().CreateObject("a")->AddComponent<Owner>();
    auto* b = app.GetScene().CreateObject("b")->AddComponent<Owner>();
    auto* c = app.GetScene().CreateObject("c")->AddComponent<Owner>();
    // Each call would add a different amount, 1, 10 or 600, so a wrong total shows which one ran.
    // They are due after 6 frames and 20 are stepped.
    DelayMethod(a, 0.1f, [&] { ++calls; });
    DelayMethod(b, 0.1f, [&](int n) { calls += n; }, 10);
    DelayMethod(c, 0.1f, [&](int x, int y, int z) { calls += x + y + z; }, 100, 200, 300);
    a->Object().SetActive(false);
    app.GetScene().Destroy(&b->Object());
    c->StopAllSequences();
    Frames(app, 20);
    EXPECT_EQ(calls, 0);
    a->Object().SetActive(true);
    Frames(app, 20);
    EXPECT_EQ(calls, 0);  // re-enabling does not revive a cancelled call
}

TEST(Sequences, DelayMethodPassesItsArguments) {
    Application app;
    auto* o = app.GetScene().CreateObject("o")->AddComponent<Owner>();
    std::string got;
    DelayMethod(o, 0.05f, [&](std::string a, int b, float c) { got = a + std::to_string(b) + std::to_string(int(c)); },
                std::string("x"), 2, 3.0f);
    // 0.05 s is 3 frames, so nothing has run after 2 and the call has run after 4, joining "x", 2
    // and 3 to "x23".
    Frames(app, 2);
    EXPECT_EQ(got, "");
    Frames(app, 2);
    EXPECT_EQ(got, "x23");
}

TEST(Sequences, NestedSequenceResumesItsCaller) {
    Application app;
    auto* o = app.GetScene().CreateObject("o")->AddComponent<Owner>();
    o->StartSequence(o->Outer());
    // Inner ends on the first frame and Outer goes on within that same frame, without waiting for
    // another.
    Frames(app, 1);
    EXPECT_EQ(o->log, (std::vector<std::string>{"inner", "outer"}));
}

TEST(Sequences, SequenceThatDisablesItsOwnerEndsSafely) {
    Application app;
    auto* o = app.GetScene().CreateObject("o")->AddComponent<Owner>();
    o->StartSequence(o->DisableSelf());
    Frames(app, 5);
    EXPECT_EQ(o->log, (std::vector<std::string>{"still finishes this step"}));
    o->Object().SetActive(true);
    Frames(app, 5);
    EXPECT_EQ(o->log.size(), 1u);
}

// The owner's sequences wait on different clocks, started at different
// times: each goes on at its own frame, while the others still wait, and a
// stopped one never does.
TEST(Sequences, EveryWaitEndsOnItsOwnFrameBesideLongerOnes) {
    Application app;
    auto* o = app.GetScene().CreateObject("o")->AddComponent<Clocks>();
    // The odd fractions keep each wait clear of a frame boundary: 0.505 s is 30.3 frames and ends
    // on frame 31, 0.205 s is 12.3 and ends on 13. The 0.4 s wait needs 24 frames, so it is still
    // pending when it is stopped after frame 20.
    const SequenceId stopped = o->StartSequence(o->Seconds("stopped", 0.4f));
    o->StartSequence(o->Seconds("long", 0.505f));
    o->StartSequence(o->FramesThenMore());
    o->StartSequence(o->RealSeconds("real", 0.205f));
    Frames(app, 10);
    // 0.105 s is 6.3 frames, so it ends 7 frames after its start: on 17 from here, and on 10 for
    // the one started inside at frame 3.
    o->StartSequence(o->Seconds("started at 10", 0.105f));
    Frames(app, 10);
    o->StopSequence(stopped);
    Frames(app, 20);
    using Log = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(o->log, (Log{{"3 frames", 3}, {"5 more frames", 8}, {"started inside", 10}, {"real", 13},
                           {"started at 10", 17}, {"long", 31}}));
}

TEST(Sequences, StartingOnAnInactiveOwnerIsRefused) {
    Application app;
    auto* obj = app.GetScene().CreateObject("o");
    auto* o = obj->AddComponent<Owner>();
    obj->SetActive(false);
    // An id of 0 means nothing was started. The empty log also shows that calling Steps() alone
    // does not run its body, since "begin" would be there.
    EXPECT_EQ(o->StartSequence(o->Steps()), 0u);
    EXPECT_TRUE(o->log.empty());
}

}  // namespace
}  // namespace vt
