// The glow's fade: it ends once the colour is within 1/255 of its target (an
// eased approach may never match exactly), switching off fades to opaque
// black, and the farm tutorial's target is the one that glows.
#include <gtest/gtest.h>

#include "core/save_ranges.h"
#include "core/user_data.h"
#include "farm/player.h"
#include "headless/headless_driver.h"
#include "presentation/farm_guidance.h"
#include "presentation/glow_object.h"
#include "scenario/farm_scenario.h"
#include "scene/tutorial_glow.h"

namespace vt {
namespace {

TEST(GlowStep, LandsOnTheTargetOnceWithinOneStepOf255) {
    struct Case {
        Color from, to;
        float t;
        int atMost;  // frames
    };
    const Color gold{1.0f, 0.85f, 0.3f, 1.0f};
    const Color off{0.0f, 0.0f, 0.0f, 1.0f};
    for (const Case& c : {Case{{0, 0, 0, 0}, gold, 10.0f / 60.0f, 40}, Case{gold, off, 10.0f / 60.0f, 40},
                          Case{{0, 0, 0, 0}, gold, 1.0f / 60.0f, 400}, Case{gold, gold, 0.0f, 1}}) {
        Color now = c.from;
        int frames = 0;
        while (!(now == c.to) && frames < 10000) {
            now = GlowStep(now, c.to, c.t);
            ++frames;
        }
        EXPECT_EQ(now, c.to);
        EXPECT_LE(frames, c.atMost) << "t " << c.t;
    }
    const Color near = GlowStep({0.998f, 0.85f, 0.3f, 1.0f}, gold, 0.0f);
    EXPECT_EQ(near, gold);  // already within 1/255: done, even without a step
    EXPECT_EQ(GlowStep({0, 0, 0, 0}, gold, 2.0f), gold);
}

class GlowScene : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) driver.Game().Frame(1.0f / 60.0f);
    }
    headless::HeadlessDriver driver{GameOptions{}};
};

TEST_F(GlowScene, FadesInThenOutToOpaqueBlackAndRests) {
    SceneObject* o = CurrentScene().CreateObject("Glowing");
    auto* mesh = o->AddComponent<MeshRenderer>();
    auto* glow = o->AddComponent<GlowObject>();
    Frames(2);
    // Both colours start transparent black: set once, then at rest.
    EXPECT_EQ(mesh->colors.at("_GlowColor"), (Color{0, 0, 0, 0}));
    EXPECT_FALSE(glow->Enabled());

    glow->HighLight(true);
    EXPECT_TRUE(glow->Enabled());
    Frames(60);
    EXPECT_EQ(mesh->colors.at("_GlowColor"), glow->GlowColor);
    EXPECT_FALSE(glow->Enabled());

    glow->HighLight(false);
    Frames(60);
    EXPECT_EQ(mesh->colors.at("_GlowColor"), (Color{0, 0, 0, 1}));
    EXPECT_FALSE(glow->Enabled());
}

TEST_F(GlowScene, TheFarmTutorialsTargetGlows) {
    testing::FarmPlayer p(driver);
    p.PressPlay();
    Frames(60);
    auto* player = CurrentScene().FindObjectOfType<Player>();
    ASSERT_NE(player, nullptr);
    SceneObject* field = player->TargetTutorial.at(0).Get();  // the first Salad field to buy
    ASSERT_NE(field, nullptr);
    auto* glow = field->GetComponent<GlowObject>();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->TargetColor(), glow->GlowColor);
    EXPECT_EQ(glow->CurrentColor(), glow->GlowColor);
    ASSERT_FALSE(glow->Renderers.empty());
    EXPECT_EQ(glow->Renderers.front()->colors.at("_GlowColor"), glow->GlowColor);
}

// The renderer links the glow only for a session with a glow ahead: every
// tutorial step that lights a target must count, and a finished pair none.
TEST_F(GlowScene, AGlowIsAheadWhileEitherTutorialHasAStepThatLightsATarget) {
    constexpr int kBarDressingStep = 2;  // the bar tutorial's lit bottle
    for (int farm = 0; farm <= save_range::kMaxTutorialIndex; ++farm) {
        for (int bar = 0; bar <= save_range::kMaxBarTutorialIndex; ++bar) {
            UserData::SetTutorialIndex(farm);
            UserData::SetTutorialBarIndex(bar);
            bool litLater = bar <= kBarDressingStep;
            for (int step = farm; step <= save_range::kMaxTutorialIndex; ++step) litLater = litLater || GuidanceForStep(step).arrowTarget >= 0;
            if (litLater) {
                EXPECT_TRUE(TutorialGlowAhead()) << "farm step " << farm << ", bar step " << bar;
            }
        }
    }
    UserData::SetTutorialIndex(save_range::kMaxTutorialIndex);
    UserData::SetTutorialBarIndex(save_range::kMaxBarTutorialIndex);
    EXPECT_FALSE(TutorialGlowAhead());
}

}  // namespace
}  // namespace vt
