// The farm's numbers: prices and payment steps, group summaries and
// auto-completion, yields and rows, unloading, upgrades, speeds and the staff path.
#include <gtest/gtest.h>

#include <vector>

#include "farm/farm_rules.h"
#include "presentation/farm_guidance.h"

namespace vt::farm {
namespace {

// Checks the farm's calculations without a scene: each test feeds a table of inputs to free
// functions and compares the results. The tests share no state and can run in any order. Many rows
// sit on both sides of a limit, or hold damaged input such as a negative level, so a changed
// formula shows at its edges. The values streamed after an expectation name the row that failed.
TEST(FarmRules, FieldPricesAndPaymentSteps) {
    // Each level adds 150 to the price: 100, 250, 400.
    EXPECT_EQ(FieldPrice(1), 100);
    EXPECT_EQ(FieldPrice(2), 250);
    EXPECT_EQ(FieldPrice(3), 400);
    struct Case { int price, coins, level, paid; };
    const Case cases[] = {
        {5, 10, 3, 3},   // the level while both allow it
        {2, 10, 3, 1},   // then one coin
        {1, 10, 3, 1},
        {100, 2, 3, 1},  // purse below the level
        {100, 0, 3, 0},  // no coins: nothing
        {0, 10, 3, 0},   // nothing left to pay
        {10, 10, -4, 1}, // a damaged level still pays coin by coin
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaymentStep(c.price, c.coins, c.level), c.paid) << c.price << " " << c.coins << " " << c.level;
    // The arc is the share still to pay in degrees: 50 × 360 / 100 = 180. A full price of zero
    // gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(PriceArc(50, 100), 180.0f);
    EXPECT_FLOAT_EQ(PriceArc(10, 0), 0.0f);
}

TEST(FarmRules, PayingAFieldAtLevelThreeTakesThreeThenOnes) {
    int price = 5, coins = 10, steps = 0;
    std::vector<int> paid;
    // The price goes 5, 2, 1, 0 and the purse 10, 7, 6, 5. The step limit ends the loop should a
    // payment ever come back as zero.
    while (price > 0 && steps++ < 10) {
        const int p = PaymentStep(price, coins, 3);
        price -= p;
        coins -= p;
        paid.push_back(p);
    }
    EXPECT_EQ(paid, (std::vector<int>{3, 1, 1}));
    EXPECT_EQ(coins, 5);
}

TEST(FarmRules, GroupSummaries) {
    // c, h and g count the clear, seeded and grown tiles. With two neighbouring stages present,
    // work is the one still to be dealt with: clear and seeded give Clear, seeded and grown give
    // HaveSeed, grown and clear give GrowUp. All three at once give None. withPlayer is GrowUp if
    // any tile is grown, else HaveSeed if any is seeded, else None.
    struct Case { int c, h, g; LandStatus work, withPlayer; };
    const Case cases[] = {
        {2, 3, 0, LandStatus::Clear, LandStatus::HaveSeed},
        {0, 3, 4, LandStatus::HaveSeed, LandStatus::GrowUp},
        {2, 0, 4, LandStatus::GrowUp, LandStatus::GrowUp},
        {2, 3, 4, LandStatus::None, LandStatus::GrowUp},
        {0, 0, 0, LandStatus::None, LandStatus::None},
        {9, 0, 0, LandStatus::Clear, LandStatus::None},
        {0, 0, 9, LandStatus::GrowUp, LandStatus::GrowUp},
    };
    for (const Case& c : cases) {
        const TileCounts t{c.c, c.h, c.g};
        EXPECT_EQ(GroupStatus(t), c.work) << c.c << c.h << c.g;
        EXPECT_EQ(GroupStatusWithPlayer(t), c.withPlayer) << c.c << c.h << c.g;
    }
}

TEST(FarmRules, AutoCompletionThresholds) {
    // n is the group's tile count and k the tiles done. 18 tiles complete from 15 on, 27 from 23,
    // 36 from 31, 45 from 39 and 81 from 75. Groups of 9 and 15 do not complete early, and 18 of
    // 18 is false because nothing is left to do. A count above the total, 23 of 19, is refused as
    // well.
    struct Case { int n, k; bool done; };
    const Case cases[] = {
        {9, 8, false},   {15, 14, false}, {18, 15, true},  {18, 14, false}, {18, 18, false},
        {27, 23, true},  {27, 22, false}, {36, 31, true},  {36, 30, false}, {45, 39, true},
        {45, 38, false}, {81, 75, true},  {81, 74, false}, {19, 23, false}, {28, 23, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ShouldAutoComplete(c.n, c.k), c.done) << c.n << "/" << c.k;
}

TEST(FarmRules, YieldsScalesAndTiles) {
    for (FieldType crop : kAllFieldTypes)
        EXPECT_EQ(HarvestYield(crop), crop == FieldType::Tomato ? 4 : 3) << FieldTypeName(crop);
    EXPECT_FLOAT_EQ(PlantScale(FieldType::Burdock), 2.0f);
    EXPECT_FLOAT_EQ(PlantScale(FieldType::LotusRoot), 1.0f);
    // The nine tiles form a three by three grid centred on the field, one unit apart: index 0 is
    // one corner, 4 the middle and 8 the opposite corner.
    EXPECT_EQ(TileOffset(0), (std::array<float, 2>{-1.0f, -1.0f}));
    EXPECT_EQ(TileOffset(4), (std::array<float, 2>{0.0f, 0.0f}));
    EXPECT_EQ(TileOffset(8), (std::array<float, 2>{1.0f, 1.0f}));
}

TEST(FarmRules, RowsAndUnloading) {
    // A row holds 20 pieces and a started row counts as a whole one: 21 pieces need 2 rows, 50
    // need 3. A negative count gives no rows.
    const int counts[][2] = {{0, 0}, {1, 1}, {20, 1}, {21, 2}, {40, 2}, {50, 3}, {-5, 0}};
    for (const auto& c : counts) EXPECT_EQ(RowsFor(c[0]), c[1]) << c[0];
    // One call moves at most one row of 20: 45 carried leaves 25. In the first row 90 + 20 = 110
    // passes the cap of 100, so 10 stay with the carrier. A stock already above the cap is left as
    // it is, not trimmed.
    struct Case { int carried, stock, cap; bool moved; int carriedAfter, stockAfter; };
    const Case cases[] = {
        {20, 90, 100, true, 10, 100},  // the excess goes back to the carrier
        {45, 0, 100, true, 25, 20},
        {7, 50, 100, true, 0, 57},
        {30, 100, 100, false, 30, 100},  // full: nothing moves
        {30, 120, 100, false, 30, 120},
    };
    for (const Case& c : cases) {
        const UnloadResult r = UnloadRow(c.carried, c.stock, c.cap);
        EXPECT_EQ(r.moved, c.moved) << c.carried << "," << c.stock;
        EXPECT_EQ(r.carried, c.carriedAfter) << c.carried << "," << c.stock;
        EXPECT_EQ(r.stock, c.stockAfter) << c.carried << "," << c.stock;
    }
    // Barn capacity is 50 × level + 50, so level 20 gives 1050. The player's goes from 50 to 250
    // in ten levels, 20 for each.
    EXPECT_EQ(BarnCapacity(1), 100);
    EXPECT_EQ(BarnCapacity(20), 1050);
    EXPECT_EQ(PlayerCapacity(1), 50);
    EXPECT_EQ(PlayerCapacity(11), 250);
    EXPECT_EQ(StaffCapacity(1), 50);
}

TEST(FarmRules, UpgradePricesLabelsAndMaxima) {
    // The level is the current one and the price is for the next step. Barn steps cost 500 ×
    // level, and hiring costs 1000 + 2000 × staff, so 11 staff give 23000. At the maximum a price
    // is still returned, for example 10000 for barn level 20, so a caller has to ask
    // UpgradeBuyable and cannot go by the price.
    struct Case { Upgrade kind; int level; int price; int value; bool buyable; };
    const Case cases[] = {
        {Upgrade::Barn, 1, 500, 100, true},         {Upgrade::Barn, 19, 9500, 1000, true},
        {Upgrade::Barn, 20, 10000, 1050, false},    {Upgrade::PlayerSpeed, 1, 400, 100, true},
        {Upgrade::PlayerSpeed, 10, 4000, 190, true}, {Upgrade::PlayerSpeed, 11, 4400, 200, false},
        {Upgrade::PlayerStack, 1, 200, 50, true},   {Upgrade::PlayerStack, 11, 2200, 250, false},
        {Upgrade::StaffSpeed, 1, 800, 100, true},   {Upgrade::StaffStack, 10, 4000, 230, true},
        {Upgrade::HireStaff, 0, 1000, 0, true},     {Upgrade::HireStaff, 1, 3000, 1, true},
        {Upgrade::HireStaff, 11, 23000, 11, true},  {Upgrade::HireStaff, 12, 25000, 12, false},
    };
    for (const Case& c : cases) {
        const int k = static_cast<int>(c.kind);
        EXPECT_EQ(UpgradePrice(c.kind, c.level), c.price) << k << " L" << c.level;
        EXPECT_EQ(UpgradeValue(c.kind, c.level), c.value) << k << " L" << c.level;
        EXPECT_EQ(UpgradeBuyable(c.kind, c.level), c.buyable) << k << " L" << c.level;
    }
}

TEST(FarmRules, WalkingAndWorkingSpeeds) {
    EXPECT_FLOAT_EQ(PlayerSpeedForLevel(1), 6.5f);
    EXPECT_FLOAT_EQ(PlayerSpeedForLevel(2), 6.95f);
    // Ten steps of 0.45 on top of 6.5 make 11.0; the tolerance allows for float rounding.
    EXPECT_NEAR(PlayerSpeedForLevel(11), 11.0f, 1e-5f);
    struct Case { int level; bool speedUp; float walk, work; };
    // Walking starts at 5.0 and gains 0.4 a level, so level 11 gives 9.0. Working speed is half of
    // that, and the speed-up doubles both.
    const Case cases[] = {{1, false, 5.0f, 2.5f}, {11, false, 9.0f, 4.5f}, {1, true, 10.0f, 5.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(StaffWalkSpeed(c.level, c.speedUp), c.walk, 1e-5f) << c.level << c.speedUp;
        EXPECT_NEAR(StaffWorkSpeed(c.level, c.speedUp), c.work, 1e-5f) << c.level << c.speedUp;
    }
}

TEST(FarmRules, StaffPathSkipsLockedFieldsAndWrapsToZero) {
    const bool all[9] = {true, true, true, true, true, true, true, true, true};
    const bool some[9] = {false, true, false, false, true, false, false, false, false};
    const bool none[9] = {};
    // The pointer must lead to nine flags, because the span below is built with a fixed length of
    // 9.
    struct Case { const bool* path; int from, to; };
    const Case cases[] = {
        {all, 0, 1}, {all, 8, 0},
        {some, 1, 4},   // skips the locked 2 and 3
        {some, 4, 1},   // wraps from 8 back round to the next unlocked one
        {some, 8, 0},   // after the last it goes to 0 without a test
        {none, 3, 4},   // nothing unlocked: one step, no endless search
    };
    for (const Case& c : cases) EXPECT_EQ(NextPathIndex(c.from, std::span<const bool>(c.path, 9)), c.to) << c.from;
    EXPECT_FLOAT_EQ(LoneFieldOffsetZ(0), -1.5f);
    EXPECT_FLOAT_EQ(LoneFieldOffsetZ(1), 1.5f);
}

TEST(FarmRules, BoardSizingByBoughtCrops) {
    const BoardFrame three = BoardFrameFor(3);
    EXPECT_FLOAT_EQ(three.centreScaleY, 2.55f);
    const BoardFrame four = BoardFrameFor(4);
    // The fourth crop adds 0.65 to the scale of 2.55. The centre drops by half of that, 0.325, so
    // the frame grows downwards.
    EXPECT_NEAR(four.centreScaleY, 3.2f, 1e-5f);
    EXPECT_NEAR(four.centreY, 7.15f - 0.325f, 1e-5f);
    EXPECT_NEAR(four.bottomY, 4.85f, 1e-5f);
    EXPECT_EQ(BoardPosition(0), (std::array<float, 3>{-11.0f, 3.5f, 12.0f}));
    EXPECT_EQ(BoardPosition(4), (std::array<float, 3>{-11.23f, 4.0f, 12.23f}));
    EXPECT_EQ(BoardPosition(10), (std::array<float, 3>{-13.0f, 7.0f, 14.0f}));
    // A count beyond the table takes the last position instead of reading past the end.
    EXPECT_EQ(BoardPosition(99), BoardPosition(10));
}

TEST(FarmRules, PointerBandAndDamagedTileStatus) {
    // The band is a share of the screen height: 1700 / 1920 is about 0.89 and lies inside, 1600 /
    // 1920 is about 0.83 and does not.
    EXPECT_TRUE(PointerInUiBand(1700.0f, 1920));
    EXPECT_FALSE(PointerInUiBand(1600.0f, 1920));
    // An unknown number and None both become Clear, a stage from which a tile can be worked again.
    EXPECT_EQ(SanitizeLandStatus(static_cast<LandStatus>(7)), LandStatus::Clear);
    EXPECT_EQ(SanitizeLandStatus(LandStatus::None), LandStatus::Clear);
    EXPECT_EQ(SanitizeLandStatus(LandStatus::GrowUp), LandStatus::GrowUp);
}

TEST(FarmGuidanceTable, StepsSwitchTheRightObjects) {
    EXPECT_EQ(GuidanceForStep(1).arrowTarget, 0);
    EXPECT_EQ(GuidanceForStep(1).saladArrow, Switch::On);
    // Keep is a third value beside On and Off: the step leaves the object as it stands, while step
    // 7 does switch it off.
    EXPECT_EQ(GuidanceForStep(1).arrowTut, Switch::Keep);
    EXPECT_EQ(GuidanceForStep(2).handAtControlButton, Switch::On);
    EXPECT_EQ(GuidanceForStep(3).arrowTarget, 1);
    EXPECT_EQ(GuidanceForStep(3).barnArrow, Switch::On);
    EXPECT_EQ(GuidanceForStep(4).tomatoGroup, Switch::On);
    EXPECT_EQ(GuidanceForStep(6).tomatoArrow, Switch::Off);
    const FarmGuidance seven = GuidanceForStep(7);
    EXPECT_EQ(seven.handAtStore, Switch::On);
    EXPECT_EQ(seven.arrowTut, Switch::Off);
    // A target of -1 means that no arrow target is chosen; 0 is a real one, used by step 1.
    EXPECT_EQ(seven.arrowTarget, -1);
    const FarmGuidance twelve = GuidanceForStep(12);
    EXPECT_EQ(twelve.arrowTarget, 3);
    EXPECT_EQ(twelve.handAtBarnUpgrade, Switch::On);
    // Step 7 switched this hand on, so a later step has to switch it off explicitly.
    EXPECT_EQ(twelve.handAtStore, Switch::Off);
    EXPECT_EQ(twelve.tomatoGroup, Switch::On);
    EXPECT_EQ(GuidanceForStep(13).handAtBarnUpgrade, Switch::Off);
    EXPECT_EQ(GuidanceForStep(13).handAtStore, Switch::Off);
}

}  // namespace
}  // namespace vt::farm
