/*
 * Keeps the game's state in the settings store and holds what it reads and writes to usable
 * ranges. Integers and per-crop counts go straight to the store, and where an event exists it is
 * raised after the write. A few settings live in a shared cache that reaches the store only
 * through Save(), so ResetCache() before Save() drops their changes. Records are repaired on the
 * copy handed to the caller, while the stored text stays as it was.
 */
#include "core/user_data.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "platform/log.h"
#include "platform/settings_store.h"

namespace vt {
namespace {

// Asked for at each use instead of being kept, so the code here follows whichever store is
// current.
SettingsStore& Store() { return SettingsStore::Current(); }

// These spellings are the save format: changing one makes existing saves read as the default for
// that value.
constexpr const char* kIsMuteKey = "IS_MUTE_KEY";
constexpr const char* kIsVibrateKey = "IS_VIBRATE_KEY";
constexpr const char* kIsMuteBgmKey = "IS_MUTE_BGM_KEY";
constexpr const char* kPlayCountKey = "PLAY_COUNT_KEY";
constexpr const char* kHouseAdTimeKey = "TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY";
constexpr const char* kHighScoreKey = "HIGH_SCORE_KEY";
constexpr const char* kInteruptionTimeKey = "INTERUPTION_TIME";
// Date-time keys that other features own; listed only for Snapshot().
constexpr const char* kForeignTimeKeys[] = {"KEY_BONUS_GAME", "KEY_SO_PEC_SI_AL_OP_PHO",
                                            "Key_next_date_reward"};

// A fixed date in the past, used when no push of the button has been stored.
DateTime DefaultHouseAdTime() { return DateTime::FromCivil(2000, 1, 1, 16, 32, 0, DateTimeKind::Local); }

// The cached settings; empty until first read.
struct Cache {
    // The optional tells "not read yet" apart from a real false, which a plain bool could not do.
    std::optional<bool> isMute;
    std::optional<bool> isVibrate;
    std::optional<int> playCount;
    std::optional<DateTime> houseAdTime;
    std::optional<StringIntMap> highScores;
    // Keys whose stored value was out of range, each reported once.
    std::set<std::string> reportedOutOfRange;
};
// Built on first call, so it is ready even when another file's static initialiser reads a setting.
Cache& Cached() {
    static Cache cache;
    return cache;
}

// A stored value outside its range is read as the nearest value in range; the
// first such read of a key says so in the log.
int ReadInRange(const std::string& key, int stored, int lo, int hi) {
    // With a range of 1 to 5, a stored 9 reads as 5 and a stored -2 as 1. The insert below
    // succeeds only for a key not yet in the set, which limits the warning to once per key until
    // ResetCache() empties the set.
    const int value = std::clamp(stored, lo, hi);
    if (value != stored && Cached().reportedOutOfRange.insert(key).second)
        Log::Warn("Saved " + key + " of " + std::to_string(stored) + " is out of range; read as " +
                  std::to_string(value));
    return value;
}

// Compares the record as stored with its repaired copy and logs when they differ. Unlike
// ReadInRange it keeps no list of reported keys, so a damaged record warns at each load until it
// is saved again.
template <typename Record>
Record Reported(const std::string& key, const Record& stored, const Record& used) {
    if (!(used == stored)) Log::Warn("Saved record " + key + " had members out of range; read within range");
    return used;
}

// The order must match CropCount, because a family's number is the index into this array and into
// the key table.
constexpr std::array<const char*, 4> kCountSuffixes = {"ThuHoach", "ThuHoachStaff", "Kho", "CuaHang"};
constexpr std::size_t kCountFamilies = kCountSuffixes.size();

// Builds the keys once, one row per family and one column per crop. CountKey hands out references
// into this table, so it has to live as long as the program. Row 2 with the crop name "Potato"
// gives "KEY_PotatoKho".
const std::array<std::array<std::string, kFieldTypeCount>, kCountFamilies>& CountKeys() {
    static const auto keys = [] {
        std::array<std::array<std::string, kFieldTypeCount>, kCountFamilies> k;
        for (std::size_t f = 0; f < kCountFamilies; ++f) {
            for (int c = 0; c < kFieldTypeCount; ++c) {
                k[f][c] = "KEY_" + std::string(kFieldTypeNames[c]) + kCountSuffixes[f];
            }
        }
        return k;
    }();
    return keys;
}

#define VT_KHO_EVENT(Crop) &UserData::OnUpdate##Crop##Kho,
#define VT_CUAHANG_EVENT(Crop) &UserData::OnUpdate##Crop##CuaHang,
// Both tables are indexed by the crop's number, so the crop list must stay in FieldType order; a
// swapped pair would raise one crop's event for another crop's stock.
const std::array<Event<int>*, kFieldTypeCount> kKhoEvents = {VT_USER_DATA_CROPS(VT_KHO_EVENT)};
const std::array<Event<int>*, kFieldTypeCount> kCuaHangEvents = {VT_USER_DATA_CROPS(VT_CUAHANG_EVENT)};
#undef VT_KHO_EVENT
#undef VT_CUAHANG_EVENT

// Null means there is nothing to raise: the two carried families have no event, and a crop outside
// the enum has none either.
Event<int>* CountEvent(CropCount family, FieldType crop) {
    if (!IsValidFieldType(crop)) return nullptr;
    switch (family) {
        case CropCount::Kho: return kKhoEvents[static_cast<int>(crop)];
        case CropCount::CuaHang: return kCuaHangEvents[static_cast<int>(crop)];
        default: return nullptr;
    }
}

// Handed out for a crop outside the enum so callers still get a usable event.
Event<int>& UnusedEvent() {
    static Event<int> unused;
    return unused;
}

// The unsigned cast turns a negative number into a huge one, so a single comparison rejects values
// below and above the enum.
bool IsValidFamily(CropCount family) {
    const auto f = static_cast<std::size_t>(family);
    return f < kCountFamilies;
}

// Binary text, most significant digit first, no leading zeros; a negative
// value shows all 64 bits of its two's complement.
std::string ToBase2(std::int64_t value) {
    // Shifting an unsigned value brings in zeros from the left, so the loop ends for negative
    // input too. For 6 the digits 0, 1 and 1 are each put in front, giving "110".
    auto bits = static_cast<std::uint64_t>(value);
    if (bits == 0) return "0";
    std::string text;
    while (bits != 0) {
        text.insert(text.begin(), static_cast<char>('0' + (bits & 1)));
        bits >>= 1;
    }
    return text;
}

// Reverses ToBase2: "110" builds up as 1, 3, 6. Empty text, more than 64 digits or any other
// character gives no value, since a 65th digit would push the first one out. A full 64 digits
// starting with 1 comes back negative.
std::optional<std::int64_t> FromBase2(const std::string& text) {
    if (text.empty() || text.size() > 64) return std::nullopt;
    std::uint64_t bits = 0;
    for (const char c : text) {
        if (c != '0' && c != '1') return std::nullopt;
        bits = (bits << 1) | static_cast<std::uint64_t>(c - '0');
    }
    return static_cast<std::int64_t>(bits);
}

// Damaged record members read as values the game can use; the stored text is
// left as it is until the record is saved again. A remaining price above the
// full one is capped by the field or stall, which knows its price.
FieldData InRange(FieldData d) {
    // An unknown status discards the whole record, so the field reads as locked with default tiles
    // and price.
    if (d.fieldStatus != 0 && d.fieldStatus != 1) return FieldData{};
    // Either kind of bad amount becomes the full field, not the nearest bound: -2 reads as
    // kLandsPerField, while 0 is in range and stays.
    if (d.landAmount < 0 || d.landAmount > save_range::kLandsPerField) d.landAmount = save_range::kLandsPerField;
    return d;
}

// A member out of range reads as the tile's own default: cleared, its index,
// its field's crop.
LandData InRange(LandData d, int idx, FieldType seed) {
    // Compared as integers because a stored number can lie outside the named enum values.
    const int status = static_cast<int>(d.landStatus);
    if (status < static_cast<int>(LandStatus::Clear) || status > static_cast<int>(LandStatus::GrowUp))
        d.landStatus = LandStatus::Clear;
    if (d.landId < 0 || d.landId >= save_range::kLandsPerField) d.landId = idx;
    if (!IsValidFieldType(d.seedType)) d.seedType = seed;
    return d;
}

StoreData InRange(StoreData d) {
    // Any status but 1 reads as locked, yet the other members survive, unlike in a field record.
    // Levels below 1 become 1, and coinGet has no upper bound.
    if (d.storeStatus != 1) d.storeStatus = 0;
    d.storeLevel = std::clamp(d.storeLevel, 1, save_range::kMaxStallLevel);
    d.speedLevel = std::clamp(d.speedLevel, 1, save_range::kMaxStallLevel);
    d.coinGet = std::max(d.coinGet, 0);
    d.coinCount = std::clamp(d.coinCount, 0, save_range::kMaxCoinPile);
    return d;
}

std::string FieldRecordKey(const std::string& fieldType) { return "KEY_OF_FIELD_" + fieldType; }
std::string StoreRecordKey(int storeIdx) { return "KEY_OF_STORE_" + std::to_string(storeIdx); }

// Joins the entries as "a=1,b=2"; an empty map gives empty text. The comma test works because each
// entry adds at least its '=' sign, so text is empty only before the first one.
std::string MapText(const StringIntMap& map) {
    std::string text;
    for (const auto& [name, value] : map) {
        if (!text.empty()) text += ',';
        text += name + '=' + std::to_string(value);
    }
    return text;
}

}  // namespace

// ---- Direct integers --------------------------------------------------------

// Keys are built once: these getters run every frame. A stored value outside
// its range is read as the nearest value in range and left as it is stored.
#define VT_DEFINE_EVENT_INT(Name, Key, Default, Ev, Min, Max)   \
    int UserData::Name() {                                       \
        static const std::string kKey(Key);                      \
        return ReadInRange(kKey, Store().GetInt(kKey, Default), Min, Max); \
    }                                                            \
    void UserData::Set##Name(int value) {                        \
        value = std::clamp(value, Min, Max);                     \
        Store().SetInt(Key, value);                              \
        Ev.Invoke(value);                                        \
    }
