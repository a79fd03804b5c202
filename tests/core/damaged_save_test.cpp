// A save with damaged values: each bad value is written straight into the
// store, the game is started on it and plays the part that uses the value.
// Every value must come back into its range without a crash, an overflow (the
// asan build traps on signed overflow) or running out of memory, and the store
// keeps what was written until the game saves the value anew.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "core/settings_store_utility.h"
#include "farm/item_kho.h"
#include "farm/player.h"
#include "farm/staff_manager.h"
#include "farm/the_field.h"
#include "farm/the_land.h"
#include "store/store_fixture.h"

namespace vt {
namespace {

// Runs a table of damaged saves through the real game. Each row of kCases has three functions: one
// writes bad values, one plays the part that reads them, and one checks what the game made of
// them. DamagedSave adds to the store scene the raw writes and lookups that the rows need, and
// DamagedValues runs the rows as separate tests. Checks read mostly through UserData and the live
// objects, because the range is applied on reading and the stored number may stay bad.
class DamagedSave : public testing::StoreScene {
public:
    static SettingsStore& Store() { return SettingsStore::Current(); }
    // Writes by key straight into the store, past UserData, so no range is applied on the way in.
    static void Raw(const std::string& key, int value) { Store().SetInt(key, value); }
    // A bought first stall whose record is written as given, members unchecked.
    static void RawStall(StoreData d) {
        // The stall counts as bought only with this id as well as its record. Stalls are numbered
        // from 1 but their keys from 0, so stall 1 is KEY_OF_STORE_0.
        Raw("KEY_StoreUnlockedId", 1);
        SettingsStoreUtility::SaveRecord("KEY_OF_STORE_0", d);
    }
    TheField& Field(FieldType crop, int index) {
        for (auto* f : CurrentScene().FindObjectsOfType<TheField>(true))
            if (f->fieldType == crop && f->fieldIndex == index) return *f;
        // Throwing makes a missing field fail its own case, where a reference to nothing would
        // bring down the whole run.
        throw std::runtime_error("no field");
    }
    // The namespace is needed because the fixture has a method called Player, which hides the
    // type's plain name inside this class.
    vt::Player& Farmer() { return *vt::Player::Instance(); }
    std::string BarnLabel(FieldType crop) {
        for (auto* row : CurrentScene().FindObjectsOfType<ItemKho>(true))
            if (row->fieldType == crop && row->amountLabel && row->Object().ActiveInHierarchy())
                return row->amountLabel->text;
        // An empty text means that no active row shows this crop. The caller's substr from a slash
        // that is not there then throws, which fails the case.
        return {};
    }
};

struct DamagedValue {
    const char* name;
    std::function<void()> write;             // the damaged save
    std::function<void(DamagedSave&)> play;  // the part of the game that uses it
    std::function<void(DamagedSave&)> check;
};

// Found by gtest through the argument's namespace, so it must stay beside the type. Failures then
// show the row's name instead of raw bytes.
void PrintTo(const DamagedValue& c, std::ostream* os) { *os << c.name; }

// The most a farmer can hold at stack level 1: a full load, plus what a single frame's harvest may
// add before the limit is noticed.
constexpr int kFarmerCeiling = CarryCapacity(1) + save_range::kMostHarvestInOneFrame;

void Nothing(DamagedSave&) {}
void PlayAWhile(DamagedSave& g) { g.Seconds(3.0f); }
// The truck loads at once; it has delivered after about four seconds.
void OneTruckRound(DamagedSave& g) { g.Seconds(5.0f); }
// The wait lets sales run first; then the coins are collected at the stall's own position.
void Collect(DamagedSave& g) {
    g.Seconds(4.0f);
    TheStore& stall = g.Stall(1);
    stall.GetCoin(stall.Object().LocalPosition());
}

const DamagedValue kCases[] = {
    {"CarriedCountAtIntMax", [] { DamagedSave::Raw("KEY_SaladThuHoach", INT_MAX); }, PlayAWhile,
     [](DamagedSave& g) {
         // INT_MAX is cut to the ceiling on reading, so the stack on the farmer's back is built
         // with a bounded number of rows.
         EXPECT_EQ(UserData::SaladThuHoach(), kFarmerCeiling);
         EXPECT_LE(g.Farmer().stack.StackList.size(), static_cast<std::size_t>(farm::RowsFor(kFarmerCeiling)));
         EXPECT_EQ(g.Store().GetInt("KEY_SaladThuHoach", 0), INT_MAX);  // read, not rewritten
     }},
    {"NegativeCarriedCountDoesNotLiftTheCap",
     [] {
         // Added up as written, -1000000 would leave room for a million more on top of a full load
         // of tomatoes. Read as zero, the total is exactly the capacity and the farmer stays full.
         DamagedSave::Raw("KEY_SaladThuHoach", -1000000);
         DamagedSave::Raw("KEY_TomatoThuHoach", CarryCapacity(1));
     },
     PlayAWhile,
     [](DamagedSave& g) {
         EXPECT_EQ(UserData::SaladThuHoach(), 0);
         int total = 0;
         for (FieldType crop : kAllFieldTypes) total += UserData::ThuHoach(crop);
         EXPECT_GE(total, CarryCapacity(UserData::PlayerStackLv()));  // full: the farmer harvests nothing
         EXPECT_EQ(g.Farmer().stack.StackList.size(), static_cast<std::size_t>(farm::RowsFor(CarryCapacity(1))));
     }},
    {"StaffCarriedCountAtIntMax", [] { DamagedSave::Raw("KEY_TomatoThuHoachStaff", INT_MAX); }, PlayAWhile,
     [](DamagedSave&) { EXPECT_EQ(UserData::TomatoThuHoachStaff(), kFarmerCeiling); }},
    {"EarningsAtIntMaxSaturateTheCoins",
     [] {
         // The fourth member is the earnings waiting at the stall. At INT_MAX, a single further
         // sale would overflow a plain addition.
         DamagedSave::RawStall({1, 1, 0, INT_MAX, 3, 1});
         // Sales add to the earnings too.
         DamagedSave::Raw("KEY_SaladCuaHang", 20);
         DamagedSave::Raw("KEY_TomatoCuaHang", 20);
     },
     Collect,
     [](DamagedSave& g) {
         // Coins start at 500 here, so adding INT_MAX has to stop at the top instead of wrapping
         // to a negative number. The earnings are cleared all the same.
         EXPECT_EQ(UserData::Coins(), INT_MAX);
         EXPECT_EQ(g.Stall(1).data.coinGet, 0);
     }},
    {"NegativeEarningsTakeNoCoins", [] { DamagedSave::RawStall({1, 1, 0, -5000, 3, 1}); }, Collect,
     [](DamagedSave&) { EXPECT_EQ(UserData::Coins(), 500); }},
    {"CoinsAtIntMaxWithALevelUpBonus", [] { DamagedSave::Raw("KEY_COIN_AMOUNT", INT_MAX); },
     [](DamagedSave&) { UserData::AddCoins(5000); },
     [](DamagedSave&) { EXPECT_EQ(UserData::Coins(), INT_MAX); }},
    {"NegativeCoins", [] { DamagedSave::Raw("KEY_COIN_AMOUNT", -300); }, PlayAWhile,
     [](DamagedSave&) { EXPECT_EQ(UserData::Coins(), 0); }},
    {"NegativeStoreUnlockedIdStillOffersTheFirstStall", [] { DamagedSave::Raw("KEY_StoreUnlockedId", -5); },
     PlayAWhile,
     [](DamagedSave& g) {
         // A negative id reads as no stall bought, so the first one is on offer and the second is
         // locked.
         EXPECT_TRUE(g.Stall(1).IsActive);
         EXPECT_TRUE(g.Stall(2).lockGroup->ActiveSelf());  // the next one shows its padlock
     }},
    {"HugeStoreUnlockedId", [] { DamagedSave::Raw("KEY_StoreUnlockedId", INT_MAX); }, PlayAWhile,
     [](DamagedSave& g) {
         EXPECT_EQ(UserData::StoreUnlockedId(), save_range::kStallCount);
         EXPECT_TRUE(g.Stall(save_range::kStallCount).IsActive);
     }},
    {"BarnLevelAboveTheTopShowsTheCapacityUnloadingKeeps",
     [] {
         DamagedSave::Raw("KEY_StoreOfFarmLevel", 25);
         DamagedSave::Raw("KEY_SaladKho", 5000);
         DamagedSave::Raw(UserData::FruitUnlockedKey(FieldType::Salad), 1);  // its board row shows
     },
     PlayAWhile,
     [](DamagedSave& g) {
         EXPECT_EQ(UserData::StoreOfFarmLevel(), save_range::kMaxBarnLevel);
         EXPECT_LE(UserData::SaladKho(), BarnCapacity(save_range::kMaxBarnLevel));
         const std::string label = g.BarnLabel(FieldType::Salad);
         // The label reads stock/capacity. Only the part from the slash is compared, because the
         // stock may change while the game runs.
         EXPECT_EQ(label.substr(label.find('/')), "/1050") << label;
     }},
    {"BarnStockAtIntMax", [] { DamagedSave::Raw("KEY_TomatoKho", INT_MAX); }, OneTruckRound,
     [](DamagedSave&) { EXPECT_LE(UserData::TomatoKho(), BarnCapacity(1)); }},
    {"GameLevelHugeForTheTruckCaps",
     [] {
         // Three times this level is 3,055,154,520, beyond INT_MAX, so the truck's limit would
         // overflow in its 3g term unless the level is brought into range first.
         DamagedSave::Raw("KEY_GameLevel", 1018384840);
         DamagedSave::Raw("KEY_TomatoKho", 100);
     },
     [](DamagedSave& g) {
         g.Gm().SetSpeedUp(true);  // the doubled caps too
         g.Seconds(10.0f);
     },
     [](DamagedSave& g) {
         EXPECT_EQ(UserData::GameLevel(), save_range::kMaxGameLevel);
         EXPECT_GT(UserData::TomatoCuaHang(), 0);
         // The barn held 100 tomatoes, so the truck can never carry more than that, however high
         // its limit.
         EXPECT_LE(g.Car().TomatoCar, 100);
     }},
    {"BarnLevelAtIntMaxForTheTruckCaps",
     [] {
         DamagedSave::Raw("KEY_StoreOfFarmLevel", INT_MAX);
         DamagedSave::Raw("KEY_TomatoKho", 100);
     },
     OneTruckRound,
     [](DamagedSave&) {
         // One load of at most L + 3g + 18 = 20 + 3 + 18 tomatoes has gone.
         EXPECT_EQ(UserData::TomatoCuaHang(), 41);
         // The barn level reads as 20 and the game level is 1, so 41 of the 100 tomatoes leave and
         // 59 stay. Both numbers hold for a single load, so the length of the wait matters.
         EXPECT_EQ(UserData::TomatoKho(), 59);
     }},
    {"StoreStockAtIntMaxTakesADelivery",
     [] {
         DamagedSave::Raw("KEY_TomatoCuaHang", INT_MAX);
         DamagedSave::Raw("KEY_TomatoKho", 20);
     },
     OneTruckRound,
     [](DamagedSave& g) {
         EXPECT_EQ(UserData::TomatoCuaHang(), save_range::kMaxStoreStock);
         // The load leaves the barn even though the store is already at its top; what does not fit
         // is not sent back.
         EXPECT_EQ(UserData::TomatoKho(), 0);
     }},
    {"PlayerSpeedLevelAtIntMin", [] { DamagedSave::Raw("KEY_PlayerSpeedLevel", INT_MIN); },
     [](DamagedSave& g) {
         // Going to the store brings in the store's own player, so the speed is checked for both
         // figures.
         g.Gm().OnButtonStoreClick();
         g.Seconds(1.0f);
     },
     [](DamagedSave& g) {
         // 6.5 is the speed at the lowest level. The case with levels at INT_MAX expects 11 at the
         // top.
         EXPECT_FLOAT_EQ(g.Player().playerSpeed, 6.5f);
         EXPECT_FLOAT_EQ(g.Farmer().SPEED_PER_LEVEL, 6.5f);
     }},
    {"UpgradeLevelsAtIntMax",
     [] {
         for (const char* key : {"KEY_PlayerSpeedLevel", "KEY_PlayerStackLv", "KEY_StaffSpeedLvl", "KEY_StaffStackLv"})
             DamagedSave::Raw(key, INT_MAX);
     },
     PlayAWhile,
     [](DamagedSave& g) {
         EXPECT_EQ(UserData::PlayerStackLv(), save_range::kMaxUpgradeLevel);
         EXPECT_EQ(UserData::StaffSpeedLv(), save_range::kMaxUpgradeLevel);
         EXPECT_FLOAT_EQ(g.Farmer().SPEED_PER_LEVEL, 11.0f);
     }},
    {"StaffAmountAtIntMax",
     [] {
         DamagedSave::Raw("KEY_StaffAmount", INT_MAX);
         DamagedSave::Raw("KEY_GameLevel", 2);
     },
     PlayAWhile,
     [](DamagedSave&) {
         EXPECT_EQ(UserData::StaffAmount(), save_range::kMaxStaff);
         // The list is filled from the saved amount, so an unbounded amount would create staff
         // until memory ran out.
         EXPECT_LE(StaffManager::Instance()->StaffList.size(), static_cast<std::size_t>(save_range::kMaxStaff));
     }},
    {"TutorialStepsOutOfRange",
     [] {
         DamagedSave::Raw("KEY_TutorialIndex", 99);
         DamagedSave::Raw("KEY_IsTutorialBar", -4);
         DamagedSave::Raw("KEY_IsBarTutorial", 7);
     },
     PlayAWhile,
     [](DamagedSave&) {
         EXPECT_EQ(UserData::TutorialIndex(), save_range::kMaxTutorialIndex);
         // -4 comes back as 1, not 0, while the 7 in the other flag comes down to 1.
         EXPECT_EQ(UserData::TutorialBarIndex(), 1);
         EXPECT_EQ(UserData::IsBarTutorial(), 1);
     }},
    {"FieldRecordWithAHugeTileCount",
     [] { SettingsStoreUtility::SaveRecord("KEY_OF_FIELD_Salad_0", FieldData{1, 1000000000, 0}); }, PlayAWhile,
     [](DamagedSave& g) { EXPECT_EQ(g.Field(FieldType::Salad, 0).LandList().size(), 9u); }},
    {"FieldRecordPricedAboveItsPrice",
     [] { SettingsStoreUtility::SaveRecord("KEY_OF_FIELD_Salad_0", FieldData{0, 9, INT_MAX}); }, PlayAWhile,
     [](DamagedSave& g) { EXPECT_EQ(g.Field(FieldType::Salad, 0).unlockPrice, farm::FieldPrice(1)); }},
    {"LandRecordOfNoStatus",
     [] {
         // The field has to be open with all nine tiles, so that the tile with index 4 exists and
         // its record is read. That record's key is made of crop, field index and tile index.
         SettingsStoreUtility::SaveRecord("KEY_OF_FIELD_Salad_0", FieldData{1, 9, 0});
         SettingsStoreUtility::SaveRecord("Salad_0_4", LandData{-3, static_cast<LandStatus>(99), static_cast<FieldType>(77)});
     },
     PlayAWhile,
     [](DamagedSave& g) {
         const TheLand& tile = *g.Field(FieldType::Salad, 0).LandList()[4];
         // Nothing of the bad record survives: the unknown status becomes Clear, the id comes from
         // the tile's place in the field, and the seed from the field's crop.
         EXPECT_EQ(tile.landStatus, LandStatus::Clear);
         EXPECT_EQ(tile.landData.landId, 4);
         EXPECT_EQ(tile.landData.seedType, FieldType::Salad);
     }},
    {"StallRecordOutOfRange", [] { DamagedSave::RawStall({1, 99, 0, 0, 1000000000, -7}); }, PlayAWhile,
     [](DamagedSave& g) {
         TheStore& stall = g.Stall(1);
         EXPECT_EQ(stall.storeLevel, save_range::kMaxStallLevel);
         EXPECT_EQ(stall.speedLevel, 1);
         // A pile of 1,000,000,000 coins would mean as many entries in the list, so the count must
         // be cut before the pile is built.
         EXPECT_LE(stall.CoinList.size(), static_cast<std::size_t>(save_range::kMaxCoinPile));
         EXPECT_LE(stall.data.coinCount, save_range::kMaxCoinPile);
     }},
    {"StallRecordOfUnknownStatus", [] { DamagedSave::RawStall({5, 1, INT_MIN, 0, 0, 1}); }, PlayAWhile,
     [](DamagedSave& g) {
         TheStore& stall = g.Stall(1);
         // Status 5 is not a known one and counts as not bought. The price must then be above
         // zero, although INT_MIN was saved.
         EXPECT_FALSE(stall.isUnlocked);
         EXPECT_GT(stall.unlockPrice, 0);
     }},
};

// TestWithParam brings the gtest side and DamagedSave the running game, so the test can hand
// itself to the row's functions as a DamagedSave.
class DamagedValues : public ::testing::TestWithParam<DamagedValue>, public DamagedSave {};

TEST_P(DamagedValues, AreBroughtIntoRangeWhereTheGameUsesThem) {
    const DamagedValue& c = GetParam();
    // The write is handed over as a function, not called here, so that Prepare decides when the
    // values go into the store.
    Prepare(c.write);
    c.play(*this);
    c.check(*this);
}

// The row's name becomes the end of the test's name, so names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Save, DamagedValues, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamagedValue>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt
