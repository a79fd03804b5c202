#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace vt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        app.AddSubsystem<InputSystem>();
        app.AddSubsystem<UISystem>();
        app.AddSubsystem<TweenSystem>();
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) app.Frame(dt);
    }
    SceneObject* Make(const std::string& name, SceneObject* parent = nullptr) {
        return app.GetScene().CreateObject(name, parent);
    }

    Application app;
};

void ExpectVec(const glm::vec3& got, const glm::vec3& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(TweenTest, StartValuesAreReadWhenTheTweenBegins) {
    // A delayed move starts from where an earlier move left the object.
    auto* o = Make("o");
    Tweens::Move(*o, {1, 0, 0}, 0.25f).SetEase(Ease::Linear);
    Tweens::Move(*o, {1, 2, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(45);  // the second is half-way
    ExpectVec(o->Position(), {1, 1, 0}, 0.05f);
    Frames(30);
    ExpectVec(o->Position(), {1, 2, 0});
}

TEST_F(TweenTest, JumpsArcAndLandExactly) {
    struct Case {
        int jumps;
        float power;
    };
    for (const Case c : {Case{1, 2.0f}, Case{2, 1.0f}, Case{3, 0.5f}}) {
        SCOPED_TRACE(c.jumps);
        auto* o = Make("o");
        o->SetPosition({0, 1, 0});
        std::vector<float> heights;  // above the straight line from y 1 to y 0
        bool done = false;
        Tweens::Jump(*o, {6, 0, 0}, c.power, c.jumps, 1.0f).OnComplete([&] { done = true; });
        while (!done && heights.size() < 200) {
            Frames(1);
            heights.push_back(o->Position().y - (1.0f - o->Position().x / 6.0f));
        }
        ExpectVec(o->Position(), {6, 0, 0});
        int peaks = 0;
        float highest = 0.0f;
        for (std::size_t i = 1; i + 1 < heights.size(); ++i) {
            if (heights[i] > heights[i - 1] && heights[i] >= heights[i + 1]) ++peaks;
            highest = std::max(highest, heights[i]);
        }
        EXPECT_EQ(peaks, c.jumps);
        EXPECT_NEAR(highest, c.power, c.power * 0.05f);
    }
}

TEST_F(TweenTest, LocalKindsWorkInTheParentsSpace) {
    auto* parent = Make("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    auto* a = Make("a", parent);
    auto* b = Make("b", parent);
    auto* c = Make("c", parent);
    Tweens::LocalMove(*a, {1, 0, 0}, 0.5f);
    Tweens::LocalJump(*b, {0, 0, 1}, 1.0f, 1, 0.5f);
    Tweens::LocalPath(*c, {{1, 0, 0}, {1, 1, 0}}, 0.5f);
    Frames(31);
    ExpectVec(a->LocalPosition(), {1, 0, 0});
    ExpectVec(a->Position(), {12, 0, 0});
    ExpectVec(b->Position(), {10, 0, 2});
    ExpectVec(c->Position(), {12, 2, 0});
}

TEST_F(TweenTest, RotationTakesTheShortWayUnlessToldToSpin) {
    auto* fast = Make("fast");
    auto* spin = Make("spin");
    Tweens::Rotate(*fast, {0, 360, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalRotate(*spin, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(30);
    // 360 is where it already stands: the short way does not move at all.
    EXPECT_NEAR(std::abs(glm::dot(fast->Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f);
    // Half a spin faces backwards.
    ExpectVec(spin->Forward(), {0, 0, -1}, 0.02f);
    Frames(31);
    ExpectVec(spin->Forward(), {0, 0, 1}, 1e-3f);
}

TEST_F(TweenTest, PathWalksAtAnEvenSpeed) {
    // Segments of length 1 and 3: half-time is at distance 2, inside the long one.
    auto* o = Make("o");
    std::vector<glm::vec3> seen;
    Tweens::Path(*o, {{1, 0, 0}, {1, 3, 0}}, 1.0f);
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        seen.push_back(o->Position());
    }
    ExpectVec(seen[29], {1, 1, 0}, 0.05f);
    ExpectVec(seen.back(), {1, 3, 0});
    for (std::size_t i = 2; i < seen.size(); ++i) {
        const float step = glm::length(seen[i] - seen[i - 1]);
        EXPECT_NEAR(step, 4.0f / 60.0f, 0.01f) << i;
    }
}

TEST_F(TweenTest, CatmullRomPathGoesThroughEveryPoint) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 1, 3}};
    const PathCurve curve(points, PathType::CatmullRom);
    float walked = 0.0f;
    glm::vec3 last = curve.At(0.0f);
    std::vector<float> nearest(points.size(), 1e9f);
    for (int i = 1; i <= 2000; ++i) {
        const glm::vec3 p = curve.At(static_cast<float>(i) / 2000.0f);
        walked += glm::length(p - last);
        last = p;
        for (std::size_t k = 0; k < points.size(); ++k) nearest[k] = std::min(nearest[k], glm::length(p - points[k]));
    }
    EXPECT_NEAR(walked, curve.Length(), curve.Length() * 0.01f);
    for (std::size_t k = 0; k < points.size(); ++k) EXPECT_LT(nearest[k], 0.01f) << k;
    ExpectVec(curve.At(0.0f), points.front());
    ExpectVec(curve.At(1.0f), points.back());
}

TEST_F(TweenTest, LookAheadFacesTheWayItGoes) {
    auto* o = Make("o");
    Tweens::Path(*o, {{0, 0, 4}, {4, 0, 4}}, 1.0f, PathType::Linear, true);
    Frames(10);
    ExpectVec(o->Forward(), {0, 0, 1}, 1e-3f);
    Frames(40);
    ExpectVec(o->Forward(), {1, 0, 0}, 1e-3f);
    Frames(20);
    ExpectVec(o->Forward(), {1, 0, 0}, 1e-3f);  // and keeps facing that way at the end
}

TEST_F(TweenTest, LongFramesCountEveryLoop) {
    // Legs of 0.05 s in frames of 1/3 s: several legs end per step.
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        auto* o = Make("o");
        int done = 0;
        Tweens::LocalMove(*o, {1, 0, 0}, 0.05f).SetLoops(9, type).SetEase(Ease::Linear).OnComplete([&] { ++done; });
        Frames(1, 1.0f / 3.0f);  // 6.67 legs
        EXPECT_EQ(done, 0);
        Frames(1, 1.0f / 3.0f);
        EXPECT_EQ(done, 1);
        // Nine legs: restart ends on the target, yoyo on its ninth leg (forward) too.
        ExpectVec(o->LocalPosition(), {1, 0, 0});
    }
}

TEST_F(TweenTest, ValueTweensAndCurves) {
    auto* o = Make("o");
    float value = 3.0f;
    Tweens::To(*o, [&] { return value; }, [&](float v) { value = v; }, 5.0f, 0.5f).SetEase(Ease::Linear);
    float curved = 0.0f;
    Tweens::To(*o, 0.0f, 10.0f, 0.5f, [&](float v) { curved = v; }).SetEase([](float t) { return t < 0.5f ? 0.0f : 1.0f; });
    Frames(14);
    EXPECT_NEAR(value, 3.0f + 2.0f * 14.0f / 30.0f, 0.01f);
    EXPECT_EQ(curved, 0.0f);
    Frames(2);
    EXPECT_EQ(curved, 10.0f);
    Frames(15);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, KilledWithCompletionAfterItsTargetIsGoneFiresNothing) {
    auto* o = Make("o");
    int done = 0;
    Tween t = Tweens::Move(*o, {1, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    Frames(2);
    Destroy(o);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    Frames(2);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, KillWithCompletionDuringTheDelayStillLandsOnTheTarget) {
    auto* o = Make("o");
    o->SetPosition({5, 0, 0});
    int done = 0;
    Tween t = Tweens::Move(*o, {1, 0, 0}, 1.0f).SetDelay(2.0f).OnComplete([&] { ++done; });
    Frames(3);
    t.Kill(true);
    t.Kill(true);  // once only
    EXPECT_EQ(done, 1);
    ExpectVec(o->Position(), {1, 0, 0});
}

TEST_F(TweenTest, SceneReloadDropsTweensSilently) {
    app.RegisterSceneBuilder("Game", [](Scene& s) { s.CreateObject("fresh"); });
    auto* o = Make("old");
    int done = 0;
    Tweens::Move(*o, {1, 0, 0}, 0.5f).OnComplete([&] { ++done; });
    app.LoadSceneNow("Game");
    Frames(60);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(app.GetSubsystem<TweenSystem>()->ActiveCount(), 0u);
}

TEST_F(TweenTest, IsTweeningFollowsTheTargetsTweens) {
    auto* o = Make("o");
    auto* other = Make("other");
    EXPECT_FALSE(Tweens::IsTweening(*o));
    Tweens::Scale(*o, {2, 2, 2}, 0.25f);
    Tweens::Scale(*other, {2, 2, 2}, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(*o));
    Frames(16);
    EXPECT_FALSE(Tweens::IsTweening(*o));
    EXPECT_TRUE(Tweens::IsTweening(*other));
    Tweens::Kill(*other);
    EXPECT_FALSE(Tweens::IsTweening(*other));
}

TEST_F(TweenTest, BadNumbersNeverBreakATween) {
    auto* o = Make("o");
    int done = 0;
    Tweens::Move(*o, {1, 0, 0}, kNaN).SetDelay(kNaN).OnComplete([&] { ++done; });
    Tweens::Scale(*o, {2, 2, 2}, -1.0f).SetLoops(-7, LoopType::Yoyo);  // forever, zero-length legs
    Tweens::Jump(*o, {0, 0, 0}, kNaN, -3, 0.1f);
    Tweens::Path(*o, {}, 0.1f, PathType::CatmullRom, true);
    Tweens::Path(*o, {{0, 0, 0}, {0, 0, 0}}, 0.1f, PathType::CatmullRom, true);
    Tweens::To(*o, 0.0f, 1.0f, 0.1f, nullptr);
    Frames(20);
    EXPECT_EQ(done, 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(o->Position()[i]));
}

// A stream of short tweens beside long ones, as produce in flight makes: every
// short one lands and completes once, its handle stays ended however the
// ended ones are cleared away, the long ones run on to their end, and what an
// ended tween captured is let go in the frame it ends.
TEST_F(TweenTest, AStreamOfShortTweensBesideLongOnes) {
    auto* slow = Make("slow");
    Tween longOne = Tweens::Move(*slow, {10, 0, 0}, 5.0f).SetEase(Ease::Linear);
    std::vector<Tween> ended;
    int completions = 0;
    for (int frame = 0; frame < 240; ++frame) {
        for (int i = 0; i < 5; ++i) {
            auto* o = Make("fruit");
            Tween t = Tweens::Jump(*o, {1, 0, static_cast<float>(i)}, 1.0f, 1, 0.2f).OnComplete([&completions, o] {
                ++completions;
                EXPECT_NEAR(o->Position().x, 1.0f, 1e-4f);
                Destroy(o);
            });
            if (frame == 10) ended.push_back(t);
        }
        Frames(1);
    }
    Frames(15);
    EXPECT_EQ(completions, 240 * 5);
    for (const Tween& t : ended) EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(longOne.IsActive());
    longOne.SetEase(Ease::Linear);  // still found among the compacted entries
    Frames(60);
    ExpectVec(slow->Position(), {10, 0, 0});
    EXPECT_FALSE(longOne.IsActive());

    auto held = std::make_shared<int>(0);
    Tweens::To(*slow, 0.0f, 1.0f, 0.1f, [held](float v) { *held = static_cast<int>(v); });
    EXPECT_EQ(held.use_count(), 2);
    Frames(7);
    EXPECT_EQ(*held, 1);
    EXPECT_EQ(held.use_count(), 1);
}

// Completions run while the frame's tweens are stepped; what they start waits
// for the next frame but is already a live tween its handle reaches.
TEST_F(TweenTest, TweensStartedDuringTheStepsAnswerAtOnce) {
    auto* a = Make("a");
    auto* b = Make("b");
    Tween started, killed;
    int secondDone = 0, killedDone = 0;
    Tweens::Move(*a, {1, 0, 0}, 0.1f).OnComplete([&] {
        started = Tweens::Move(*a, {1, 2, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([&] { ++secondDone; });
        killed = Tweens::Move(*b, {0, 0, 9}, 0.1f).OnComplete([&] { ++killedDone; });
        EXPECT_TRUE(started.IsActive());
        EXPECT_TRUE(Tweens::IsTweening(*b));
        // Killed with completion in the pass that started it: it lands at once.
        Tweens::Kill(*b, true);
    });
    for (int i = 0; i < 20 && killedDone == 0; ++i) Frames(1);
    EXPECT_EQ(killedDone, 1);
    ExpectVec(b->Position(), {0, 0, 9});
    EXPECT_FALSE(killed.IsActive());
    EXPECT_TRUE(started.IsActive());
    ExpectVec(a->Position(), {1, 0, 0});  // not stepped in the frame it began
    Frames(8);
    EXPECT_EQ(secondDone, 1);
    ExpectVec(a->Position(), {1, 2, 0});
}

// An ended tween may stay listed a while beside many running ones, but lets go
// of what it holds by the next frame.
TEST_F(TweenTest, EndedTweensLetGoOfWhatTheyHold) {
    auto* busy = Make("busy");
    for (int i = 0; i < 20; ++i) Tweens::Move(*busy, {1, 0, 0}, 10.0f);
    auto held = std::make_shared<int>(0);
    auto* killedTarget = Make("killed");
    Tween killed = Tweens::To(*killedTarget, 0.0f, 1.0f, 5.0f, [held](float) {}).OnComplete([held] {});
    auto* goneTarget = Make("gone");
    Tweens::Move(*goneTarget, {1, 0, 0}, 5.0f).OnComplete([held] {});
    EXPECT_EQ(held.use_count(), 4);
    Frames(2);
    killed.Kill();
    Destroy(goneTarget);
    Frames(2);
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(app.GetSubsystem<TweenSystem>()->ActiveCount(), 20u);
}

// A pooled object's tweens belong to the use they were started in: parking it
// ends them without completion, and its next use starts afresh.
TEST_F(TweenTest, ParkingATargetEndsItsTweens) {
    auto* o = Make("produce");
    int done = 0;
    Tween first = Tweens::Move(*o, {5, 0, 0}, 0.5f).OnComplete([&] { ++done; });
    Frames(10);
    const glm::vec3 parkedAt = o->Position();
    o->SetActive(false);
    o->SetParked(true);
    Frames(60);
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(done, 0);
    ExpectVec(o->Position(), parkedAt);

    o->SetParked(false);
    o->SetActive(true);
    o->SetPosition({0, 0, 0});
    Tween second = Tweens::Move(*o, {0, 3, 0}, 0.2f).OnComplete([&] { ++done; });
    first.Kill(true);  // the first use's handle reaches nothing
    Frames(20);
    EXPECT_EQ(done, 1);
    ExpectVec(o->Position(), {0, 3, 0});
}

TEST(TweenHandle, StaleAndEmptyHandlesAreHarmless) {
    Tween stale;
    {
        Application app;
        app.AddSubsystem<TweenSystem>();
        auto* o = app.GetScene().CreateObject("o");
        stale = Tweens::Move(*o, {1, 0, 0}, 1.0f);
        EXPECT_TRUE(stale.IsActive());
    }
    EXPECT_FALSE(stale.IsActive());
    stale.SetEase(Ease::InQuad).SetDelay(1).SetLoops(2).OnComplete([] {}).Kill(true);

    // Without a tween system the facade does nothing.
    Application bare;
    auto* o = bare.GetScene().CreateObject("o");
    Tween none = Tweens::Move(*o, {1, 0, 0}, 0.1f);
    EXPECT_FALSE(none.IsActive());
    bare.Frame(kFrame);
    ExpectVec(o->Position(), {0, 0, 0});
    Tweens::Kill(*o, true);
}

}  // namespace
}  // namespace vt
