/*
 * Runs tweens on scene objects inside a whole Application and checks what they did after a counted
 * number of fixed frames. Tests start tweens through Tweens, step time with Frames, then read the
 * object's position, captured values, completion counters or the handle's IsActive. Kills,
 * destroyed targets, loops, delays, time scale, paths and chained completions are tested this way,
 * while the ease curves are checked by calling Evaluate directly. Frame counts are worked out from
 * the durations at 60 frames a second, so changing a duration or kFrame means recomputing them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/input.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace vt {
namespace {

// Converts durations to frame counts: 0.5 s is 30 frames. Repeated float steps need not add up to
// exactly a duration, so a check right on the last frame needs some slack.
constexpr float kFrame = 1.0f / 60.0f;

// GoogleTest builds a new fixture, and with it a new app, for each test. Objects made in a loop
// inside one test share a scene, so captured locals of one pass must not be reached by tweens
// still running in the next.
class TweensTest : public ::testing::Test {
protected:
    TweensTest() {
        app.AddSubsystem<InputSystem>();
        app.AddSubsystem<UISystem>();
        app.AddSubsystem<TweenSystem>();
        Screen::SetSize(1080, 1920);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame(kFrame);
    }
    SceneObject* Make(const std::string& name) { return app.GetScene().CreateObject(name); }
    // Dereferences without a check, relying on the constructor having added the TweenSystem.
    TweenSystem& System() { return *app.GetSubsystem<TweenSystem>(); }

    Application app;
};

void ExpectVec(const glm::vec3& got, const glm::vec3& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(TweensTest, CompletesOnceAndRestsOnTheEndValue) {
    auto* o = Make("o");
    int done = 0;
    Tween t = Tweens::Move(*o, {3, 4, 5}, 0.5f).OnComplete([&] { ++done; });
    Frames(10);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(done, 0);
    // Frame 130 is far beyond the 30 frames the move takes, so a completion that fired again after
    // the end would show up in the count.
    Frames(120);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(System().ActiveCount(), 0u);
    ExpectVec(o->Position(), {3, 4, 5});
    t.Kill(true);  // a stale handle does nothing
    EXPECT_EQ(done, 1);
}

TEST_F(TweensTest, DiesWithItsTarget) {
    // Destroyed mid-way, and destroyed in the very frame the tween would end.
    for (int framesBeforeDestroy : {10, 29}) {
        SCOPED_TRACE(framesBeforeDestroy);
        auto* o = Make("o");
        auto* child = Make("child");
        // The second tween runs on a child, so destroying the parent has to end tweens further
        // down the hierarchy too.
        child->SetParent(o);
        int done = 0;
        Tween t = Tweens::Move(*o, {10, 0, 0}, 0.5f).OnComplete([&] { ++done; });
        Tween c = Tweens::To(*child, 0, 1, 0.5f, [](float) {}).OnComplete([&] { ++done; });
        Frames(framesBeforeDestroy);
        app.GetScene().Destroy(o);
        Frames(1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(c.IsActive());
        // Asking for completion on a handle whose target is gone must not run the callback either.
        t.Kill(true);
        c.Kill(true);
        Frames(60);
        EXPECT_EQ(done, 0);
        EXPECT_EQ(System().ActiveCount(), 0u);
    }
}

TEST_F(TweensTest, DestroyRequestStopsTheTweenBeforeItsLastStep) {
    // The game destroys the target and expects no more callbacks from it, even
    // though the object lives until the end of the frame.
    class Destroyer : public Component {
    public:
        SceneObject* victim = nullptr;
        int frames = 0;
        void Update() override {
            // The counter passes 30 once, so the destroy is requested a single time and the
            // pointer is not used afterwards.
            if (++frames == 30 && victim) GetScene().Destroy(victim);
        }
    };
    auto* o = Make("o");
    int done = 0;
    // 29 frames make 0.483 s and 30 make 0.5 s, so 0.49 s falls inside the frame in which
    // Destroyer acts. Zero completions therefore requires the destroy request to count before the
    // tween takes that step.
    Tweens::To(*o, 0, 1, 0.49f, [](float) {}).OnComplete([&] { ++done; });  // ends on frame 30
    Make("d")->AddComponent<Destroyer>()->victim = o;
    Frames(60);
    EXPECT_EQ(done, 0);
}

// One way of killing a tween: through its handle or through its target, with or without
// completion, and the outcome expected from it.
struct KillCase {
    const char* name;
    bool viaTarget;
    bool complete;
    int expectDone;
    float expectValue;  // -1: anything short of the end
};

TEST_F(TweensTest, KillFiresCompletionOnlyWhenAsked) {
    const KillCase cases[] = {
        {"handle", false, false, 0, -1},
        {"handle complete", false, true, 1, 10},
        {"target", true, false, 0, -1},
        {"target complete", true, true, 1, 10},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto* o = Make("o");
        float value = 0;
        int done = 0;
        Tween t = Tweens::To(*o, 0, 10, 1.0f, [&](float v) { value = v; }).OnComplete([&] { ++done; });
        Frames(20);
        // 20 of 60 frames have run, so the value is strictly between the ends. It is kept to prove
        // later that a plain kill froze it there.
        const float mid = value;
        EXPECT_GT(mid, 0.0f);
        EXPECT_LT(mid, 10.0f);
        if (k.viaTarget) Tweens::Kill(*o, k.complete);
        else t.Kill(k.complete);
        EXPECT_EQ(done, k.expectDone);
        if (k.expectValue >= 0) EXPECT_FLOAT_EQ(value, k.expectValue);
        // Both routes are tried again on the dead tween. Neither may add a completion, nor move a
        // value that was left at mid.
        t.Kill(true);
        Tweens::Kill(*o, true);
        Frames(90);
        EXPECT_EQ(done, k.expectDone);
        if (k.expectValue < 0) EXPECT_FLOAT_EQ(value, mid);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweensTest, KillLandsYoyoOnTheEndOfItsLastLeg) {
    auto* o = Make("o");
    float value = -1;
    // Two yoyo legs go 0 to 1 and back to 0. Ten frames in, the value is still climbing on the
    // first leg, so a completing kill must write 0, where the whole run ends, and not the 1 that
    // ends the current leg.
    Tween t = Tweens::To(*o, 0, 1, 1.0f, [&](float v) { value = v; }).SetLoops(2, LoopType::Yoyo);
    Frames(10);
    t.Kill(true);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

// The end value depends on the parity of the legs for Yoyo: an odd count rests on 1, an even one
// on 0. Restart rests on 1 whatever the count.
struct LoopCase {
    int loops;
    LoopType type;
    float end;
};

TEST_F(TweensTest, LoopsEndWhereTheyShould) {
    const LoopCase cases[] = {
        {1, LoopType::Restart, 1}, {3, LoopType::Restart, 1}, {1, LoopType::Yoyo, 1},
        {2, LoopType::Yoyo, 0},    {3, LoopType::Yoyo, 1},    {4, LoopType::Yoyo, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        auto* o = Make("o");
        std::vector<float> seen;
        int done = 0;
        // 0.2 s legs, 12 frames each.
        Tweens::To(*o, 0, 1, 0.2f, [&](float v) { seen.push_back(v); })
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++done; });
        // For 3 loops this is 30 frames: two full legs of 12 and 6 frames of the third.
        Frames(12 * c.loops - 6);  // half-way through the last leg
        EXPECT_EQ(done, 0);
        if (c.type == LoopType::Yoyo && c.loops > 1) {
            // A yoyo comes back: it was near 1 and later lower again.
            float peak = 0;
            // A linear leg moves about 1/12 a frame, so some sample lies within that distance of
            // the turn, above 0.9.
            for (float v : seen) peak = std::max(peak, v);
            EXPECT_GT(peak, 0.9f);
        }
        Frames(30);
        EXPECT_EQ(done, 1);
        ASSERT_FALSE(seen.empty());
        EXPECT_FLOAT_EQ(seen.back(), c.end);
        if (c.type == LoopType::Restart && c.loops > 1) {
            // Each restart begins near 0 again.
            int restarts = 0;
            // Within a leg the value rises by about 0.083 a frame, so a drop of more than 0.5 can
            // only be the jump back to the start. Three loops give two such drops.
            for (std::size_t i = 1; i < seen.size(); ++i)
                if (seen[i] < seen[i - 1] - 0.5f) ++restarts;
            EXPECT_EQ(restarts, c.loops - 1);
        }
    }
}

TEST_F(TweensTest, EndlessLoopsNeverComplete) {
    auto* o = Make("o");
    int done = 0;
    Tween t = Tweens::To(*o, 0, 1, 0.1f, [](float) {}).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++done; });
    // 600 frames are 10 s, or about 100 legs of 0.1 s.
    Frames(600);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(done, 0);
}

TEST_F(TweensTest, TimeScaleZeroHoldsScaledTweensOnly) {
    auto* o = Make("o");
    float scaled = 0, unscaled = 0;
    int done = 0;
    Tweens::To(*o, 0, 1, 0.5f, [&](float v) { scaled = v; }).OnComplete([&] { ++done; });
    // The two completions add different amounts to one counter: 10 means the unscaled tween alone
    // has finished, 11 means both have, once each.
    Tweens::To(*o, 0, 1, 0.5f, [&](float v) { unscaled = v; }).SetUpdate(true).OnComplete([&] { done += 10; });
    // Set before the first frame, so the scaled tween has made no progress when the clock stops.
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(done, 10);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    Time::SetTimeScale(1.0f);
    Frames(60);
    EXPECT_EQ(done, 11);
    EXPECT_FLOAT_EQ(scaled, 1.0f);
}

TEST_F(TweensTest, DelayPostponesTheStart) {
    // The time scale stays at 1 here, so both clocks must give the same timing.
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled);
        auto* o = Make("o");
        o->SetPosition({1, 0, 0});
        int done = 0;
        Tweens::Move(*o, {2, 0, 0}, 0.5f).SetDelay(0.5f).SetUpdate(unscaled).SetEase(Ease::Linear).OnComplete([&] {
            ++done;
        });
        Frames(27);  // 0.45 s
        ExpectVec(o->Position(), {1, 0, 0});
        Frames(18);  // 0.75 s: half-way
        EXPECT_NEAR(o->Position().x, 1.5f, 0.05f);
        EXPECT_EQ(done, 0);
        // 65 frames are 1.08 s, just beyond the 0.5 s delay plus the 0.5 s move.
        Frames(20);
        EXPECT_EQ(done, 1);
        ExpectVec(o->Position(), {2, 0, 0});
    }
}

TEST_F(TweensTest, PathPassesThroughItsPoints) {
    const std::vector<glm::vec3> points{{4, 0, 0}, {4, 0, 4}, {0, 2, 4}};
    for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
        SCOPED_TRACE(type == PathType::Linear ? "linear" : "catmull-rom");
        auto* o = Make("o");
        std::vector<glm::vec3> trail;
        int done = 0;
        Tweens::Path(*o, points, 2.0f, type).OnComplete([&] { ++done; });
        // The cap of 1000 frames ends the loop if completion never comes; the check on done then
        // reports it.
        while (done == 0 && trail.size() < 1000) {
            Frames(1);
            trail.push_back(o->Position());
        }
        EXPECT_EQ(done, 1);
        EXPECT_GT(trail.size(), 100u);  // it took its time
        ExpectVec(trail.back(), points.back());
        ExpectVec(trail.front(), {0, 0, 0}, 0.3f);  // starts where the target was
        // At 120 frames the steps are short: some frame lies close to each point.
        for (const auto& p : points) {
            float best = std::numeric_limits<float>::max();
            for (const auto& q : trail) best = std::min(best, glm::length(q - p));
            // The linear route is 4 + 4 + 4.47 = 12.47 long, about 0.1 a frame on average over 120
            // frames. That leaves room under both this limit and the 0.5 allowed between
            // neighbouring positions.
            EXPECT_LT(best, 0.25f) << p.x << "," << p.y << "," << p.z;
        }
        // And it moves steadily forward, never jumping.
        for (std::size_t i = 1; i < trail.size(); ++i) EXPECT_LT(glm::length(trail[i] - trail[i - 1]), 0.5f);
    }
}

TEST_F(TweensTest, CatmullRomCurvesWhereLinearCuts) {
    // Around a corner the spline leaves the straight segments.
    const std::vector<glm::vec3> points{{4, 0, 0}, {4, 0, 4}};
    float farthest[2] = {0, 0};
    for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
        auto* o = Make("o");
        Tweens::Path(*o, points, 1.0f, type);
        for (int i = 0; i < 70; ++i) {
            Frames(1);
            const glm::vec3 p = o->Position();
            // Distance from the two straight segments (z=0 for x<4, x=4 after).
            const float off = std::min(std::abs(p.z) + std::max(0.0f, p.x - 4.0f), std::abs(p.x - 4.0f));
            farthest[type == PathType::Linear ? 0 : 1] = std::max(farthest[type == PathType::Linear ? 0 : 1], off);
        }
    }
    EXPECT_LT(farthest[0], 1e-3f);
    EXPECT_GT(farthest[1], 0.05f);
}

TEST_F(TweensTest, CompletionMayStartTheNextTweenOnTheSameTarget) {
    auto* o = Make("o");
    std::vector<std::string> log;
    Tweens::Move(*o, {1, 0, 0}, 0.2f).OnComplete([&] {
        log.push_back("first");
        Tweens::Move(*o, {1, 5, 0}, 0.2f).OnComplete([&] { log.push_back("second"); });
    });
    // The first move takes 12 frames. By frame 13 it must be gone and its successor running, hence
    // a single active tween.
    Frames(13);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(System().ActiveCount(), 1u);
    Frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    ExpectVec(o->Position(), {1, 5, 0});
}

TEST_F(TweensTest, KillWithCompletionSparesTheTweenItsCompletionStarts) {
    auto* o = Make("o");
    int second = 0;
    Tweens::Move(*o, {1, 0, 0}, 1.0f).OnComplete([&] {
        Tweens::Move(*o, {1, 5, 0}, 0.5f).OnComplete([&] { ++second; });
    });
    Frames(5);
    // The callback starts a new tween on the same object while this call is still at work. The
    // kill must cover the tweens that existed when it began and leave the new one running.
    Tweens::Kill(*o, true);
    ExpectVec(o->Position(), {1, 0, 0});
    EXPECT_EQ(second, 0);
    EXPECT_EQ(System().ActiveCount(), 1u);
    Frames(60);
    EXPECT_EQ(second, 1);
    ExpectVec(o->Position(), {1, 5, 0});
}

TEST_F(TweensTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    const Ease all[] = {Ease::Linear,    Ease::InQuad,    Ease::OutQuad,  Ease::InOutQuad, Ease::InCubic,
                        Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,   Ease::OutSine,   Ease::InOutSine,
                        Ease::InBack,    Ease::OutBack,   Ease::OutBounce, Ease::OutElastic};
    for (Ease e : all) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(engine::Evaluate(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(engine::Evaluate(e, 1.0f), 1.0f, 1e-6f);
        // Outside 0..1 the curve holds its ends.
        EXPECT_NEAR(engine::Evaluate(e, -0.5f), 0.0f, 1e-6f);
        EXPECT_NEAR(engine::Evaluate(e, 1.5f), 1.0f, 1e-6f);
        // Continuous: no jumps between neighbouring samples.
        for (int i = 1; i <= 100; ++i)
            EXPECT_LT(std::abs(engine::Evaluate(e, i / 100.0f) - engine::Evaluate(e, (i - 1) / 100.0f)), 0.2f) << i;
    }
    // InQuad is t squared, 0.5 x 0.5 = 0.25. OutQuad mirrors it, 1 - 0.25 = 0.75.
    EXPECT_NEAR(engine::Evaluate(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(engine::Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine}) EXPECT_NEAR(engine::Evaluate(e, 0.5f), 0.5f, 1e-5f);
    EXPECT_LT(engine::Evaluate(Ease::InBack, 0.2f), 0.0f);  // winds back first
    EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
}

TEST_F(TweensTest, TweenFollowsItsEase) {
    auto* o = Make("o");
    float value = 0;
    Tweens::To(*o, 0, 1, 1.0f, [&](float v) { value = v; }).SetEase(Ease::InQuad);
    Frames(30);
    // At the half-way point the curve's slope is 1, so being one frame off shifts the value by
    // about 0.017, which the tolerance covers.
    EXPECT_NEAR(value, 0.25f, 0.02f);
}

}  // namespace
}  // namespace vt
