/*
 * Checks how a finished dish is judged and paid: dressing points, the total with its grade and
 * faces, the coins, and the weighted draws. Most tests are tables of inputs with expected results,
 * many of them placed on either side of a limit. The scores of the steps go into JudgeDish
 * together with the order's cook types, and the resulting total and grade are the kind of values
 * DishCoins takes along with a level. Cook type 1 stands for boil, 2 for fry and 3 for steam,
 * which differs from the fry, boil, steam order of the scores.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "bar/bar_rules.h"
#include "bar/food_review.h"
#include "platform/engine.h"

namespace vt::bar {
namespace {

TEST(DressingPoints, TheRightBottleGivesSixWrongOnesOneEach) {
    struct Case {
        std::vector<int> pours;  // bottles in order of their first pour
        int decorIdx;
        int expected;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{0}, 0, 6},
        {{1}, 0, 1},
        {{0, 1, 2, 3}, 0, 6},     // the asked-for dressing first, others after
        {{3, 4, 5}, 1, 3},        // three wrong bottles
        {{3, 4, 5, 1}, 1, 6},     // the right one last still scores in full
        {{1, 3, 4, 5, 0}, 2, 5},  // five wrong ones: five
        {{5}, 7, 1},              // an index outside 0..2 never matches
    };
    for (const Case& c : cases) {
        int score = 0;
        // Each result is fed back as the next score, so the rule knows the earlier pours only
        // through that number. Pours 3, 4, 5, 1 with dressing 1 run 1, 2, 3, 6, and once at 6
        // further wrong bottles change nothing.
        for (int bottle : c.pours) score = DecorPointsAfterPour(score, bottle, c.decorIdx);
        EXPECT_EQ(score, c.expected) << "decorIdx " << c.decorIdx << ", pours " << c.pours.size();
    }
}

struct ReviewCase {
    const char* name;
    DishScores scores;
    std::vector<int> cookTypes;
    // Selects the limits for three rows when true and those for two rows when false.
    bool fullScore;
    int total;
    int grade;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside ReviewCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ReviewCase& c, std::ostream* os) {
    const DishScores& s = c.scores;
    *os << c.name << ": scores " << s.select << " " << s.cutting << " " << s.fry << " " << s.boil << " " << s.steam
        << " " << s.decor << ", cook types " << ::testing::PrintToString(c.cookTypes) << (c.fullScore ? ", full" : "")
        << " -> " << c.total << ", grade " << c.grade;
}

// The instantiated tests run under the suite name Thresholds/Judging, so the plain tests below can
// use Judging as well.
class Judging : public ::testing::TestWithParam<ReviewCase> {};

TEST_P(Judging, TotalAndGrade) {
    const ReviewCase& c = GetParam();
    // The total adds selection, cutting, dressing and the methods in the order, with a used method
    // at 0 counting as -5. A poor selection then costs points and may lower the grade.
    // SelectFiveOtherwisePerfect sums to 5 + 9 + 9 + 6 = 29, loses 2 to reach 27, and drops from
    // grade 3 to 2. SmallestPayout is 0 + 3 - 15 + 0 = -12, less 3 more for the selection, giving
    // -15.
    const Review r = JudgeDish(c.scores, c.cookTypes, c.fullScore);
    EXPECT_EQ(r.total, c.total);
    EXPECT_EQ(r.grade, c.grade);
}

// {select, cutting, fry, boil, steam, decor}
INSTANTIATE_TEST_SUITE_P(
    Thresholds, Judging,
    ::testing::Values(
        // Three rows: 29 / 21 / 12.
        ReviewCase{"AllPerfect", {9, 9, 3, 3, 3, 6}, {1, 2, 3}, true, 33, 3},
        ReviewCase{"Exactly29", {9, 8, 3, 0, 3, 6}, {1, 2, 3}, true, 24, 2},  // a failed boil: -5
        ReviewCase{"Three29", {8, 9, 3, 3, 0, 6}, {2, 1, 3}, true, 24, 2},
        ReviewCase{"Three29Clean", {8, 6, 3, 3, 3, 6}, {1, 2, 3}, true, 29, 3},
        ReviewCase{"Three28", {8, 5, 3, 3, 3, 6}, {1, 2, 3}, true, 28, 2},
        ReviewCase{"Three21", {8, 4, 3, 3, 1, 2}, {1, 2, 3}, true, 21, 2},
        ReviewCase{"Three20", {8, 4, 3, 2, 1, 2}, {1, 2, 3}, true, 20, 1},
        ReviewCase{"Three12", {6, 3, 1, 1, 1, 0}, {1, 2, 3}, true, 12, 1},
        ReviewCase{"AFailedSteamFallsBelow12", {6, 3, 1, 1, 0, 0}, {1, 2, 3}, true, 6, 0},
        // Selection cuts: S <= 5 lowers 3 to 2 and the total by 2.
        ReviewCase{"SelectFiveOtherwisePerfect", {5, 9, 3, 3, 3, 6}, {1, 2, 3}, true, 27, 2},
        ReviewCase{"SelectTwoLowersGreatToGood", {2, 9, 3, 3, 3, 6}, {1, 2, 3}, true, 23, 1},
        ReviewCase{"SmallestPayout", {0, 3, 0, 0, 0, 0}, {1, 2, 3}, true, -15, 0},
        // Two rows: 22 / 14 / 6; only the order's methods count.
        ReviewCase{"TwoPerfect", {6, 6, 3, 3, 0, 6}, {1, 2}, false, 24, 3},
        ReviewCase{"Two22", {6, 6, 1, 3, 0, 6}, {1, 2}, false, 22, 3},
        ReviewCase{"Two21", {6, 6, 1, 2, 0, 6}, {1, 2}, false, 21, 2},
        ReviewCase{"Two14", {4, 4, 1, 2, 0, 3}, {1, 2}, false, 14, 2},
        ReviewCase{"Two13", {4, 4, 1, 1, 0, 3}, {1, 2}, false, 13, 1},
        ReviewCase{"Two6", {4, 2, 0, 0, 0, 0}, {}, false, 6, 1},
        ReviewCase{"Two5", {4, 1, 0, 0, 0, 0}, {}, false, 5, 0},
        ReviewCase{"TwoSelectThreeCostsOne", {3, 6, 3, 3, 0, 6}, {1, 2}, false, 20, 2},
        ReviewCase{"TwoSelectOneLowersGreat", {1, 6, 3, 3, 0, 6}, {1, 2}, false, 17, 1}),
    [](const ::testing::TestParamInfo<ReviewCase>& info) { return std::string(info.param.name); });

TEST(Judging, AFailedBoilFrownsAndAnUnusedMethodIsHidden) {
    const Review r = JudgeDish({9, 9, 0, 0, 2, 6}, {1, 3}, true);
    // Fry and boil both score 0 here, so what is shown must come from the cook types and not from
    // the scores.
    EXPECT_FALSE(r.shown[kStepFry]);
    EXPECT_TRUE(r.shown[kStepBoil]);
    EXPECT_TRUE(r.shown[kStepSteam]);
    EXPECT_EQ(r.faces[kStepBoil], 1);
    EXPECT_EQ(r.faces[kStepSteam], 2);
    EXPECT_EQ(r.faces[kStepSelect], 3);
    EXPECT_EQ(r.faces[kStepDecor], 3);
    // The unused fry counts nothing; the failed boil costs 5.
    EXPECT_EQ(r.total, 9 + 9 + 0 - 5 + 2 + 6);
}

// The bands depend on the step as well as the number of rows: with three rows a 3 is a middling
// selection but already the lowest face for cutting.
TEST(Judging, FacesFollowTheirBands) {
    struct Case {
        int step, value;
        bool full;
        int face;
    };
    const Case cases[] = {
        {kStepSelect, 9, true, 3}, {kStepSelect, 8, true, 3}, {kStepSelect, 7, true, 2}, {kStepSelect, 3, true, 2},
        {kStepSelect, 2, true, 1}, {kStepSelect, 6, false, 3}, {kStepSelect, 2, false, 2}, {kStepSelect, 1, false, 1},
        {kStepCutting, 8, true, 3}, {kStepCutting, 4, true, 2}, {kStepCutting, 3, true, 1}, {kStepCutting, 6, false, 3},
        {kStepCutting, 3, false, 2}, {kStepCutting, 2, false, 1}, {kStepDecor, 6, true, 3}, {kStepDecor, 2, false, 2},
        {kStepDecor, 1, true, 1},
    };
    for (const Case& c : cases) {
        // All other scores stay zero and no cook types are passed, so only the step under test
        // varies. Just its face is compared, not the total.
        DishScores s{};
        if (c.step == kStepSelect) s.select = c.value;
        if (c.step == kStepCutting) s.cutting = c.value;
        if (c.step == kStepDecor) s.decor = c.value;
        EXPECT_EQ(JudgeDish(s, {}, c.full).faces[static_cast<std::size_t>(c.step)], c.face)
            << "step " << c.step << " value " << c.value << (c.full ? " three rows" : " two rows");
    }
}

// Coins are (total * 25 + 400 + grade bonus) * level, with a bonus of 0, 240 and 360 for grades 0,
// 2 and 3. At level 1 a total of -15 gives -375 + 400 = 25, so the flat 400 is what keeps the
// payout above zero.
TEST(Payout, CoinsFollowTotalGradeAndLevel) {
    struct Case {
        int total, grade, level, coins;
    };
    const Case cases[] = {
        {33, 3, 1, 33 * 25 + 400 + 360},
        {33, 3, 5, (33 * 25 + 400 + 360) * 5},
        {-15, 0, 1, 25},  // the smallest payout is still positive
        {-15, 0, 7, 25 * 7},
        {0, 0, 2, 800},
        {20, 2, 3, 20 * 3 * 25 + 1200 + 720},
        {std::numeric_limits<int>::max(), 3, 1000, std::numeric_limits<int>::max()},  // held at the limit
    };
    for (const Case& c : cases) EXPECT_EQ(DishCoins(c.total, c.grade, c.level), c.coins) << c.total << " " << c.level;
}

TEST(Payout, TheCoinLabelMovesLeftByItsLength) {
    // The shift is a table and not a fixed step per character: 20, then 15 twice, then 25 three
    // times, and it stays at -125 from nine characters on.
    const std::pair<int, float> cases[] = {{1, 0}, {3, 0}, {4, -20}, {5, -35}, {6, -50}, {7, -75}, {8, -100}, {9, -125}, {10, -125}};
    for (auto [chars, x] : cases) EXPECT_FLOAT_EQ(CoinLabelX(chars), x) << chars;
}

class Draws : public ::testing::Test {
protected:
    // The draws need an application alive while they run; the fixture gives each test its own.
    Application app;
};

TEST_F(Draws, PercentagesAndWeightsFallBackSafely) {
    int hits = 0;
    // 12.5 percent of 2000 is 250 expected hits with a spread of about 15, so the limits of 150
    // and 350 leave room for chance yet catch a percentage that is misread by a factor of two.
    for (int i = 0; i < 2000; ++i) hits += ProbabilityCalclator::DetectFromPercent(12.5f) ? 1 : 0;
    EXPECT_GT(hits, 150);
    EXPECT_LT(hits, 350);
    // Certain and impossible chances are repeated, since a single draw could come out right by
    // luck.
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(ProbabilityCalclator::DetectFromPercent(100));
        EXPECT_FALSE(ProbabilityCalclator::DetectFromPercent(0));
        // Many decimals would overflow the scale; the draw stays sound.
        EXPECT_FALSE(ProbabilityCalclator::DetectFromPercent(0.000000123f));
    }
    // An empty table yields the key type's default value, so a caller cannot tell it from a drawn
    // key 0.
    EXPECT_EQ(ProbabilityCalclator::DetermineFromDict(std::map<int, int>{}), 0);
    // With no weight at all the first key is returned, so the result is still a key of the table.
    EXPECT_EQ(ProbabilityCalclator::DetermineFromDict(std::map<int, int>{{4, 0}, {7, 0}}), 4);
    EXPECT_EQ(ProbabilityCalclator::DetermineFromDict(std::map<int, float>{{2, 0.0f}, {3, 1.0f}}), 3);
}

}  // namespace
}  // namespace vt::bar
