#pragma once
// The game's persistent state. Every value sits under one settings-store key.
//
// Access styles:
// - direct: the getter reads the store each time (with the default), the
//   setter writes it at once and then raises the change event, if any, with
//   the value it was given;
// - cached (IsMute, IsVibrate, PlayCount, TimeOfPushedHouseAdButton,
//   HighScoreDict): loaded on first read, held in memory, written by Save();
// - IsMuteBGM: read and written in the store on every call.
// Nothing writes defaults up front: an empty store reads as a new game.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/field_type.h"
#include "core/save_ranges.h"
#include "core/settings_store_utility.h"
#include "platform/event.h"

namespace vt {

inline constexpr int kIntMin = std::numeric_limits<int>::min();
inline constexpr int kIntMax = std::numeric_limits<int>::max();

struct FieldData {
    int fieldStatus = 0;      // 0 locked, 1 bought
    int landAmount = 9;       // land tiles in the field
    int currentPrice = -999;  // price still to pay; negative: not priced yet
    bool operator==(const FieldData&) const = default;
};

struct LandData {
    int landId = 0;
    LandStatus landStatus = LandStatus::Clear;
    FieldType seedType = FieldType::Potato;
    bool operator==(const LandData&) const = default;
};

struct StoreData {
    int storeStatus = 0;  // 0 locked, 1 bought
    int storeLevel = 1;
    int currentPrice = -999;
    int coinGet = 0;    // earned by the stall, not yet collected
    int coinCount = 0;  // coin piles shown on the stall
    int speedLevel = 1;
    bool operator==(const StoreData&) const = default;
};

// Stored member order is the declared order; new members go at the end with a
// higher `since` version.
template <>
struct RecordLayout<FieldData> {
    static constexpr std::uint8_t kKindId = 1;
    static constexpr const char* kName = "FieldData";
    static constexpr std::array kMembers = {
        Member<&FieldData::fieldStatus>(), Member<&FieldData::landAmount>(),
        Member<&FieldData::currentPrice>()};
};

template <>
struct RecordLayout<LandData> {
    static constexpr std::uint8_t kKindId = 2;
    static constexpr const char* kName = "LandData";
    static constexpr std::array kMembers = {Member<&LandData::landId>(),
                                            Member<&LandData::landStatus>(),
                                            Member<&LandData::seedType>()};
};

template <>
struct RecordLayout<StoreData> {
    static constexpr std::uint8_t kKindId = 3;
    static constexpr const char* kName = "StoreData";
    static constexpr std::array kMembers = {
        Member<&StoreData::storeStatus>(), Member<&StoreData::storeLevel>(),
        Member<&StoreData::currentPrice>(), Member<&StoreData::coinGet>(),
        Member<&StoreData::coinCount>(), Member<&StoreData::speedLevel>()};
};

// Direct integer values with a change event: property, key, default, event,
// and the range a read or written value is held to.
#define VT_USER_DATA_EVENT_INTS(X)                                                                       \
    X(Coins, "KEY_COIN_AMOUNT", 500, OnUpdateCoin, 0, kIntMax)                                           \
    X(GameLevel, "KEY_GameLevel", 1, OnUpdateGameLevel, 1, save_range::kMaxGameLevel)                    \
    X(PlayerSpeedLv, "KEY_PlayerSpeedLevel", 1, OnUpdatePlayerSpeedLv, 1, save_range::kMaxUpgradeLevel)  \
    X(PlayerStackLv, "KEY_PlayerStackLv", 1, OnUpdatePlayerStackLv, 1, save_range::kMaxUpgradeLevel)     \
    X(StaffSpeedLv, "KEY_StaffSpeedLvl", 1, OnUpdateStaffSpeedLv, 1, save_range::kMaxUpgradeLevel)       \
    X(StaffStackLv, "KEY_StaffStackLv", 1, OnUpdateStaffStackLv, 1, save_range::kMaxUpgradeLevel)        \
    X(StaffAmount, "KEY_StaffAmount", 0, OnStaffUpdate, 0, save_range::kMaxStaff)                        \
    X(StoreOfFarmLevel, "KEY_StoreOfFarmLevel", 1, OnUpdateStoreOfFarmLevel, 1, save_range::kMaxBarnLevel)

// Direct integer values without an event: property, key, default, range.
// Nothing reads the bar's waiting time or the debug switch as a number, so
// they keep whatever is stored.
#define VT_USER_DATA_PLAIN_INTS(X)                                                      \
    X(StoreUnlockedId, "KEY_StoreUnlockedId", 0, 0, save_range::kStallCount)            \
    X(TutorialIndex, "KEY_TutorialIndex", 1, 1, save_range::kMaxTutorialIndex)          \
    X(TutorialBarIndex, "KEY_IsTutorialBar", 1, 1, save_range::kMaxBarTutorialIndex)    \
    X(IsBarTutorial, "KEY_IsBarTutorial", 1, 0, 1)                                      \
    X(WaitingTimeOfButtonBar, "KEY_WaitingTimeOfButtonBar", 1800, kIntMin, kIntMax)     \
    X(HideDebug, "KEY_HIDE_DEBUG", 0, kIntMin, kIntMax)

// The crops in FieldType order.
#define VT_USER_DATA_CROPS(X) \
    X(Potato) X(Tomato) X(Salad) X(Carrot) X(Avocado) X(PurpleOnion) X(Burdock) X(LotusRoot) X(Pumpkin) X(Mushroom)

// The four per-crop produce counts; each key is "KEY_" + crop + suffix.
enum class CropCount {
    ThuHoach,       // harvested and carried by the farmer
    ThuHoachStaff,  // harvested and carried by the staff
    Kho,            // barn stock (raises OnUpdate<Crop>Kho)
    CuaHang,        // store stock (raises OnUpdate<Crop>CuaHang)
};

class UserData {
public:
    UserData() = delete;

#define VT_DECLARE_EVENT_INT(Name, Key, Default, Ev, Min, Max) \
    static int Name();                               \
    static void Set##Name(int value);                \
    static inline Event<int> Ev;
#define VT_DECLARE_PLAIN_INT(Name, Key, Default, Min, Max) \
    static int Name();                           \
    static void Set##Name(int value);
#define VT_DECLARE_CROP(Crop)                               \
    static int Crop##ThuHoach();                            \
    static void Set##Crop##ThuHoach(int value);             \
    static int Crop##ThuHoachStaff();                       \
    static void Set##Crop##ThuHoachStaff(int value);        \
    static int Crop##Kho();                                 \
    static void Set##Crop##Kho(int value);                  \
    static inline Event<int> OnUpdate##Crop##Kho;           \
    static int Crop##CuaHang();                             \
    static void Set##Crop##CuaHang(int value);              \
    static inline Event<int> OnUpdate##Crop##CuaHang;

