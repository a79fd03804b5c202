#pragma once
// The store's numbers as pure functions: sale-cycle waits, the bill, payment
// steps, the coin pile layout, upgrade prices, the produce buyer's offer, the
// truck's caps and delivery, and the stock panel's frame sizes.
#include <array>

#include <glm/glm.hpp>

#include "core/field_type.h"
#include "core/save_ranges.h"

namespace vt {

// Per-crop amounts indexed by FieldType value.
using CropAmounts = std::array<int, kFieldTypeCount>;

inline constexpr int kMaxStallLevel = save_range::kMaxStallLevel;
inline constexpr int kStallCount = save_range::kStallCount;
inline constexpr int kCustomersPerStall = 4;
inline constexpr int kCoinLimit = save_range::kMaxCoinPile;
inline constexpr int kPopupCountdownFrames = 80;
inline constexpr int kAdUnlockSteps = 100;

// Salad, Tomato, Carrot, Potato, Avocado, PurpleOnion, Burdock, LotusRoot,
// Pumpkin, Mushroom: the order of the truck's delivery and of the stock panel.
inline constexpr std::array<FieldType, kFieldTypeCount> kStoreCropOrder = {
    FieldType::Salad, FieldType::Tomato, FieldType::Carrot, FieldType::Potato, FieldType::Avocado,
    FieldType::PurpleOnion, FieldType::Burdock, FieldType::LotusRoot, FieldType::Pumpkin, FieldType::Mushroom,
};

// ---- Sale cycle --------------------------------------------------------------

// The first cycle of a stall: `randomSeconds` is the whole number 1..3 drawn for it.
float FirstCycleWait(bool fast, int speedLevel, int randomSeconds);
// Retry wait while Salad or Tomato is missing from store stock.
float OutOfStockWait(bool fast, int speedLevel);
// Base of the walk-up, eat and queue waits (0.8 fast, 1.2 normal).
float StepBase(bool fast);
float StepWait(bool fast, int speedLevel);
// Served customer: walk to the counter, turn, and walk out.
float ServeMoveTime(bool fast);
float ServeTurnTime(bool fast);
float ExitMoveTime(bool fast);
inline constexpr float kExitTurnTime = 0.25f;
inline constexpr float kQueueStepTime = 0.75f;
inline constexpr float kQueueStepDelay = 0.25f;
inline constexpr float kQueueStep = 1.3f;
// Seconds of one served cycle when the speed-up stays as it is.
float SaleCycleDuration(bool fast, int speedLevel);

// ---- Bill --------------------------------------------------------------------

struct Bill {
    int coins = 0;          // added to the stall's uncollected earnings
    int consumption = 0;    // units taken of each crop in stock
    CropAmounts stockAfter{};
};
// One served customer at game level g and stall level s over the store stock.
Bill CheckBill(int gameLevel, int storeLevel, const CropAmounts& storeStock);
// Salad and Tomato are both in stock, so a customer can be served.
bool CanServe(const CropAmounts& storeStock);

// ---- Paying for a stall ------------------------------------------------------

// Coins paid this frame toward a stall of full price `fullPrice` with
// `remaining` still to pay and `coins` in hand; 0 when nothing can be paid.
int PaymentStep(int fullPrice, int remaining, int coins);
// Full coin price of the stall of order `myLevel` (1-based), clamped to the table.
int StallUnlockPrice(int myLevel);
// Angle of the price ring in degrees.
float RingAngle(int remaining, int full);

// Which stalls exist for u = StoreUnlockedId.
enum class StallVisibility { Hidden, Padlocked, Active };
StallVisibility VisibilityFor(int storeUnlockedId, int myLevel);
// StoreUnlockedId after buying the stall of order `myLevel`: stalls 2 and 7
// open two buyable stalls at once (the ad stall and its coin twin).
int UnlockedIdAfterBuying(int storeUnlockedId, int myLevel);

// ---- Coin pile ---------------------------------------------------------------

// Landing spot of the n-th coin since the last collection, relative to the
// stall's local position: rows of 5 along x, 3 rows along z, layers of 15.
glm::vec3 CoinPileOffset(int n);
inline constexpr float kCoinPileStartX = 3.0f - 0.9f;

// ---- Upgrades ----------------------------------------------------------------

int StallUpgradePrice(int storeLevel, int myLevel);
int SpeedUpgradePrice(int speedLevel, int myLevel);
int PriceRatePercent(int storeLevel);
int SpeedRatePercent(int speedLevel);
int ClampLevel(int level);

// ---- Produce buyer -----------------------------------------------------------

struct VendorOffer {
    CropAmounts units{};  // per crop, FieldType order
    int bigCrops = 0;
    int total = 0;
};
VendorOffer ComputeVendorOffer(const CropAmounts& barnStock, int gameLevel);
// The buyer turns up only when at least two crops hold more than 100 in the barn.
bool BarnIsOverfull(const CropAmounts& barnStock);
// The per-unit constant c of a crop in the offer.
int VendorCropConstant(FieldType crop);

// ---- Truck -------------------------------------------------------------------

CropAmounts TruckCaps(int storeOfFarmLevel, int gameLevel, bool speedUp);
CropAmounts TruckLoad(const CropAmounts& caps, const CropAmounts& barnStock);
// What actually moves at delivery: the load, but never more than the barn
// still holds (it may have shrunk since loading), and never negative.
CropAmounts DeliveryAmounts(const CropAmounts& load, const CropAmounts& barnNow);
bool AnyPositive(const CropAmounts& amounts);

// ---- Stock panel -------------------------------------------------------------

struct StockFrame {
    bool visible = false;
    float frameScaleY = 0.0f;
    float bottomY = 0.0f;
};
StockFrame FrameForRows(int visibleRows);

}  // namespace vt
