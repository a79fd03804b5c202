/*
 * Checks how queued pointer events become per-frame button flags, a pointer position and a list of
 * touches. A test queues downs, moves and ups on the input system, runs one or more frames, then
 * reads the outcome through the system itself or the static Input view. Queued events take effect
 * only when a frame starts, so an expectation placed before the next frame still sees the old
 * state. The fixture supplies the application, the frame stepping and a combined flag check that
 * the tests share.
 */
#include <gtest/gtest.h>

#include "platform/device.h"
#include "platform/input.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace vt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// GoogleTest builds a new fixture for each TEST_F, so every test starts with its own application,
// no touches and the position at the origin.
class PointerInputTest : public ::testing::Test {
protected:
    PointerInputTest() {
        app.AddSubsystem<InputSystem>();
        app.AddSubsystem<UISystem>();
        app.AddSubsystem<TweenSystem>();
        Screen::SetSize(1080, 1920);
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) app.Frame(kFrame);
    }
    InputSystem& In() { return *app.GetSubsystem<InputSystem>(); }
    struct Flags {
        bool down, held, up;
        bool operator==(const Flags&) const = default;
    };
    // Takes the three flags from the system after comparing down and up with the static view.
    // Button 1 must never report a press, since these tests only drive button 0. The checks are
    // EXPECTs, so a mismatch is recorded and the flags are still returned.
    Flags Now() {
        // The static view and the system agree.
        EXPECT_EQ(Input::GetMouseButtonDown(0), In().Down());
        EXPECT_EQ(Input::GetMouseButtonUp(0), In().Up());
        EXPECT_FALSE(Input::GetMouseButtonDown(1));
        return {In().Down(), In().Held(), In().Up()};
    }

    Application app;
};

TEST_F(PointerInputTest, DownAndUpLastOneFrameHeldBetween) {
    EXPECT_EQ(Now(), (Flags{false, false, false}));
    In().PointerDown(100, 200);
    EXPECT_EQ(Now(), (Flags{false, false, false}));  // queued until the frame starts
    Frames();
    EXPECT_EQ(Now(), (Flags{true, true, false}));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Frames();
    EXPECT_EQ(Now(), (Flags{false, true, false}));
    Frames(10);
    EXPECT_EQ(Now(), (Flags{false, true, false}));
    EXPECT_TRUE(Input::GetMouseButton(0));
    In().PointerUp(100, 200);
    Frames();
    EXPECT_EQ(Now(), (Flags{false, false, true}));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frames();
    EXPECT_EQ(Now(), (Flags{false, false, false}));
}

TEST_F(PointerInputTest, PressAndReleaseInOneFrameBothReport) {
    // Both events are queued before a frame runs, so that single frame has to report the press and
    // the release together, while held shows the state it ends in.
    In().PointerDown(10, 10);
    In().PointerUp(10, 10);
    Frames();
    const Flags f = Now();
    EXPECT_TRUE(f.down);
    EXPECT_TRUE(f.up);
    EXPECT_FALSE(f.held);
    EXPECT_TRUE(Input::GetMouseButton(0));  // pressed at some point this frame
    Frames();
    EXPECT_EQ(Now(), (Flags{false, false, false}));
    // A second tap right after a release is a new press.
    In().PointerDown(20, 20);
    Frames();
    EXPECT_EQ(Now(), (Flags{true, true, false}));
}

TEST_F(PointerInputTest, OtherFingersLeaveThePrimaryPointerAlone) {
    // The third argument is the finger id. Calls that leave it out act as finger 0, the one that
    // drives the button flags and the mouse position.
    In().PointerDown(300, 300, 1);
    In().PointerMove(310, 320, 1);
    Frames();
    EXPECT_EQ(Now(), (Flags{false, false, false}));
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::MousePosition(), glm::vec2(0, 0));
}

TEST_F(PointerInputTest, PositionFollowsMoves) {
    In().PointerMove(50, 60);  // hovering mouse
    Frames();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(50, 60));
    In().PointerDown(100, 200);
    Frames();
    EXPECT_EQ(In().Position(), glm::vec2(100, 200));
    // Two moves in one frame: the position ends at the last one, with no trace of 110, 210.
    In().PointerMove(110, 210);
    In().PointerMove(130, 250);
    Frames();
    EXPECT_EQ(In().Position(), glm::vec2(130, 250));
    Frames(3);
    EXPECT_EQ(In().Position(), glm::vec2(130, 250));  // stays put without events
    In().PointerUp(140, 260);
    Frames();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(140, 260));
}

TEST_F(PointerInputTest, TouchesGoThroughTheirPhases) {
    In().PointerDown(100, 100);
    In().PointerMove(105, 100);  // moving in its first frame still reads as a beginning
    Frames();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(105, 100));

    Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));

    In().PointerMove(110, 120);
    In().PointerMove(120, 130);
    Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The touch stood at (105, 100) and ends at (120, 130), so the delta is (15, 30), not just the
    // last step of (10, 10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(15, 30));  // both moves of the frame
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(120, 130));

    Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // A second finger comes and goes on its own.
    In().PointerDown(500, 500, 1);
    Frames();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    In().PointerUp(500, 500, 1);
    Frames();
    // An ended touch stays in the list for the frame that reports its end, so the count is still 2
    // here and drops afterwards.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

    In().PointerUp(125, 135);
    Frames();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(125, 135));
    Frames();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range: a blank touch
}

TEST_F(PointerInputTest, ReleaseAndPressInOneFrameStartsANewTouch) {
    In().PointerDown(100, 100);
    // The second frame takes the first touch past Began, so a Began seen later can only belong to
    // the new press.
    Frames(2);
    In().PointerUp(100, 100);
    In().PointerDown(300, 300);
    Frames();
    EXPECT_TRUE(In().Down());
    EXPECT_TRUE(In().Held());
    bool began = false;
    // Searches by finger and phase instead of by index, because the ended touch and the new one
    // share finger id 0.
    for (const Touch& t : In().Touches())
        if (t.fingerId == 0 && t.phase == TouchPhase::Began) began = t.position == glm::vec2(300, 300);
    EXPECT_TRUE(began);
    Frames();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(300, 300));
}

}  // namespace
}  // namespace vt