// Same reading and clamping as the event version, but the setter tells nobody about the change.
#define VT_DEFINE_PLAIN_INT(Name, Key, Default, Min, Max)       \
    int UserData::Name() {                                       \
        static const std::string kKey(Key);                      \
        return ReadInRange(kKey, Store().GetInt(kKey, Default), Min, Max); \
    }                                                            \
    void UserData::Set##Name(int value) { Store().SetInt(Key, std::clamp(value, Min, Max)); }

// Each list entry becomes a getter and a setter. SetGameLevel(0), for instance, stores 1 and
// raises OnUpdateGameLevel with 1, the clamped value. The event is raised even when the value has
// not changed.
VT_USER_DATA_EVENT_INTS(VT_DEFINE_EVENT_INT)
VT_USER_DATA_PLAIN_INTS(VT_DEFINE_PLAIN_INT)

#undef VT_DEFINE_EVENT_INT
#undef VT_DEFINE_PLAIN_INT

void UserData::AddCoins(int amount) { SetCoins(SaturatingAdd(Coins(), amount)); }

// ---- Per-crop counts ----------------------------------------------------------

#define VT_DEFINE_CROP_COUNT(Crop, Family)                                                  \
    int UserData::Crop##Family() { return Count(CropCount::Family, FieldType::Crop); }       \
    void UserData::Set##Crop##Family(int value) {                                            \
        SetCount(CropCount::Family, FieldType::Crop, value);                                 \
    }