    VT_USER_DATA_EVENT_INTS(VT_DECLARE_EVENT_INT)
    VT_USER_DATA_PLAIN_INTS(VT_DECLARE_PLAIN_INT)
    VT_USER_DATA_CROPS(VT_DECLARE_CROP)

#undef VT_DECLARE_EVENT_INT
#undef VT_DECLARE_PLAIN_INT
#undef VT_DECLARE_CROP

    // Coins plus `amount` (earnings, bonuses, sales), held at the int limits
    // rather than wrapping; a negative amount takes coins away down to 0.
    static void AddCoins(int amount);

    // Per-crop counts for code that loops over crops. A type outside the enum
    // reads 0 and is not written. Counts are held to 0 .. CountCeiling: what
    // the carrier or the barn can hold (a carrier one harvest frame above its
    // capacity), and a large ceiling for the store stock.
    static int Count(CropCount family, FieldType crop);
    static void SetCount(CropCount family, FieldType crop, int value);
    static int CountCeiling(CropCount family);
    static int ThuHoach(FieldType crop) { return Count(CropCount::ThuHoach, crop); }
    static void SetThuHoach(FieldType crop, int v) { SetCount(CropCount::ThuHoach, crop, v); }
    static int ThuHoachStaff(FieldType crop) { return Count(CropCount::ThuHoachStaff, crop); }
    static void SetThuHoachStaff(FieldType crop, int v) { SetCount(CropCount::ThuHoachStaff, crop, v); }
    static int Kho(FieldType crop) { return Count(CropCount::Kho, crop); }
    static void SetKho(FieldType crop, int v) { SetCount(CropCount::Kho, crop, v); }
    static int CuaHang(FieldType crop) { return Count(CropCount::CuaHang, crop); }
    static void SetCuaHang(FieldType crop, int v) { SetCount(CropCount::CuaHang, crop, v); }
    static Event<int>& OnUpdateKho(FieldType crop);
    static Event<int>& OnUpdateCuaHang(FieldType crop);
    // "KEY_PotatoKho" and the like.
    static const std::string& CountKey(CropCount family, FieldType crop);

