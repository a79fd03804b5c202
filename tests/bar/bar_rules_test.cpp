/*
 * Checks the rules of the bar minigame that can be judged from return values alone: how an order
 * is drawn, how steps are scored, and which texts and times are shown. The tests that draw random
 * numbers share a fixture that holds an application, while the others call plain functions with no
 * set-up. Random rules are repeated many times and checked for what must hold on each draw, not
 * for one expected outcome. The last part compares the decimal-place count with a second
 * implementation built on to_chars.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <set>
#include <string>

#include "bar/bar_rules.h"
#include "bar/knife2.h"
#include "bar/player_bar.h"
#include "platform/engine.h"
#include "presentation/camera_switcher.h"

namespace vt::bar {
namespace {

// Turns a list of crop indices into the flag table the rules take. The index is not range-checked,
// so callers must stay within 0..9.
std::array<bool, 10> Unlocked(std::initializer_list<int> crops) {
    std::array<bool, 10> u{};
    for (int c : crops) u[static_cast<std::size_t>(c)] = true;
    return u;
}

// Rules that draw random numbers run inside an application, as in the game.
class BarRules : public ::testing::Test {
protected:
    Application app;
};

TEST_F(BarRules, ShuffleMovesEveryElementSoCookTypesComeInTwoOrdersOnly) {
    std::set<std::vector<int>> seen;
    // Three elements have just two arrangements that leave none in place. Each round starts again
    // from 1, 2, 3, and 200 rounds make it very unlikely that either one is missed.
    for (int i = 0; i < 200; ++i) {
        std::vector<int> cook{1, 2, 3};
        Shuffle(cook);
        seen.insert(cook);
    }
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{2, 3, 1}, {3, 1, 2}}));
}

TEST_F(BarRules, OrdersFollowTheUnlockedCrops) {
    for (int i = 0; i < 50; ++i) {
        // Crops 0 and 5 are unlocked as well, to show that the tutorial ignores them and keeps its
        // fixed pair.
        const Order tutorial = DrawOrder(Unlocked({0, 1, 2, 5}), true);
        EXPECT_EQ(tutorial.select, (std::vector<int>{2, 1}));  // salad first, then tomato
        EXPECT_FALSE(tutorial.fullScore);
        const Order two = DrawOrder(Unlocked({3, 7}), false);
        EXPECT_EQ(two.select.size(), 2u);
        EXPECT_FALSE(two.fullScore);
        // Row 0 is never boiled; two rows are fry then steam, or steam then boil.
        EXPECT_NE(two.cookTypes[0], 1);
        const Order three = DrawOrder(Unlocked({0, 4, 8, 9}), false);
        // An assert, since the checks below only make sense for an order with three rows.
        ASSERT_EQ(three.select.size(), 3u);
        EXPECT_TRUE(three.fullScore);
        // Comparing as sets ignores the order, which varies from draw to draw, but still fails if
        // a cook type is missing.
        EXPECT_EQ(std::set<int>(three.cookTypes.begin(), three.cookTypes.end()), (std::set<int>{1, 2, 3}));
        for (int crop : three.select) EXPECT_TRUE(crop == 0 || crop == 4 || crop == 8 || crop == 9);
        EXPECT_GE(three.decorIdx, 0);
        EXPECT_LE(three.decorIdx, 2);
    }
    // Fewer than two crops: no order at all, rather than a row out of range.
    EXPECT_TRUE(DrawOrder(Unlocked({4}), false).select.empty());
    EXPECT_TRUE(DrawOrder(Unlocked({}), false).select.empty());
    EXPECT_TRUE(DrawOrder(Unlocked({1}), true).select.empty());
}

TEST(BarRulesPure, CasePagesFollowTheHighestUnlockedCrop) {
    // The results fit four crops to a page: highest crop 3 gives 3 / 4 + 1 = 1, crop 7 gives 2 and
    // crop 8 gives 3. Locked crops below the highest one do not reduce the count.
    EXPECT_EQ(CasePageCount(Unlocked({0, 1, 2, 3})), 1);
    EXPECT_EQ(CasePageCount(Unlocked({1, 4})), 2);
    EXPECT_EQ(CasePageCount(Unlocked({1, 7})), 2);
    EXPECT_EQ(CasePageCount(Unlocked({1, 8})), 3);
    EXPECT_EQ(CasePageCount(Unlocked({9})), 3);
}

TEST(BarRulesPure, TheWaitIsShownAsMinutesAndSecondsAndNeverStretches) {
    EXPECT_EQ(WaitText(1799), "29:59");
    EXPECT_EQ(WaitText(60), "01:00");
    EXPECT_EQ(WaitText(5), "00:05");
    EXPECT_EQ(WaitText(0), "00:00");
    EXPECT_EQ(WaitRemaining(1800, 1), 1799);
    EXPECT_EQ(WaitRemaining(1800, 4000), 0);
    // A clock set back an hour: the wait stays at most the full 30 minutes.
    EXPECT_EQ(WaitRemaining(1800, -3600), 1800);
}

TEST(BarRulesPure, StepPoints) {
    // The target grows by 50 per step from 280, and 0 is treated like 1.
    EXPECT_EQ(CutTarget(3), 380.0f);
    EXPECT_EQ(CutTarget(2), 330.0f);
    EXPECT_EQ(CutTarget(1), 280.0f);
    EXPECT_EQ(CutTarget(0), 280.0f);
    struct Case { float fill; int points; };
    // The limits are exclusive: exactly 0.9 still earns 2 and exactly 0.6 earns 1.
    for (Case c : {Case{1.0f, 3}, Case{0.91f, 3}, Case{0.9f, 2}, Case{0.61f, 2}, Case{0.6f, 1}, Case{0.0f, 1}})
        EXPECT_EQ(CuttingPoints(c.fill), c.points) << c.fill;
    struct Gauge { float x; int points; };
    // Points do not simply rise with x: above 170 scores nothing, while 170 itself is already in
    // the best band. The limits at 78 and 25 also belong to the lower band.
    for (Gauge g : {Gauge{185.0f, 0}, Gauge{170.5f, 0}, Gauge{170.0f, 3}, Gauge{78.5f, 3}, Gauge{78.0f, 2},
                    Gauge{25.5f, 2}, Gauge{25.0f, 1}, Gauge{-192.0f, 1}})
        EXPECT_EQ(GaugePoints(g.x), g.points) << g.x;
}

TEST(BarRulesPure, TextsOfTheRecipePanel) {
    EXPECT_EQ(RecipeText(1, false), "切割 / 煮");
    EXPECT_EQ(RecipeText(3, true), "切る／蒸す");
    EXPECT_EQ(RecipeText(7, false), "");
    // Index 9 below yields the same sauce as index 2, so an index past the end falls back to the
    // last flavour, whereas RecipeText returns an empty text.
    EXPECT_EQ(FlavorText(2, false), "调味：\n蜂蜜芥末酱");
    EXPECT_EQ(FlavorText(9, true), "風味:\nハニーマスタード");
}

TEST(BarRulesPure, AStillFingerSteersNowhere) {
    const glm::vec3 at(1.0f, 0.5f, 2.0f);
    // Normalising a zero vector would give NaN, which equals nothing, so this comparison would
    // fail.
    EXPECT_EQ(PlayerBar::FlatDirection(at, at), glm::vec3(0.0f));
    EXPECT_EQ(PlayerBar::FlatDirection(at, at + glm::vec3(0.0f, 3.0f, 0.0f)), glm::vec3(0.0f));
    // Height is dropped before normalising: (3, 4) has length 5, giving 0.6 and 0.8.
    const glm::vec3 d = PlayerBar::FlatDirection(at, at + glm::vec3(3.0f, 1.0f, 4.0f));
    EXPECT_NEAR(d.x, 0.6f, 1e-6f);
    EXPECT_NEAR(d.z, 0.8f, 1e-6f);
}

TEST(BarRulesPure, PiecesAreNamedByTheFirstCropWordInTheirName) {
    EXPECT_EQ(Knife2::CropInName("Tomato"), 1);
    EXPECT_EQ(Knife2::CropInName("PotatoTomato"), 1);  // tomato is tested first
    EXPECT_EQ(Knife2::CropInName("LotusRoot"), 7);
    EXPECT_EQ(Knife2::CropInName("piece"), -1);
}

TEST(BarRulesPure, SquatScreensAndTabletsKeepTheExtraFraming) {
    EXPECT_TRUE(CameraSwitcher::IsSquat(1536, 2048, "Desktop"));   // 1.33
    EXPECT_FALSE(CameraSwitcher::IsSquat(1000, 1500, "Desktop"));  // exactly 1.5
    // 2340 / 1080 is about 2.17, far from squat, so here the device model alone decides.
    EXPECT_TRUE(CameraSwitcher::IsSquat(1080, 2340, "iPad8,1"));
    EXPECT_FALSE(CameraSwitcher::IsSquat(540, 960, "Pixel"));
}

// The places the chance of a draw is scaled by are those of the shortest
// text of the float, as the desktop's float to_chars writes it; the browser
// build has no float to_chars, so both go through printf and must agree.
int ToCharsPlaces(float value) {
    char text[64];
    // to_chars writes no terminating zero, so the string must be built from the returned end.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    const std::string s(text, end);
    const auto dot = s.find('.');
    return dot != std::string::npos && s.find('e') == std::string::npos ? static_cast<int>(s.size() - dot - 1) : 0;
}

TEST(BarRulesPure, ShortestDecimalPlacesAgreeWithTheShortestText) {
    const struct {
        float value;
        int places;
    } cases[] = {{12.5f, 1}, {100.0f, 0}, {0.0f, 0}, {33.333f, 3}, {0.1f, 1}, {0.001f, 3},
                 {0.0001f, 0} /* "1e-04" is shorter */, {0.000000123f, 0}, {-2.75f, 2}, {1.5e10f, 0}, {99.99999f, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestDecimalPlaces(c.value), c.places) << c.value;
        EXPECT_EQ(ToCharsPlaces(c.value), c.places) << c.value;
    }
    // The fixed seed lets a failure be repeated with the same build.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach exponents of every size, which evenly drawn values would
        // hardly touch.
        const std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(ShortestDecimalPlaces(value), ToCharsPlaces(value)) << value;
        // Adds quotients of everyday size, from 0 to 99999; the 1 + keeps the divisor from being
        // zero.
        const float percent = static_cast<float>(random() % 100000) / static_cast<float>(1 + random() % 1000);
        ASSERT_EQ(ShortestDecimalPlaces(percent), ToCharsPlaces(percent)) << percent;
    }
}

}  // namespace
}  // namespace vt::bar