// Gives a crop its four getter and setter pairs. They only forward to Count and SetCount, so the
// limits and events are handled in one place.
#define VT_DEFINE_CROP(Crop)                    \
    VT_DEFINE_CROP_COUNT(Crop, ThuHoach)        \
    VT_DEFINE_CROP_COUNT(Crop, ThuHoachStaff)   \
    VT_DEFINE_CROP_COUNT(Crop, Kho)             \
    VT_DEFINE_CROP_COUNT(Crop, CuaHang)

VT_USER_DATA_CROPS(VT_DEFINE_CROP)

#undef VT_DEFINE_CROP
#undef VT_DEFINE_CROP_COUNT

const std::string& UserData::CountKey(CropCount family, FieldType crop) {
    // The function returns a reference, so the "no such key" answer needs static storage too.
    // Count and SetCount recognise it by being empty.
    static const std::string none;
    if (!IsValidFamily(family) || !IsValidFieldType(crop)) return none;
    return CountKeys()[static_cast<std::size_t>(family)][static_cast<int>(crop)];
}

// The carried and barn ceilings depend on the current upgrade levels, so each call reads a level
// from the store. A number outside the enum gets 0.
int UserData::CountCeiling(CropCount family) {
    switch (family) {
        case CropCount::ThuHoach: return CarryCapacity(PlayerStackLv()) + save_range::kMostHarvestInOneFrame;
        case CropCount::ThuHoachStaff: return CarryCapacity(StaffStackLv()) + save_range::kMostHarvestInOneFrame;
        case CropCount::Kho: return BarnCapacity(StoreOfFarmLevel());
        case CropCount::CuaHang: return save_range::kMaxStoreStock;
    }
    return 0;
}

