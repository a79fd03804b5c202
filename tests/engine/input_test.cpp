/*
 * Queues pointer events on an InputSystem, steps an Application one frame at a time, and checks
 * what the static Input facade then reports. The order is the same throughout: queue the events,
 * call app.Frame, then read, because a frame turns the queued events into flags, touches and
 * positions. Tests build their own Application, so a press left held by one cannot reach the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/input.h"

namespace vt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// What the static facade reports for the primary pointer in one frame.
struct Seen {
    // The tables below fill these by position, so their order must stay down, held, up.
    bool down, held, up;
    bool operator==(const Seen&) const = default;
};

Seen Look() { return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)}; }

TEST(Input, FacadeFlagsFrameByFrame) {
    struct Case {
        const char* name;
        // Events queued before each frame, and what that frame reports.
        std::vector<std::function<void(InputSystem&)>> before;
        // Needs at least as many entries as before: the loop runs over before.size() and indexes
        // this list with the same number.
        std::vector<Seen> want;
    };
    auto down = [](InputSystem& in) { in.PointerDown(10, 10); };
    auto up = [](InputSystem& in) { in.PointerUp(10, 10); };
    auto tap = [](InputSystem& in) {
        in.PointerDown(10, 10);
        in.PointerUp(10, 10);
    };
    auto cancel = [](InputSystem& in) { in.PointerCancel(); };
    auto none = [](InputSystem&) {};
    // In the first row the release is queued before the fourth frame, which reports {false, false,
    // true}: held is already off when up is on. A press and release within one frame still reports
    // held, giving all three at once.
    const Case cases[] = {
        {"press, hold, release",
         {down, none, none, up, none},
         {{true, true, false}, {false, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
        {"tap within one frame", {tap, none}, {{true, true, true}, {false, false, false}}},
        {"cancel ends the press", {down, cancel, none}, {{true, true, false}, {false, false, true}, {false, false, false}}},
        {"release without a press", {up, none}, {{false, false, false}, {false, false, false}}},
        {"other fingers are not the mouse",
         {[](InputSystem& in) { in.PointerDown(1, 1, 3); }, [](InputSystem& in) { in.PointerUp(1, 1, 3); }},
         {{false, false, false}, {false, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application app;
        auto& in = app.AddSubsystem<InputSystem>();
        for (std::size_t f = 0; f < c.before.size(); ++f) {
            c.before[f](in);
            app.Frame(kFrame);
            EXPECT_EQ(Look(), c.want[f]) << "frame " << f;
        }
    }
}

TEST(Input, HeldTouchWithoutEventsIsStationary) {
    Application app;
    auto& in = app.AddSubsystem<InputSystem>();
    in.PointerDown(100, 200);
    app.Frame(kFrame);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    app.Frame(kFrame);
    app.Frame(kFrame);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100, 200));
    // The delta spans the whole frame: from (100, 200) by way of (110, 190) to (130, 180) is (30,
    // -20), not the (20, -10) of the last move.
    in.PointerMove(110, 190);
    in.PointerMove(130, 180);
    app.Frame(kFrame);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -20));  // both moves of the frame
}

TEST(Input, ATouchThatEndsInItsFirstFrameIsSeenBeganThenEnded) {
    Application app;
    auto& in = app.AddSubsystem<InputSystem>();
    // Both rounds use the same system and finger 2, so the second also relies on the first having
    // cleared its touch.
    for (bool canceled : {false, true}) {
        SCOPED_TRACE(canceled);
        in.PointerDown(5, 5, 2);
        canceled ? in.PointerCancel(2) : in.PointerUp(5, 5, 2);
        app.Frame(kFrame);
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        // No new event is queued here: the ending was held back a frame so that Began could be
        // seen.
        app.Frame(kFrame);
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, canceled ? TouchPhase::Canceled : TouchPhase::Ended);
        app.Frame(kFrame);
        EXPECT_EQ(Input::TouchCount(), 0);
    }
}

TEST(Input, PressAndReleasePointsAreKeptApart) {
    Application app;
    auto& in = app.AddSubsystem<InputSystem>();
    in.PointerDown(10, 20);
    in.PointerMove(50, 60);
    in.PointerUp(90, 100);
    app.Frame(kFrame);
    EXPECT_EQ(in.PressPosition(), glm::vec2(10, 20));
    EXPECT_EQ(in.ReleasePosition(), glm::vec2(90, 100));
    EXPECT_EQ(in.Position(), glm::vec2(90, 100));
}

TEST(Input, NothingToReadWithoutAnInputSystem) {
    Application app;
    app.Frame(kFrame);
    EXPECT_EQ(Look(), (Seen{false, false, false}));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(0, 0));
    EXPECT_EQ(Input::TouchCount(), 0);
    // Touch 0 does not exist here, yet its finger id reads 0 like a real first finger's, so
    // callers must check TouchCount first.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST(Input, BadCoordinatesAndIndicesAreHarmless) {
    Application app;
    auto& in = app.AddSubsystem<InputSystem>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    in.PointerDown(nan, std::numeric_limits<float>::infinity());
    app.Frame(kFrame);
    // NaN never equals itself, so a stored NaN would fail this comparison.
    EXPECT_EQ(Input::MousePosition(), glm::vec2(0, 0));
    EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(7).fingerId, 0);
    EXPECT_FALSE(Input::GetMouseButtonDown(2));
}

}  // namespace
}  // namespace vt