    // Produce that came into the game (harvests) and went out of it (bills of
    // customers, the buyer's purchases) since the process started. Not saved:
    // with the four stocks it lets a long session show that no unit appeared
    // or vanished between them.
    struct ProduceFlow {
        long long harvested = 0;
        long long sold = 0;
        long long bought = 0;
    };
    static const ProduceFlow& Flow();
    static void NoteHarvested(int units);
    static void NoteSold(int units);
    static void NoteBought(int units);

    // Settings (cached, written by Save()).
    static bool IsMute();
    static void SetIsMute(bool value);
    static bool IsVibrate();
    static void SetIsVibrate(bool value);
    static int PlayCount();
    static void SetPlayCount(int value);
    static DateTime TimeOfPushedHouseAdButton();
    static void SetTimeOfPushedHouseAdButton(const DateTime& value);
    static const StringIntMap& HighScoreDict();
    static void SetHighScoreDict(StringIntMap value);
    // Music mute: read and written in the store on every call.
    static bool IsMuteBGM();
    static void SetIsMuteBGM(bool value);
    static inline Event<bool> OnChangeMuteSetting;
    static inline Event<bool> OnChangeVibrateSetting;
    static inline Event<bool> OnChangeMuteBGMSetting;

    // Ad pacing time in binary date form; this value means none is stored.
    static constexpr std::int64_t kNoInteruptionTime = std::numeric_limits<std::int64_t>::max();
    static std::int64_t InteruptionTime();
    // Only moves forward; a new value is written and the store saved at once.
    static void SetInteruptionTime(std::int64_t value);

    // Records. A loaded record is the caller's copy; only Save* stores it.
    // LoadField and LoadStore write the default record when none is stored;
    // LoadLand does not.
    static FieldData LoadField(const std::string& fieldType);
    static void SaveField(const std::string& fieldType, const FieldData& dataUpdate);
    static LandData LoadLand(const std::string& landKey, int idx, FieldType seed);
    static void SaveLand(const std::string& landKey, const LandData& dataUpdate);
    static StoreData LoadStore(int storeIdx);
    static void SaveStore(int storeIdx, const StoreData& dataUpdate);

    // "Tomato_0" for tomato field 0, and "Tomato_0_4" for its tile 4.
    static std::string FieldKey(FieldType crop, int fieldIndex);
    static std::string LandKey(const std::string& fieldKey, int tileIndex);
    // "KEY_Fruit_3_Unlocked": set to 1 by the field once its crop's first
    // field is bought; read and written through the store directly.
    static std::string FruitUnlockedKey(FieldType crop);

    static inline Event<int> OnUnlockedNewField;
    // Raises OnUnlockedNewField; stores nothing.
    static void UnlockNewField(int fruitIdx);

    // Date-times of other features. A missing or unreadable entry starts at
    // the current local time, which is written back.
    static DateTime LoadTimeOfKey(const std::string& keyName);
    static void SaveTimeOfKey(const std::string& keyName, const DateTime& value);

    // Writes the cached values (loading any not read yet) and saves the store.
    // Called when the application pauses or quits. False when the store file
    // could not be written.
    static bool Save();

    // Forgets the cached values so the next read comes from the store again.
    // Tests use it between cases, and a scene reload after a delete-all uses it
    // so the settings read as a new game instead of the values held before.
    static void ResetCache();

    // Every value as its getter returns it, under its settings key, for
    // inspection tools. Reading it loads cached values but writes nothing; the
    // date-time keys of other features appear only when they hold a date.
    using SnapshotValue = std::variant<std::int64_t, int, bool, std::string>;
    static std::vector<std::pair<std::string, SnapshotValue>> Snapshot();
};

}  // namespace vt