namespace {
// The ceiling at the lowest levels; ceilings only grow with the level, so a
// count from 0 up to this stands whatever the levels are, and the levels need
// not be read. Counts are read and written many times a frame.
constexpr int LowestCountCeiling(CropCount family) {
    switch (family) {
        case CropCount::ThuHoach:
        case CropCount::ThuHoachStaff: return CarryCapacity(1) + save_range::kMostHarvestInOneFrame;
        case CropCount::Kho: return BarnCapacity(1);
        case CropCount::CuaHang: return save_range::kMaxStoreStock;
    }
    return 0;
}

// A false answer does not mean the value is wrong, only that the real ceiling must be worked out
// from the levels.
bool InLowestRange(CropCount family, int value) { return value >= 0 && value <= LowestCountCeiling(family); }
}  // namespace

int UserData::Count(CropCount family, FieldType crop) {
    const std::string& key = CountKey(family, crop);
    if (key.empty()) return 0;
    const int stored = Store().GetInt(key, 0);
    // This shortcut gives the same result as the full check below and saves the level read. Only a
    // negative count or one above the lowest ceiling goes on.
    if (InLowestRange(family, stored)) return stored;
    return ReadInRange(key, stored, 0, CountCeiling(family));
}

void UserData::SetCount(CropCount family, FieldType crop, int value) {
    const std::string& key = CountKey(family, crop);
    if (key.empty()) {
        Log::Warn("Produce count of unknown crop " + std::to_string(static_cast<int>(crop)) +
                  " was not stored");
        return;
    }
    // Anything above the ceiling is cut off here and not returned to the caller, so code moving
    // produce must check the room beforehand or those units are lost.
    if (!InLowestRange(family, value)) value = std::clamp(value, 0, CountCeiling(family));
    Store().SetInt(key, value);
    // Raised after the write, so a listener that calls Count already gets the new number, and the
    // number it is passed is the clamped one.
    if (Event<int>* event = CountEvent(family, crop)) event->Invoke(value);
}

Event<int>& UserData::OnUpdateKho(FieldType crop) {
    Event<int>* event = CountEvent(CropCount::Kho, crop);
    // A listener added for an unknown crop lands on one shared event that SetCount does not raise.
    return event != nullptr ? *event : UnusedEvent();
}

