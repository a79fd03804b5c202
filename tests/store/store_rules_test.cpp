// The store's rules as tables: sale-cycle waits, the bill, payment steps, the
// coin pile, upgrade prices, the buyer's offer, the truck and the stock frame.
#include <gtest/gtest.h>

#include "store/store_rules.h"

namespace vt {
namespace {

// Checks the store's arithmetic without a scene: plain numbers go into a rule function and the
// result is compared with a table row. Crop amounts travel as one array with a slot per crop; the
// helper here names only the crops that matter and leaves the others at zero, so whole arrays can
// be compared. Many expected values are written as sums whose terms show how a price is put
// together. Some rules are chained as well: payment steps repeat until they reach zero, and a
// truck load is handed on to its delivery.
CropAmounts Stock(std::initializer_list<std::pair<FieldType, int>> entries) {
    CropAmounts a{};
    for (auto [crop, n] : entries) a[static_cast<int>(crop)] = n;
    return a;
}
int At(const CropAmounts& a, FieldType crop) { return a[static_cast<int>(crop)]; }

// The cycle in the four rows equals three step waits plus 0.25 s: at speed 1 without the speed-up,
// 3 × 1.2 + 0.25 = 3.85, and at speed 10 with it, 3 × 0.35 + 0.25 = 1.3. A changed step wait
// therefore has to move the cycle too.
TEST(StoreRules, SaleCycleWaitsBySpeedLevelAndSpeedUp) {
    struct Case {
        bool fast;
        int speed;
        float step, outOfStock, cycle;
    };
    const Case cases[] = {
        {false, 1, 1.2f, 3.5f, 3.85f},
        {false, 10, 0.75f, 1.25f, 2.5f},
        {true, 1, 0.8f, 2.5f, 2.65f},
        {true, 10, 0.35f, 0.25f, 1.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fast " << c.fast << " speed " << c.speed);
        // Values such as 1.2 and 0.35 have no exact float form, so a result reached through
        // several operations needs a small tolerance.
        EXPECT_NEAR(StepWait(c.fast, c.speed), c.step, 1e-5);
        EXPECT_NEAR(OutOfStockWait(c.fast, c.speed), c.outOfStock, 1e-5);
        EXPECT_NEAR(SaleCycleDuration(c.fast, c.speed), c.cycle, 1e-5);
        EXPECT_GT(OutOfStockWait(c.fast, c.speed), 0.0f);  // a retry never spins within a frame
    }
    EXPECT_FLOAT_EQ(FirstCycleWait(true, 7, 3), 0.5f);
    EXPECT_NEAR(FirstCycleWait(false, 1, 2), 2.0f, 1e-5);
    EXPECT_NEAR(FirstCycleWait(false, 10, 1), 0.1f, 1e-5);
    EXPECT_FLOAT_EQ(ServeMoveTime(true), 0.5f);
    EXPECT_FLOAT_EQ(ServeTurnTime(false), 1.5f);
    EXPECT_FLOAT_EQ(ExitMoveTime(false), 1.0f);
}

// The rows fit one formula: 2g + 2s + 19 for the salad and tomato, plus g + s and a fixed amount
// for an extra crop in stock, from 11 for carrot to 18 for mushroom. With g = 3 and s = 1 the
// plain bill is 6 + 2 + 19 = 27. Consumption does not multiply the pay: level 7 takes two of a
// crop and still earns 35.
TEST(StoreRules, BillOverItsCases) {
    using F = FieldType;
    struct Case {
        const char* what;
        int g, s;
        CropAmounts stock;
        int coins, consumption;
        CropAmounts after;
    };
    // Stock is clamped at zero, and a crop that runs short still pays in full: two potatoes
    // against a consumption of three earn the whole 10 + 5 + 12 and leave none. The third unit
    // needs both level 10 and s = 5; with s = 4 it stays at two.
    const Case cases[] = {
        {"only salad and tomato", 3, 1, Stock({{F::Salad, 10}, {F::Tomato, 10}}), 27, 1,
         Stock({{F::Salad, 9}, {F::Tomato, 9}})},
        {"level 7 takes two and clamps", 7, 1, Stock({{F::Salad, 1}, {F::Tomato, 1}}), 2 + 14 + 19, 2,
         Stock({{F::Salad, 0}, {F::Tomato, 0}})},
        {"carrot and mushroom add terms", 2, 3, Stock({{F::Salad, 5}, {F::Tomato, 5}, {F::Carrot, 5}, {F::Mushroom, 1}}),
         (2 + 3 + 11) + (2 + 3 + 18) + 6 + 4 + 19, 1,
         Stock({{F::Salad, 4}, {F::Tomato, 4}, {F::Carrot, 4}, {F::Mushroom, 0}})},
        {"level 10 with a big stall takes three", 10, 5, Stock({{F::Salad, 9}, {F::Tomato, 9}, {F::Potato, 2}}),
         (10 + 5 + 12) + 10 + 20 + 19, 3, Stock({{F::Salad, 6}, {F::Tomato, 6}, {F::Potato, 0}})},
        {"level 10 with a small stall takes two", 10, 4, Stock({{F::Salad, 9}, {F::Tomato, 9}}), 8 + 20 + 19, 2,
         Stock({{F::Salad, 7}, {F::Tomato, 7}})},
        {"every paying crop", 1, 1,
         Stock({{F::Salad, 1}, {F::Tomato, 1}, {F::Carrot, 1}, {F::Potato, 1}, {F::Avocado, 1}, {F::PurpleOnion, 1},
                {F::Burdock, 1}, {F::LotusRoot, 1}, {F::Pumpkin, 1}, {F::Mushroom, 1}}),
         8 * 2 + (11 + 12 + 13 + 14 + 15 + 16 + 17 + 18) + 2 + 2 + 19, 1, CropAmounts{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bill bill = CheckBill(c.g, c.s, c.stock);
        EXPECT_EQ(bill.coins, c.coins);
        EXPECT_EQ(bill.consumption, c.consumption);
        // Comparing the whole array also catches a crop that was used up although the row does not
        // list it.
        EXPECT_EQ(bill.stockAfter, c.after);
    }
    EXPECT_TRUE(CanServe(Stock({{F::Salad, 1}, {F::Tomato, 1}})));
    // Salad and tomato are both required; nine carrots do not stand in for a missing tomato.
    EXPECT_FALSE(CanServe(Stock({{F::Salad, 1}, {F::Carrot, 9}})));
    EXPECT_FALSE(CanServe(Stock({{F::Tomato, 3}})));
}

// A step is a hundredth of the full price, so 50000 is paid in steps of 500. When the remainder or
// the purse is smaller than that, the step drops: 300 left gives 5, and 3 left gives 1. Zero means
// that nothing can be paid.
TEST(StoreRules, PaymentStepsFallBackToSmallerOnes) {
    struct Case {
        int full, remaining, coins, step;
    };
    const Case cases[] = {
        {100, 100, 500, 1},        {100, 100, 50, 1},         {100, 50, 0, 0},
        {1000, 1000, 5000, 10},    {1000, 5, 5000, 1},        {1000, 1000, 7, 1},
        {50000, 50000, 1000000, 500}, {50000, 300, 1000000, 5}, {50000, 3, 1000000, 1},
        {50000, 50000, 4, 1},      {1000000, 1000000, 2000000000, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.full << " " << c.remaining << " " << c.coins);
        EXPECT_EQ(PaymentStep(c.full, c.remaining, c.coins), c.step);
    }
}

TEST(StoreRules, PayingWholeStallsFrameByFrame) {
    struct Case {
        int price, coins, frames, remaining;
    };
    // 100 with 50 coins: 50 frames of one coin, then it stops at 50;
    // 1000000 with plenty: 100 frames of 10000.
    const Case cases[] = {{100, 50, 50, 50}, {1000000, 2000000000, 100, 0}, {3000, 3000, 100, 0}};
    for (const auto& c : cases) {
        int remaining = c.price, coins = c.coins, frames = 0;
        // The loop ends only when the step is zero, so the rule must return zero once either the
        // price or the coins are used up. A step larger than either would push the value below
        // zero.
        while (int step = PaymentStep(c.price, remaining, coins)) {
            remaining -= step;
            coins -= step;
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.price;
        EXPECT_EQ(remaining, c.remaining) << c.price;
    }
}

// The first argument is the stored unlock progress. Stalls up to progress + 1 are active, the one
// after that is padlocked, and later ones are hidden: progress 0 gives stall 1 active, stall 2
// padlocked and stall 3 hidden.
TEST(StoreRules, StallsOpenInOrderAndTwinsTogether) {
    EXPECT_EQ(VisibilityFor(0, 1), StallVisibility::Active);
    EXPECT_EQ(VisibilityFor(0, 2), StallVisibility::Padlocked);
    EXPECT_EQ(VisibilityFor(0, 3), StallVisibility::Hidden);
    // Buying stall 2 opens the ad stall 3 and its twin 4; buying 4 moves on
    // without the ad stall.
    EXPECT_EQ(UnlockedIdAfterBuying(1, 2), 3);
    EXPECT_EQ(VisibilityFor(3, 3), StallVisibility::Active);
    EXPECT_EQ(VisibilityFor(3, 4), StallVisibility::Active);
    EXPECT_EQ(UnlockedIdAfterBuying(3, 4), 4);
    EXPECT_EQ(VisibilityFor(4, 5), StallVisibility::Active);
    // Stall 7 leads to the second ad stall as stall 2 leads to the first: progress jumps to 8,
    // which by the progress + 1 rule makes 8 and 9 active together.
    EXPECT_EQ(UnlockedIdAfterBuying(6, 7), 8);
    EXPECT_EQ(UnlockedIdAfterBuying(8, 9), 9);
    EXPECT_EQ(UnlockedIdAfterBuying(9, 8), 9);  // a late ad stall never winds back
    EXPECT_EQ(StallUnlockPrice(1), 100);
    EXPECT_EQ(StallUnlockPrice(12), 1000000);
    // Half of the price corresponds to half a turn of the ring, 180 of 360 degrees.
    EXPECT_FLOAT_EQ(RingAngle(50, 100), 180.0f);
}

// The index splits into layer, row and column: 59 is 3 × 15 + 14, so layer 3 gives y = 0.9, and 14
// is row 2, column 4, giving z = 2 and x = 2.1 + 4 × 0.5 = 4.1.
TEST(StoreRules, CoinPileRowsOfFiveLayersOfFifteen) {
    struct Case {
        int n;
        glm::vec3 offset;
    };
    const Case cases[] = {
        {0, {2.1f, 0, 0}}, {4, {4.1f, 0, 0}}, {5, {2.1f, 0, 1}}, {14, {4.1f, 0, 2}},
        {15, {2.1f, 0.3f, 0}}, {31, {2.6f, 0.6f, 0}}, {59, {4.1f, 0.9f, 2}},
    };
    for (const auto& c : cases) {
        const glm::vec3 o = CoinPileOffset(c.n);
        EXPECT_NEAR(o.x, c.offset.x, 1e-5) << c.n;
        EXPECT_NEAR(o.y, c.offset.y, 1e-5) << c.n;
        EXPECT_NEAR(o.z, c.offset.z, 1e-5) << c.n;
    }
}

// Both prices grow with the product of the two arguments: 500 × 9 × 12 = 54000 for the stall and
// 200 × 9 × 12 = 21600 for its speed. The rates start from 100 percent at level 1, and nine levels
// add 9 × 15 = 135 for price and 9 × 10 = 90 for speed.
TEST(StoreRules, UpgradePricesAndRates) {
    EXPECT_EQ(StallUpgradePrice(1, 1), 500);
    EXPECT_EQ(StallUpgradePrice(9, 12), 54000);
    EXPECT_EQ(SpeedUpgradePrice(1, 2), 400);
    EXPECT_EQ(SpeedUpgradePrice(9, 12), 21600);
    EXPECT_EQ(PriceRatePercent(1), 100);
    EXPECT_EQ(PriceRatePercent(10), 235);
    EXPECT_EQ(SpeedRatePercent(10), 190);
    EXPECT_EQ(ClampLevel(0), 1);
    EXPECT_EQ(ClampLevel(11), 10);
}

// The totals fit a unit price that rises by 2 with each g, plus a bonus of 200 + 2g for a crop
// above 80. At g = 3 that is 20 × 17 + 16 × 18 + 2 × 206 = 1040. In the second row only the 81
// potatoes earn the bonus, so 202 is added once.
TEST(StoreRules, BuyersOffer) {
    using F = FieldType;
    struct Case {
        const char* what;
        CropAmounts barn;
        int g;
        int total;
        std::vector<std::pair<F, int>> units;
        bool appears;
    };
    const Case cases[] = {
        {"salad 150 and tomato 120 at level 3", Stock({{F::Salad, 150}, {F::Tomato, 120}}), 3, 1040,
         {{F::Salad, 20}, {F::Tomato, 16}}, true},
        {"80 sells 8, 81 sells 10", Stock({{F::Carrot, 80}, {F::Potato, 81}}), 1, 8 * 15 + 10 * 16 + 202, 
         {{F::Carrot, 8}, {F::Potato, 10}}, false},
        {"a third crop at 90 counts as big", Stock({{F::Salad, 101}, {F::Tomato, 101}, {F::Pumpkin, 90}}), 2,
         13 * 15 + 13 * 16 + 12 * 23 + 204 * 3, {{F::Salad, 13}, {F::Tomato, 13}, {F::Pumpkin, 12}}, true},
        {"one crop over 100 is not enough", Stock({{F::Salad, 500}, {F::Tomato, 100}}), 2,
         85 * 15 + 13 * 16 + 204 * 2, {{F::Salad, 85}, {F::Tomato, 13}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const VendorOffer offer = ComputeVendorOffer(c.barn, c.g);
        EXPECT_EQ(offer.total, c.total);
        for (auto [crop, n] : c.units) EXPECT_EQ(At(offer.units, crop), n) << FieldTypeName(crop);
        // Whether the buyer appears is a separate rule from the offer: the rows need two crops
        // above 100, so 500 salad with exactly 100 tomato is refused although an offer is still
        // computed.
        EXPECT_EQ(BarnIsOverfull(c.barn), c.appears);
        // This covers crops the row does not list: the offer may not sell more than the barn
        // holds, and a negative amount counts as zero.
        for (int i = 0; i < kFieldTypeCount; ++i) EXPECT_LE(offer.units[i], std::max(0, c.barn[i]));
    }
}

// A cap is the first argument, plus three times the second for salad and tomato or twice for other
// crops, plus 18; the flag doubles the sum. Level 1 gives 1 + 3 + 18 = 22 tomatoes but 1 + 2 + 18
// = 21 carrots.
TEST(StoreRules, TruckCapsLoadsAndDelivery) {
    using F = FieldType;
    const CropAmounts caps = TruckCaps(1, 1, false);
    EXPECT_EQ(At(caps, F::Salad), 22);
    EXPECT_EQ(At(caps, F::Tomato), 22);
    EXPECT_EQ(At(caps, F::Carrot), 21);
    const CropAmounts fast = TruckCaps(3, 5, true);
    EXPECT_EQ(At(fast, F::Tomato), 2 * (3 + 15 + 18));
    EXPECT_EQ(At(fast, F::Mushroom), 2 * (3 + 10 + 18));

    struct Case {
        const char* what;
        CropAmounts barnAtLoading, barnAtDelivery;
        CropAmounts load, moved;
    };
    const Case cases[] = {
        {"five salad", Stock({{F::Salad, 5}}), Stock({{F::Salad, 5}}), Stock({{F::Salad, 5}}), Stock({{F::Salad, 5}})},
        {"capped", Stock({{F::Salad, 100}, {F::Carrot, 100}}), Stock({{F::Salad, 100}, {F::Carrot, 100}}),
         Stock({{F::Salad, 22}, {F::Carrot, 21}}), Stock({{F::Salad, 22}, {F::Carrot, 21}})},
        {"barn sold in between", Stock({{F::Salad, 20}, {F::Tomato, 20}}), Stock({{F::Salad, 6}, {F::Tomato, 0}}),
         Stock({{F::Salad, 20}, {F::Tomato, 20}}), Stock({{F::Salad, 6}})},
        {"barn grew in between", Stock({{F::Salad, 3}}), Stock({{F::Salad, 50}}), Stock({{F::Salad, 3}}),
         Stock({{F::Salad, 3}})},
        {"damaged negative stock", Stock({{F::Salad, -4}}), Stock({{F::Salad, -4}}), CropAmounts{}, CropAmounts{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CropAmounts load = TruckLoad(caps, c.barnAtLoading);
        EXPECT_EQ(load, c.load);
        // Delivery takes the smaller of the load and what the barn holds on arrival, because the
        // barn can change on the way: 20 salad loaded with 6 left moves 6, while 3 loaded with 50
        // there still moves 3.
        EXPECT_EQ(DeliveryAmounts(load, c.barnAtDelivery), c.moved);
        EXPECT_EQ(AnyPositive(load), c.load != CropAmounts{});
    }
}

// One and two rows share a frame, so the smallest visible scale is 0.6; with no rows the frame is
// hidden and both numbers are zero.
TEST(StoreRules, StockFrameTable) {
    struct Case {
        int rows;
        bool visible;
        float scale, bottom;
    };
    const Case cases[] = {{0, false, 0, 0},      {1, true, 0.6f, -120}, {2, true, 0.6f, -120}, {3, true, 0.9f, -115},
                          {4, true, 1.2f, -112}, {5, true, 1.5f, -110}, {6, true, 1.8f, -108}, {7, true, 2.2f, -107},
                          {8, true, 2.5f, -106}, {9, true, 2.9f, -105}, {10, true, 3.3f, -104}};
    for (const auto& c : cases) {
        const StockFrame f = FrameForRows(c.rows);
        EXPECT_EQ(f.visible, c.visible) << c.rows;
        EXPECT_FLOAT_EQ(f.frameScaleY, c.scale) << c.rows;
        EXPECT_FLOAT_EQ(f.bottomY, c.bottom) << c.rows;
    }
    EXPECT_EQ(kStoreCropOrder.front(), FieldType::Salad);
    EXPECT_EQ(kStoreCropOrder[3], FieldType::Potato);
}

}  // namespace
}  // namespace vt
