// The flip-book's frame order, looping or not, its first step on the real
// clock, and the spinner's turn.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "headless/headless_driver.h"
#include "presentation/small_visuals.h"

namespace vt {
namespace {

// Builds a flip-book or a spinner in the current scene of a headless game, runs it for a counted
// number of frames and reads back the sprite name or the rotation. The driver is a fixture member,
// so each test starts with a new one, and game time moves on through Frames at a fixed 1/60 s
// unless a test passes another step.
class SmallVisuals : public ::testing::Test {
protected:
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) driver.Game().Frame(dt);
    }
    headless::HeadlessDriver driver{GameOptions{}};
};

TEST_F(SmallVisuals, AFlipBookShowsItsFramesInOrder) {
    struct Case {
        bool loop;
        std::vector<std::string> shown;
    };
    // The first step already moves on from Min, so coin_1 shows only after a looping book wraps
    // past Max; without looping, coin_3 stays.
    for (const Case& c : {Case{true, {"coin_2", "coin_3", "coin_1", "coin_2", "coin_3"}},
                          Case{false, {"coin_2", "coin_3", "coin_3", "coin_3", "coin_3"}}}) {
        SceneObject* o = CurrentScene().CreateObject("FlipBook");
        auto* sprite = o->AddComponent<UISprite>();
        sprite->SetSpriteName("start");
        auto* book = o->AddComponent<CustomSpriteAnimation>();
        book->NameFormat = "coin_{0}";
        book->Rate = 0.1f;
        book->Min = 1;
        book->Max = 3;
        book->Loop = c.loop;
        Frames(1);
        EXPECT_EQ(sprite->SpriteName(), "start");  // untouched until the first step
        std::vector<std::string> shown;
        for (int i = 0; i < 5; ++i) {
            Frames(6);  // 0.1 s
            shown.push_back(sprite->SpriteName());
        }
        EXPECT_EQ(shown, c.shown) << (c.loop ? "looping" : "once");
        CurrentScene().Destroy(o);
    }
}

TEST_F(SmallVisuals, ABookThatDoesNotLoopStartsWhileTheGameTimeStandsStill) {
    SceneObject* o = CurrentScene().CreateObject("FlipBook");
    auto* sprite = o->AddComponent<UISprite>();
    auto* book = o->AddComponent<CustomSpriteAnimation>();
    book->NameFormat = "fx_{0}";
    book->Min = 0;
    book->Max = 4;
    Frames(1);
    Time::SetTimeScale(0.0f);
    // Twelve frames are 0.2 s of real time, yet one step shows: later steps wait for game time.
    Frames(12);
    EXPECT_EQ(sprite->SpriteName(), "fx_1");  // the first step only
    Time::SetTimeScale(1.0f);
    Frames(6);
    EXPECT_EQ(sprite->SpriteName(), "fx_2");
}

TEST_F(SmallVisuals, ASpinnerTurnsByItsRateTimesTheFrameTime) {
    SceneObject* o = CurrentScene().CreateObject("Spinner");
    o->AddComponent<Spinner>()->EulersPerSecond = {0.0f, 90.0f, 0.0f};
    Frames(60);  // one second
    const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same turn, hence the absolute value; 1e-3 lets through
    // about 5 degrees of error.
    EXPECT_NEAR(std::abs(glm::dot(o->LocalRotation(), expected)), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace vt