Event<int>& UserData::OnUpdateCuaHang(FieldType crop) {
    Event<int>* event = CountEvent(CropCount::CuaHang, crop);
    return event != nullptr ? *event : UnusedEvent();
}

// ---- Produce flow ---------------------------------------------------------------

namespace {
// The single set of totals. Only the Note functions change it; Flow() returns a const reference to
// it, so a caller who wants a difference over time must copy the numbers first.
UserData::ProduceFlow& MutableFlow() {
    static UserData::ProduceFlow flow;
    return flow;
}
}  // namespace

const UserData::ProduceFlow& UserData::Flow() { return MutableFlow(); }
// Negative units count as 0, so the totals never go down: NoteHarvested(-3) leaves harvested as it
// was.
void UserData::NoteHarvested(int units) { MutableFlow().harvested += std::max(0, units); }
void UserData::NoteSold(int units) { MutableFlow().sold += std::max(0, units); }
void UserData::NoteBought(int units) { MutableFlow().bought += std::max(0, units); }

// ---- Settings -------------------------------------------------------------------

bool UserData::IsMute() {
    auto& c = Cached().isMute;
    // The store is read only while the cache is empty; with nothing stored, the sound is on.
    if (!c) c = SettingsStoreUtility::Load(kIsMuteKey, false);
    return *c;
}

void UserData::SetIsMute(bool value) {
    // Changes the cache before raising the event, so listeners see the new value through IsMute().
    // The store keeps the old one until Save().
    Cached().isMute = value;
    OnChangeMuteSetting.Invoke(value);
}

bool UserData::IsVibrate() {
    auto& c = Cached().isVibrate;
    // Vibration is on by default, the opposite of the mute flags' false.
    if (!c) c = SettingsStoreUtility::Load(kIsVibrateKey, true);
    return *c;
}

void UserData::SetIsVibrate(bool value) {
    Cached().isVibrate = value;
    OnChangeVibrateSetting.Invoke(value);
}

int UserData::PlayCount() {
    auto& c = Cached().playCount;
    if (!c) c = SettingsStoreUtility::Load(kPlayCountKey, 0);
    return *c;
}

void UserData::SetPlayCount(int value) { Cached().playCount = value; }

DateTime UserData::TimeOfPushedHouseAdButton() {
    auto& c = Cached().houseAdTime;
    if (!c) c = SettingsStoreUtility::Load(kHouseAdTimeKey, DefaultHouseAdTime());
    return *c;
}

void UserData::SetTimeOfPushedHouseAdButton(const DateTime& value) { Cached().houseAdTime = value; }

// The reference points into the cache: SetHighScoreDict changes what it shows and ResetCache()
// leaves it dangling, so callers should copy what they want to keep.
const StringIntMap& UserData::HighScoreDict() {
    auto& c = Cached().highScores;
    if (!c) c = SettingsStoreUtility::LoadDict(kHighScoreKey);
    return *c;
}

void UserData::SetHighScoreDict(StringIntMap value) { Cached().highScores = std::move(value); }

bool UserData::IsMuteBGM() { return SettingsStoreUtility::Load(kIsMuteBgmKey, false); }

void UserData::SetIsMuteBGM(bool value) {
    // Goes to the store at once, before the event. This setting has no cache entry, so Save() does
    // not list it and ResetCache() does not affect it.
    SettingsStoreUtility::Save(kIsMuteBgmKey, value);
    OnChangeMuteBGMSetting.Invoke(value);
}

// ---- Ad pacing time ---------------------------------------------------------------

std::int64_t UserData::InteruptionTime() {
    auto& store = Store();
    // An entry of another kind counts as none stored, and so does text that is not valid binary
    // digits.
    if (store.KindOf(kInteruptionTimeKey) != SettingsStore::Kind::Text) return kNoInteruptionTime;
    return FromBase2(store.GetString(kInteruptionTimeKey, "")).value_or(kNoInteruptionTime);
}

