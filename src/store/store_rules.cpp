/*
 * Computes the store's timings, prices, amounts and layout from its arguments, constants and the
 * price table in Define, keeping no state between calls. Callers pass stock in and get new amounts
 * back, so they must store the results themselves. Some functions feed others: StepWait builds on
 * StepBase and sets the length of a sale cycle, while a truck's caps limit its load and that load
 * limits the delivery.
 */
#include "store/store_rules.h"

#include <algorithm>
#include <cmath>

#include "core/define.h"

namespace vt {

float FirstCycleWait(bool fast, int speedLevel, int randomSeconds) {
    return fast ? 0.5f : static_cast<float>(randomSeconds) - 0.1f * static_cast<float>(speedLevel - 1);
}

float OutOfStockWait(bool fast, int speedLevel) {
    return (fast ? 2.5f : 3.5f) - 0.25f * static_cast<float>(speedLevel - 1);
}

float StepBase(bool fast) { return fast ? 0.8f : 1.2f; }

float StepWait(bool fast, int speedLevel) { return StepBase(fast) - 0.05f * static_cast<float>(speedLevel - 1); }

float ServeMoveTime(bool fast) { return fast ? 0.5f : 1.0f; }
float ServeTurnTime(bool fast) { return fast ? 0.75f : 1.5f; }
float ExitMoveTime(bool fast) { return fast ? 0.5f : 1.0f; }

float SaleCycleDuration(bool fast, int speedLevel) { return 3.0f * StepWait(fast, speedLevel) + kExitTurnTime; }

bool CanServe(const CropAmounts& stock) {
    return stock[static_cast<int>(FieldType::Salad)] >= 1 && stock[static_cast<int>(FieldType::Tomato)] >= 1;
}

Bill CheckBill(int g, int s, const CropAmounts& storeStock) {
    Bill bill;
    bill.stockAfter = storeStock;
    // Three units need both game level 10 and stall level 5; at game level 10 with stall level 4
    // it is still two. Below game level 6 it is one.
    bill.consumption = (g >= 10 && s > 4) ? 3 : (g < 6 ? 1 : 2);
    auto consume = [&](FieldType crop) {
        int& amount = bill.stockAfter[static_cast<int>(crop)];
        if (amount <= 0) return false;
        // A crop holding less than the consumption is emptied and still counts as consumed, so one
        // unit left brings the same coins as a full shelf.
        amount = std::max(0, amount - bill.consumption);
        return true;
    };
    // The results are ignored because Salad and Tomato add no term of their own to the bill.
    consume(FieldType::Salad);
    consume(FieldType::Tomato);
    // The other crops in order, each worth one more coin than the last.
    static constexpr std::array<FieldType, 8> kPaying = {
        FieldType::Carrot, FieldType::Potato, FieldType::Avocado, FieldType::PurpleOnion,
        FieldType::Burdock, FieldType::LotusRoot, FieldType::Pumpkin, FieldType::Mushroom};
    int terms = 0;
    for (std::size_t i = 0; i < kPaying.size(); ++i)
        if (consume(kPaying[i])) terms += g + s + 11 + static_cast<int>(i);
    // At g = 1 and s = 1 the base is 23 coins; Carrot in stock adds 1 + 1 + 11 = 13, making 36.
    bill.coins = terms + 2 * s + 2 * g + 19;
    return bill;
}

// Tries a hundredth of the price, then a finer step, then a single coin. A price of 20000 is paid
// by 200, then by 2, then by 1 as the remainder or the purse runs low. No step exceeds the
// remainder, so payment ends exactly at zero. For prices under 100 the first step is 0 and fits()
// rejects it.
int PaymentStep(int fullPrice, int remaining, int coins) {
    auto fits = [&](int step) { return step >= 1 && remaining >= step && coins >= step; };
    const int big = fullPrice / 100;
    if (fits(big)) return big;
    const int middle = fullPrice < 10000 ? 1 : fullPrice / 10000;
    if (fits(middle)) return middle;
    return fits(1) ? 1 : 0;
}

int StallUnlockPrice(int myLevel) {
    const auto& prices = Define::UNLOCK_NEW_STALL_PRICE;
    const int i = std::clamp(myLevel - 1, 0, static_cast<int>(prices.size()) - 1);
    return prices[static_cast<std::size_t>(i)];
}

float RingAngle(int remaining, int full) {
    return full > 0 ? static_cast<float>(remaining) * 360.0f / static_cast<float>(full) : 0.0f;
}

// With u = 3, stalls up to order 4 are Active, 5 is Padlocked and 6 onward are Hidden.
StallVisibility VisibilityFor(int u, int myLevel) {
    if (u + 2 < myLevel) return StallVisibility::Hidden;
    if (u + 1 >= myLevel) return StallVisibility::Active;
    return StallVisibility::Padlocked;
}

int UnlockedIdAfterBuying(int u, int myLevel) {
    // Buying a stall at or below the current id must not lower it.
    if (u >= myLevel) return u;
    return (myLevel == 2 || myLevel == 7) ? myLevel + 1 : myLevel;
}

// Coin 22 falls in layer 1, row 1, column 2, giving an offset of (3.1, 0.3, 1).
glm::vec3 CoinPileOffset(int n) {
    const int layer = n / 15;
    const int row = (n % 15) / 5;
    const int column = n % 5;
    return {kCoinPileStartX + 0.5f * static_cast<float>(column), 0.3f * static_cast<float>(layer),
            static_cast<float>(row)};
}

int StallUpgradePrice(int storeLevel, int myLevel) { return 500 * storeLevel * myLevel; }
int SpeedUpgradePrice(int speedLevel, int myLevel) { return 200 * speedLevel * myLevel; }
// Level 1 is 100 percent, and each further level adds 15 points here and 10 for speed.
int PriceRatePercent(int storeLevel) { return 15 * storeLevel + 85; }
int SpeedRatePercent(int speedLevel) { return 10 * speedLevel + 90; }
int ClampLevel(int level) { return std::clamp(level, 1, kMaxStallLevel); }

int VendorCropConstant(FieldType crop) {
    switch (crop) {
        case FieldType::Salad: return 11;
        case FieldType::Tomato: return 12;
        case FieldType::Carrot: return 13;
        case FieldType::Potato: return 14;
        case FieldType::Avocado: return 15;
        case FieldType::PurpleOnion: return 16;
        case FieldType::Burdock: return 17;
        case FieldType::LotusRoot: return 18;
        case FieldType::Pumpkin: return 19;
        case FieldType::Mushroom: return 20;
    }
    return 0;
}

// Exactly 100 does not count.
bool BarnIsOverfull(const CropAmounts& barn) {
    return std::count_if(barn.begin(), barn.end(), [](int k) { return k > 100; }) >= 2;
}

VendorOffer ComputeVendorOffer(const CropAmounts& barn, int g) {
    VendorOffer offer;
    for (FieldType crop : kAllFieldTypes) {
        const int k = std::max(0, barn[static_cast<int>(crop)]);
        int units = 0;
        // Up to 80, every full ten gives one unit, so 80 gives 8. Above that the curve takes over
        // and the crop counts as big: 100 gives 1 * 13 = 13 units.
        if (k > 80) {
            const float h = static_cast<float>(k) / 100.0f;
            units = static_cast<int>(std::nearbyint(h * (h + 12.0f)));  // halves to even
            ++offer.bigCrops;
        } else {
            units = k / 10;
        }
        offer.units[static_cast<int>(crop)] = units;
        offer.total += units * (2 * g + VendorCropConstant(crop));
    }
    // The bonus is paid once per big crop but at least once, so even an empty barn gets an offer
    // of 2 * g + 200.
    offer.total += (2 * g + 200) * std::max(1, offer.bigCrops);
    return offer;
}

CropAmounts TruckCaps(int L, int g, bool speedUp) {
    CropAmounts caps{};
    for (FieldType crop : kAllFieldTypes) {
        const bool main = crop == FieldType::Salad || crop == FieldType::Tomato;
        // With L = 1 and g = 2, Salad and Tomato get 25 and the other crops 23; the speed-up
        // doubles these to 50 and 46.
        int cap = L + (main ? 3 : 2) * g + 18;
        if (speedUp) cap *= 2;
        caps[static_cast<int>(crop)] = cap;
    }
    return caps;
}

CropAmounts TruckLoad(const CropAmounts& caps, const CropAmounts& barn) {
    CropAmounts load{};
    // The outer max turns a negative amount into an empty load.
    for (int i = 0; i < kFieldTypeCount; ++i) load[i] = std::max(0, std::min(caps[i], barn[i]));
    return load;
}

CropAmounts DeliveryAmounts(const CropAmounts& load, const CropAmounts& barnNow) {
    CropAmounts moved{};
    for (int i = 0; i < kFieldTypeCount; ++i) moved[i] = std::max(0, std::min(load[i], barnNow[i]));
    return moved;
}

bool AnyPositive(const CropAmounts& amounts) {
    return std::any_of(amounts.begin(), amounts.end(), [](int v) { return v > 0; });
}

StockFrame FrameForRows(int n) {
    static constexpr std::array<float, 10> kScale = {0.6f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f, 2.2f, 2.5f, 2.9f, 3.3f};
    static constexpr std::array<float, 10> kBottom = {-120, -120, -115, -112, -110, -108, -107, -106, -105, -104};
    if (n <= 0) return {};
    // Counts above ten reuse the last entry. Three rows pick index 2: scale 0.9 and bottom -115.
    const auto i = static_cast<std::size_t>(std::min(n, 10) - 1);
    return {true, kScale[i], kBottom[i]};
}

}  // namespace vt