void UserData::SetInteruptionTime(std::int64_t value) {
    // Checked before anything is written, so a number that is no date cannot replace a good stored
    // time.
    const auto next = DateTime::FromBinary(value);
    if (!next) {
        Log::Warn("Ad pacing time " + std::to_string(value) + " is not a date; kept the stored one");
        return;
    }
    const std::int64_t current = InteruptionTime();
    if (current != kNoInteruptionTime) {
        // A stored text that is not a date cannot hold the time back.
        const auto stored = DateTime::FromBinary(current);
        // An earlier time is dropped without a log line; an equal or later one is written. With
        // 500 ticks stored, 400 is ignored while 500 and 600 go through.
        if (stored && next->Ticks() < stored->Ticks()) return;
    }
    Store().SetString(kInteruptionTimeKey, ToBase2(value));
    Store().Save();
}

// ---- Records ----------------------------------------------------------------------

FieldData UserData::LoadField(const std::string& fieldType) {
    const std::string key = FieldRecordKey(fieldType);
    // A found record is repaired only in the returned copy. The default record is written only
    // when LoadRecord gives nothing, so a damaged one is not overwritten here.
    if (auto stored = SettingsStoreUtility::LoadRecord<FieldData>(key)) return Reported(key, *stored, InRange(*stored));
    const FieldData created;
    SettingsStoreUtility::SaveRecord(key, created);
    return created;
}

void UserData::SaveField(const std::string& fieldType, const FieldData& dataUpdate) {
    SettingsStoreUtility::SaveRecord(FieldRecordKey(fieldType), dataUpdate);
}

LandData UserData::LoadLand(const std::string& landKey, int idx, FieldType seed) {
    if (auto stored = SettingsStoreUtility::LoadRecord<LandData>(landKey))
        return Reported(landKey, *stored, InRange(*stored, idx, seed));
    // The index and crop come from the caller because the record's own defaults would make each
    // new tile number 0 with Potato.
    LandData created;
    created.landId = idx;
    created.landStatus = LandStatus::Clear;
    created.seedType = seed;
    return created;
}

void UserData::SaveLand(const std::string& landKey, const LandData& dataUpdate) {
    SettingsStoreUtility::SaveRecord(landKey, dataUpdate);
}

StoreData UserData::LoadStore(int storeIdx) {
    const std::string key = StoreRecordKey(storeIdx);
    // Works like LoadField: a repaired copy when a record is found, otherwise a default stall that
    // is locked, at level 1, and stored at once.
    if (auto stored = SettingsStoreUtility::LoadRecord<StoreData>(key)) return Reported(key, *stored, InRange(*stored));
    const StoreData created;
    SettingsStoreUtility::SaveRecord(key, created);
    return created;
}

void UserData::SaveStore(int storeIdx, const StoreData& dataUpdate) {
    SettingsStoreUtility::SaveRecord(StoreRecordKey(storeIdx), dataUpdate);
}

std::string UserData::FieldKey(FieldType crop, int fieldIndex) {
    return std::string(FieldTypeName(crop)) + "_" + std::to_string(fieldIndex);
}

std::string UserData::LandKey(const std::string& fieldKey, int tileIndex) {
    return fieldKey + "_" + std::to_string(tileIndex);
}

std::string UserData::FruitUnlockedKey(FieldType crop) {
    // Uses the crop's number, not its name, so reordering FieldType would hand saved unlock flags
    // to other crops.
    return "KEY_Fruit_" + std::to_string(static_cast<int>(crop)) + "_Unlocked";
}

void UserData::UnlockNewField(int fruitIdx) { OnUnlockedNewField.Invoke(fruitIdx); }

// ---- Date-time keys ----------------------------------------------------------------

DateTime UserData::LoadTimeOfKey(const std::string& keyName) {
    const std::string text = Store().GetString(keyName, "");
    if (!text.empty()) {
        // Text that cannot be read as a date falls through to the same path as a missing entry.
        if (auto stored = SettingsStoreUtility::DateTimeFromText(text)) return *stored;
    }
    const DateTime now = DateTime::Now();
    // Written back so that the next call returns this same moment; otherwise a wait measured from
    // it would start again at every read.
    SaveTimeOfKey(keyName, now);
    return now;
}

void UserData::SaveTimeOfKey(const std::string& keyName, const DateTime& value) {
    SettingsStoreUtility::Save(keyName, value);
}

// ---- Lifecycle ------------------------------------------------------------------------

bool UserData::Save() {
    // Goes through the getters, not the cache, so a value not read yet is loaded first and written
    // back unchanged. A stored "vibrate off" that nobody has read therefore stays off.
    SettingsStoreUtility::Save(kPlayCountKey, PlayCount());
    SettingsStoreUtility::Save(kIsMuteKey, IsMute());
    SettingsStoreUtility::Save(kIsVibrateKey, IsVibrate());
    SettingsStoreUtility::Save(kHouseAdTimeKey, TimeOfPushedHouseAdButton());
    SettingsStoreUtility::SaveDict(kHighScoreKey, HighScoreDict());
    // This one call also covers the direct integers, counts and records, which are already in the
    // store by now.
    return Store().Save();
}

// Cached changes not yet saved are lost. The list of reported keys goes too, so out-of-range
// values are logged once more.
void UserData::ResetCache() { Cached() = Cache{}; }

std::vector<std::pair<std::string, UserData::SnapshotValue>> UserData::Snapshot() {
    std::vector<std::pair<std::string, SnapshotValue>> out;
// Reuses the lists that define the properties, so a property added there shows up here without
// further work.
#define VT_SNAPSHOT_EVENT_INT(Name, Key, Default, Ev, Min, Max) out.emplace_back(Key, Name());
#define VT_SNAPSHOT_PLAIN_INT(Name, Key, Default, Min, Max) out.emplace_back(Key, Name());
    VT_USER_DATA_EVENT_INTS(VT_SNAPSHOT_EVENT_INT)
    VT_USER_DATA_PLAIN_INTS(VT_SNAPSHOT_PLAIN_INT)
#undef VT_SNAPSHOT_EVENT_INT
#undef VT_SNAPSHOT_PLAIN_INT
    for (const FieldType crop : kAllFieldTypes) {
        // Read straight from the store because the unlock flags have no getter; a missing flag
        // shows as 0.
        out.emplace_back(FruitUnlockedKey(crop), Store().GetInt(FruitUnlockedKey(crop), 0));
    }
    for (std::size_t f = 0; f < kCountFamilies; ++f) {
        for (const FieldType crop : kAllFieldTypes) {
            // The loop number is turned back into a family, which holds only while kCountSuffixes
            // and CropCount share one order.
            const auto family = static_cast<CropCount>(f);
            out.emplace_back(CountKey(family, crop), Count(family, crop));
        }
    }
    out.emplace_back(kIsMuteKey, IsMute());
    out.emplace_back(kIsVibrateKey, IsVibrate());
    out.emplace_back(kIsMuteBgmKey, IsMuteBGM());
    out.emplace_back(kPlayCountKey, PlayCount());
    // Dates go out in binary form because SnapshotValue has no date type.
    out.emplace_back(kHouseAdTimeKey, TimeOfPushedHouseAdButton().ToBinary());
    out.emplace_back(kHighScoreKey, MapText(HighScoreDict()));
    out.emplace_back(kInteruptionTimeKey, InteruptionTime());
    for (const char* key : kForeignTimeKeys) {
        // Parsed directly instead of through LoadTimeOfKey, which would write the current time for
        // a missing entry and so change the state being inspected.
        const auto stored = SettingsStoreUtility::DateTimeFromText(Store().GetString(key, ""));
        if (stored) out.emplace_back(key, stored->ToBinary());
    }
    return out;
}

}  // namespace vt
