/*
 * Checks UserData, the static layer of typed getters, setters and events over the settings store.
 * A recording store shows which keys are written and in which order, which separates values
 * written at once from those cached until UserData::Save. Tables pair each key with its accessors,
 * default and event, so one loop covers them all. Cached values and events are static and outlive
 * a test, so each test installs its store and then resets the cache. The last test repeats the
 * main paths on disk with SQLite.
 */
#include "core/user_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace vt {
namespace {

// A memory store that records the keys written and counts saves.
class RecordingStore final : public SettingsStore {
public:
    // Reads pass through unrecorded, so an empty `writes` shows that a getter left the store
    // alone.
    int GetInt(const std::string& k, int d) const override { return inner_->GetInt(k, d); }
    void SetInt(const std::string& k, int v) override {
        writes.push_back(k);
        inner_->SetInt(k, v);
    }
    float GetFloat(const std::string& k, float d) const override { return inner_->GetFloat(k, d); }
    void SetFloat(const std::string& k, float v) override {
        writes.push_back(k);
        inner_->SetFloat(k, v);
    }
    std::string GetString(const std::string& k, const std::string& d) const override {
        return inner_->GetString(k, d);
    }
    void SetString(const std::string& k, const std::string& v) override {
        writes.push_back(k);
        inner_->SetString(k, v);
    }
    bool HasKey(const std::string& k) const override { return inner_->HasKey(k); }
    // Deletes are passed on without an entry, so `writes` tells nothing about removed keys.
    void DeleteKey(const std::string& k) override { inner_->DeleteKey(k); }
    void DeleteAll() override { inner_->DeleteAll(); }
    bool Save() override {
        // The marker puts the flush in the same sequence as the keys, so a test can check that it
        // comes last.
        writes.push_back("<save>");
        ++saves;
        return inner_->Save();
    }
    std::optional<Kind> KindOf(const std::string& k) const override { return inner_->KindOf(k); }

    std::vector<std::string> writes;
    int saves = 0;

private:
    std::unique_ptr<SettingsStore> inner_ = MakeMemorySettingsStore();
};

// Gives each test an empty store and an empty cache. UserData's events are static and the handlers
// capture locals of the test body, so they are tied to listener_ and vanish with the fixture
// instead of running in a later test.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::SetCurrent(&store_);
        // The cache is static: without the reset, a setting read by an earlier test would hide
        // what this store holds.
        UserData::ResetCache();
    }
    void TearDown() override {
        SettingsStore::SetCurrent(nullptr);
        // Leaves no cached value behind for tests that use other fixtures.
        UserData::ResetCache();
    }
    RecordingStore store_;
    Trackable listener_;  // handlers added for a test go with it
};

// One row per integer property. The table loops use the row's key to look into the store directly,
// beside the accessors.
struct IntProperty {
    const char* key;
    int (*get)();
    void (*set)(int);
    int defaultValue;
    int sample;  // a value in range other than the default
    // Null where the property has no event, so it must be checked before use.
    Event<int>* event;
};

// The keys are spelled out instead of taken from UserData: a changed spelling would leave saved
// values unread, and it fails here. KEY_IsTutorialBar and KEY_IsBarTutorial are two separate
// properties with different accessors.
const IntProperty kIntProperties[] = {
    {"KEY_COIN_AMOUNT", &UserData::Coins, &UserData::SetCoins, 500, 120, &UserData::OnUpdateCoin},
    {"KEY_GameLevel", &UserData::GameLevel, &UserData::SetGameLevel, 1, 12, &UserData::OnUpdateGameLevel},
    {"KEY_PlayerSpeedLevel", &UserData::PlayerSpeedLv, &UserData::SetPlayerSpeedLv, 1, 11,
     &UserData::OnUpdatePlayerSpeedLv},
    {"KEY_PlayerStackLv", &UserData::PlayerStackLv, &UserData::SetPlayerStackLv, 1, 11,
     &UserData::OnUpdatePlayerStackLv},
    {"KEY_StaffSpeedLvl", &UserData::StaffSpeedLv, &UserData::SetStaffSpeedLv, 1, 11,
     &UserData::OnUpdateStaffSpeedLv},
    {"KEY_StaffStackLv", &UserData::StaffStackLv, &UserData::SetStaffStackLv, 1, 11,
     &UserData::OnUpdateStaffStackLv},
    {"KEY_StaffAmount", &UserData::StaffAmount, &UserData::SetStaffAmount, 0, 12, &UserData::OnStaffUpdate},
    {"KEY_StoreOfFarmLevel", &UserData::StoreOfFarmLevel, &UserData::SetStoreOfFarmLevel, 1, 20,
     &UserData::OnUpdateStoreOfFarmLevel},
    {"KEY_StoreUnlockedId", &UserData::StoreUnlockedId, &UserData::SetStoreUnlockedId, 0, 12, nullptr},
    {"KEY_TutorialIndex", &UserData::TutorialIndex, &UserData::SetTutorialIndex, 1, 13, nullptr},
    {"KEY_IsTutorialBar", &UserData::TutorialBarIndex, &UserData::SetTutorialBarIndex, 1, 3, nullptr},
    {"KEY_IsBarTutorial", &UserData::IsBarTutorial, &UserData::SetIsBarTutorial, 1, 0, nullptr},
    {"KEY_WaitingTimeOfButtonBar", &UserData::WaitingTimeOfButtonBar, &UserData::SetWaitingTimeOfButtonBar,
     1800, 120, nullptr},
    {"KEY_HIDE_DEBUG", &UserData::HideDebug, &UserData::SetHideDebug, 0, 120, nullptr},
};

// The named per-crop properties, next to the crop they belong to.
struct CropProperties {
    // Identifies the crop for the generic accessors, which take it as an argument. The pointers
    // beside it name the same values crop by crop, so a test can write through one route and read
    // through the other.
    FieldType crop;
    int (*thuHoach)();
    int (*thuHoachStaff)();
    int (*kho)();
    void (*setKho)(int);
    int (*cuaHang)();
    void (*setCuaHang)(int);
    Event<int>* khoEvent;
    Event<int>* cuaHangEvent;
};

// Builds a row by pasting the crop's name into the accessor names. Tomato, for example, gives
// FieldType::Tomato, UserData::TomatoKho, UserData::SetTomatoKho and UserData::OnUpdateTomatoKho.
// A crop that lacks one of them does not compile.
#define VT_CROP_ROW(Crop)                                                                       \
    CropProperties{FieldType::Crop,         &UserData::Crop##ThuHoach, &UserData::Crop##ThuHoachStaff, \
                   &UserData::Crop##Kho,    &UserData::Set##Crop##Kho, &UserData::Crop##CuaHang,       \
                   &UserData::Set##Crop##CuaHang, &UserData::OnUpdate##Crop##Kho,                     \
                   &UserData::OnUpdate##Crop##CuaHang},
// The rows come from the crop list macro, so a crop added there is covered here without an edit,
// though the expected total of 40 keys below then has to grow.
const CropProperties kCrops[] = {VT_USER_DATA_CROPS(VT_CROP_ROW)};
#undef VT_CROP_ROW

TEST_F(UserDataTest, NewGameReadsDefaultsAndWritesNothing) {
    for (const auto& p : kIntProperties) EXPECT_EQ(p.get(), p.defaultValue) << p.key;
    for (const auto& c : kCrops) {
        EXPECT_EQ(c.thuHoach() + c.thuHoachStaff() + c.kho() + c.cuaHang(), 0);
    }
    EXPECT_FALSE(UserData::IsMute());
    EXPECT_TRUE(UserData::IsVibrate());
    EXPECT_FALSE(UserData::IsMuteBGM());
    EXPECT_EQ(UserData::PlayCount(), 0);
    EXPECT_TRUE(UserData::HighScoreDict().empty());
    EXPECT_EQ(UserData::TimeOfPushedHouseAdButton(),
              DateTime::FromCivil(2000, 1, 1, 16, 32, 0, DateTimeKind::Local));
    // This is the largest 64-bit integer, the reading when no time has been stored.
    EXPECT_EQ(UserData::InteruptionTime(), 9223372036854775807);
    // Reading all these defaults must not create keys.
    EXPECT_TRUE(store_.writes.empty());
}

TEST_F(UserDataTest, DirectSetterWritesFirstThenRaisesOnceWithTheValue) {
    for (const auto& p : kIntProperties) {
        SCOPED_TRACE(p.key);
        // The handler below captures this pass's vectors by reference. Tying it to a Trackable of
        // the same pass removes it before the next property is set.
        const Trackable scope;
        std::vector<int> raised;
        std::vector<int> storedWhenRaised;
        if (p.event) {
            p.event->AddFunction(
                [&](int v) {
                    raised.push_back(v);
                    // Reads the store from inside the event. Had the setter raised first and
                    // written afterwards, this would record -1 instead of the sample.
                    storedWhenRaised.push_back(store_.GetInt(p.key, -1));
                },
                &scope);
        }
        p.set(p.sample);
        EXPECT_EQ(store_.GetInt(p.key, -1), p.sample);
        EXPECT_EQ(p.get(), p.sample);
        if (p.event) {
            // Comparing whole vectors also checks that the event was raised exactly once.
            EXPECT_EQ(raised, std::vector<int>{p.sample});
            EXPECT_EQ(storedWhenRaised, std::vector<int>{p.sample});
        }
    }
}

TEST_F(UserDataTest, PerCropCountsUseTheirOwnKeysAndEvents) {
    const std::pair<CropCount, const char*> families[] = {
        {CropCount::ThuHoach, "ThuHoach"},
        {CropCount::ThuHoachStaff, "ThuHoachStaff"},
        {CropCount::Kho, "Kho"},
        {CropCount::CuaHang, "CuaHang"},
    };
    // A set drops duplicates, so its final size shows whether two counts share a key.
    std::set<std::string> keys;
    for (const auto& c : kCrops) {
        const std::string name(FieldTypeName(c.crop));
        for (const auto& [family, suffix] : families) {
            const std::string key = "KEY_" + name + suffix;
            EXPECT_EQ(UserData::CountKey(family, c.crop), key);
            keys.insert(key);
        }
        // The four families get the values 1 to 4, so a getter wired to the wrong family returns a
        // visibly wrong number.
        UserData::SetThuHoach(c.crop, 1);
        UserData::SetThuHoachStaff(c.crop, 2);
        const Trackable scope;
        int khoRaised = 0;
        int cuaHangRaised = 0;
        c.khoEvent->AddFunction([&](int v) { khoRaised = v; }, &scope);
        c.cuaHangEvent->AddFunction([&](int v) { cuaHangRaised = v; }, &scope);
        // Kho is written through the generic setter and read by name; CuaHang goes the other way.
        // Both routes must meet at the same key and event.
        UserData::SetKho(c.crop, 3);
        c.setCuaHang(4);

        EXPECT_EQ(store_.GetInt("KEY_" + name + "ThuHoach", 0), 1) << name;
        EXPECT_EQ(c.thuHoach(), 1);
        EXPECT_EQ(c.thuHoachStaff(), 2);
        EXPECT_EQ(store_.GetInt("KEY_" + name + "Kho", 0), 3);
        EXPECT_EQ(c.kho(), 3);
        EXPECT_EQ(UserData::CuaHang(c.crop), 4);
        EXPECT_EQ(khoRaised, 3);
        EXPECT_EQ(cuaHangRaised, 4);
        // Addresses are compared, so the generic lookup has to return the very event that
        // listeners of the named one use, not a copy.
        EXPECT_EQ(&UserData::OnUpdateKho(c.crop), c.khoEvent);
        EXPECT_EQ(&UserData::OnUpdateCuaHang(c.crop), c.cuaHangEvent);
    }
    // Ten crops times four families.
    EXPECT_EQ(keys.size(), 40u);
    // The burdock barn stock, spelled out.
    UserData::SetBurdockKho(17);
    EXPECT_EQ(store_.GetInt("KEY_BurdockKho", 0), 17);
}

TEST_F(UserDataTest, CropOutsideTheEnumIsNeitherReadNorWritten) {
    const auto bogus = static_cast<FieldType>(10);
    const int warnings = Log::WarningCount();
    UserData::SetKho(bogus, 5);
    EXPECT_EQ(UserData::Kho(bogus), 0);
    EXPECT_TRUE(store_.writes.empty());
    // The refused write and the refused read add one warning between them, not two.
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    UserData::OnUpdateKho(bogus).Invoke(1);  // usable, reaches no crop's listeners
}

TEST_F(UserDataTest, HandlerSettingAnotherPropertyRaisesThatEventInTurn) {
    std::vector<std::string> order;
    UserData::OnUpdateGameLevel.AddFunction(
        [&](int level) {
            order.push_back("level " + std::to_string(level));
            // Sets another property while the level event is still being raised. Coins start at
            // 500, so the nested event carries 600, and both handlers have run by the time
            // SetGameLevel returns.
            UserData::SetCoins(UserData::Coins() + 100);
        },
        &listener_);
    UserData::OnUpdateCoin.AddFunction([&](int coins) { order.push_back("coins " + std::to_string(coins)); },
                                       &listener_);
    UserData::SetGameLevel(2);
    EXPECT_EQ(order, (std::vector<std::string>{"level 2", "coins 600"}));
}

// ---- Records ----------------------------------------------------------------

TEST_F(UserDataTest, LoadFieldCreatesAndKeepsTheDefaultRecord) {
    const std::string fieldKey = UserData::FieldKey(FieldType::Potato, 0);
    EXPECT_EQ(fieldKey, "Potato_0");
    const FieldData first = UserData::LoadField(fieldKey);
    EXPECT_EQ(first, (FieldData{0, 9, -999}));
    // The first load stores the default it returns, under the field key with a prefix. The second
    // load finds that record and writes nothing.
    EXPECT_EQ(store_.writes, std::vector<std::string>{"KEY_OF_FIELD_Potato_0"});
    EXPECT_EQ(UserData::LoadField(fieldKey), first);
    EXPECT_EQ(store_.writes.size(), 1u);

    FieldData bought = first;
    bought.fieldStatus = 1;
    bought.currentPrice = 0;
    EXPECT_EQ(UserData::LoadField(fieldKey), first);  // the copy is the caller's
    UserData::SaveField(fieldKey, bought);
    EXPECT_EQ(UserData::LoadField(fieldKey), bought);
}

TEST_F(UserDataTest, LoadLandBuildsItsDefaultFromTheTileWithoutWriting) {
    // The tile's index is appended to the field's key: "Potato_0" and 3 give "Potato_0_3".
    const std::string landKey = UserData::LandKey(UserData::FieldKey(FieldType::Potato, 0), 3);
    EXPECT_EQ(landKey, "Potato_0_3");
    EXPECT_EQ(UserData::LoadLand(landKey, 3, FieldType::Potato), (LandData{3, LandStatus::Clear, FieldType::Potato}));
    EXPECT_EQ(UserData::LoadLand("Tomato_1_8", 8, FieldType::Tomato),
              (LandData{8, LandStatus::Clear, FieldType::Tomato}));
    // Unlike LoadField and LoadStore, loading a missing tile leaves no record behind.
    EXPECT_TRUE(store_.writes.empty());

    const LandData grown{3, LandStatus::GrowUp, FieldType::Potato};
    UserData::SaveLand(landKey, grown);
    // Land records use the land key itself as the store key, without a prefix like the one fields
    // have.
    EXPECT_TRUE(store_.HasKey("Potato_0_3"));
    // The index and crop passed here contradict the record on purpose: they only build a default
    // and must not override stored data.
    EXPECT_EQ(UserData::LoadLand(landKey, 0, FieldType::Salad), grown);
}

TEST_F(UserDataTest, LoadStoreCreatesTheDefaultStall) {
    EXPECT_EQ(UserData::LoadStore(2), (StoreData{0, 1, -999, 0, 0, 1}));
    EXPECT_TRUE(store_.HasKey("KEY_OF_STORE_2"));
    // LoadStore holds members to their ranges, so a record that should come back unchanged must be
    // within them.
    const StoreData busy{1, 3, 0, 250, 4, 2};
    UserData::SaveStore(2, busy);
    EXPECT_EQ(UserData::LoadStore(2), busy);
}

TEST_F(UserDataTest, UnreadableRecordFallsBackToTheDefaultAndIsReplaced) {
    // The "!" is outside the base64 alphabet, so decoding fails before any record is looked at.
    store_.SetString("KEY_OF_STORE_1", "garbage!");
    const int warnings = Log::WarningCount();
    EXPECT_EQ(UserData::LoadStore(1), StoreData{});
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    // The first load has replaced the text with a readable default, so this one adds no warning.
    EXPECT_EQ(UserData::LoadStore(1), StoreData{});
    EXPECT_EQ(Log::WarningCount(), warnings + 1);  // the default was written over it
}

// The game's own reads of damaged values are covered in damaged_save_test.
TEST_F(UserDataTest, AValueOutOfRangeIsReadInRangeReportedOnceAndLeftAsStored) {
    store_.SetInt("KEY_GameLevel", 1018384840);
    store_.SetInt("KEY_SaladKho", -40);
    // The codec writes the record without any range check, which is how out-of-range members get
    // into the store here.
    SettingsStoreUtility::SaveRecord("KEY_OF_STORE_3", StoreData{1, 99, 0, -5, 500, 0});
    // Forgets the writes that planted the values, so that later entries can come only from the
    // reads.
    store_.writes.clear();
    const int warnings = Log::WarningCount();
    EXPECT_EQ(UserData::GameLevel(), 13);
    EXPECT_EQ(UserData::GameLevel(), 13);
    EXPECT_EQ(UserData::SaladKho(), 0);
    // 99 is held to 10, -5 to 0, 500 to 60 and 0 to 1; the members already in range stay as they
    // are.
    EXPECT_EQ(UserData::LoadStore(3), (StoreData{1, 10, 0, 0, 60, 1}));
    // One warning each for the level, the stock and the record. The second read of the level adds
    // none, and the record's four corrected members share one.
    EXPECT_EQ(Log::WarningCount(), warnings + 3);
    // A readable value out of range is corrected only in what the getter returns, whereas an
    // unreadable record is overwritten.
    EXPECT_TRUE(store_.writes.empty());
    EXPECT_EQ(store_.GetInt("KEY_GameLevel", 0), 1018384840);
    // A write is held to the range too, and raises what it wrote.
    int raised = 0;
    UserData::OnUpdateGameLevel.AddFunction([&](int v) { raised = v; }, &listener_);
    UserData::SetGameLevel(-7);
    EXPECT_EQ(store_.GetInt("KEY_GameLevel", 0), 1);
    EXPECT_EQ(raised, 1);
}

TEST_F(UserDataTest, CoinSumsHoldAtTheIntLimits) {
    UserData::SetCoins(std::numeric_limits<int>::max() - 10);
    // The balance is 10 below the largest int, so a plain addition would overflow; the sum stops
    // at the limit.
    UserData::AddCoins(1000);
    EXPECT_EQ(UserData::Coins(), std::numeric_limits<int>::max());
    UserData::AddCoins(-std::numeric_limits<int>::max());
    EXPECT_EQ(UserData::Coins(), 0);
    // Coins have a floor of zero, so even the most negative amount leaves 0.
    UserData::AddCoins(std::numeric_limits<int>::min());
    EXPECT_EQ(UserData::Coins(), 0);
    // Tested directly because coins cannot get there: with a balance of zero or more, adding any
    // negative int never goes below the smallest int.
    EXPECT_EQ(SaturatingAdd(std::numeric_limits<int>::min(), -1), std::numeric_limits<int>::min());
}

TEST_F(UserDataTest, UnlockNewFieldOnlyRaisesItsEvent) {
    // -1 is no crop's number, so an event that was never raised would show.
    int raised = -1;
    UserData::OnUnlockedNewField.AddFunction([&](int v) { raised = v; }, &listener_);
    UserData::UnlockNewField(static_cast<int>(FieldType::Carrot));
    // Carrot's number is 3, and the unlock key below is built from the number instead of the
    // crop's name.
    EXPECT_EQ(raised, 3);
    EXPECT_TRUE(store_.writes.empty());
    EXPECT_EQ(UserData::FruitUnlockedKey(FieldType::Carrot), "KEY_Fruit_3_Unlocked");
}

// ---- Settings and Save ------------------------------------------------------

TEST_F(UserDataTest, MusicMuteIsWrittenAtOnceSoundMuteOnlyBySave) {
    std::vector<bool> bgm, se, vibrate;
    UserData::OnChangeMuteBGMSetting.AddFunction([&](bool v) { bgm.push_back(v); }, &listener_);
    UserData::OnChangeMuteSetting.AddFunction([&](bool v) { se.push_back(v); }, &listener_);
    UserData::OnChangeVibrateSetting.AddFunction([&](bool v) { vibrate.push_back(v); }, &listener_);

    // Music mute reaches the store inside the setter. Effects mute and vibration change only the
    // cache, and their keys do not exist until Save.
    UserData::SetIsMuteBGM(true);
    EXPECT_EQ(store_.GetString("IS_MUTE_BGM_KEY", "?"), "IS_MUTE_BGM_KEY");
    EXPECT_TRUE(UserData::IsMuteBGM());

    UserData::SetIsMute(true);
    UserData::SetIsVibrate(false);
    EXPECT_TRUE(UserData::IsMute());
    EXPECT_FALSE(UserData::IsVibrate());
    EXPECT_FALSE(store_.HasKey("IS_MUTE_KEY"));
    EXPECT_FALSE(store_.HasKey("IS_VIBRATE_KEY"));

    UserData::Save();
    EXPECT_EQ(store_.GetString("IS_MUTE_KEY", "?"), "IS_MUTE_KEY");
    EXPECT_EQ(store_.GetString("IS_VIBRATE_KEY", "?"), "");
    // Each list holds one entry although Save ran in between, so saving raises none of these
    // events.
    EXPECT_EQ(bgm, std::vector<bool>{true});
    EXPECT_EQ(se, std::vector<bool>{true});
    EXPECT_EQ(vibrate, std::vector<bool>{false});
}

TEST_F(UserDataTest, SaveWritesCachedValuesInOrderThenSavesTheStore) {
    // Written directly to the store before anything has read the play count, so the cache can
    // still pick it up.
    store_.SetInt("PLAY_COUNT_KEY", 7);
    UserData::SetHighScoreDict({{"bar", 3}});
    store_.writes.clear();

    EXPECT_TRUE(UserData::Save());
    // Save writes the cached values in this order, changed or not, and flushes last so that the
    // flush includes them. The music setting is missing because its setter writes it.
    EXPECT_EQ(store_.writes, (std::vector<std::string>{"PLAY_COUNT_KEY", "IS_MUTE_KEY", "IS_VIBRATE_KEY",
                                                       "TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY", "HIGH_SCORE_KEY",
                                                       "<save>"}));
    EXPECT_EQ(store_.GetInt("PLAY_COUNT_KEY", 0), 7);  // the loaded value goes back
    EXPECT_EQ(SettingsStoreUtility::Load("TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY", DateTime()),
              DateTime::FromCivil(2000, 1, 1, 16, 32, 0, DateTimeKind::Local));
    EXPECT_EQ(SettingsStoreUtility::LoadDict("HIGH_SCORE_KEY"), (StringIntMap{{"bar", 3}}));
}

TEST_F(UserDataTest, CachedValuesAreReadOnceUntilTheCacheIsReset) {
    EXPECT_FALSE(UserData::IsMute());
    EXPECT_EQ(UserData::PlayCount(), 0);
    // Changes the store behind UserData's back. The getters keep returning what they read first
    // until the cache is dropped.
    SettingsStoreUtility::Save("IS_MUTE_KEY", true);
    store_.SetInt("PLAY_COUNT_KEY", 4);
    EXPECT_FALSE(UserData::IsMute());
    EXPECT_EQ(UserData::PlayCount(), 0);

    UserData::ResetCache();
    EXPECT_TRUE(UserData::IsMute());
    EXPECT_EQ(UserData::PlayCount(), 4);
}

// ---- Ad pacing time ---------------------------------------------------------

TEST_F(UserDataTest, InteruptionTimeReadsBase2Text) {
    // Only the digits 0 and 1 are allowed, without a sign and at most 64 significant bits. Leading
    // zeros do no harm: "0000101" is 5. With 64 digits and a leading 1, the sign bit is set and
    // the result is the smallest 64-bit integer.
    const std::pair<std::string, std::int64_t> cases[] = {
        {"", UserData::kNoInteruptionTime},
        {"102", UserData::kNoInteruptionTime},
        {"-101", UserData::kNoInteruptionTime},
        {std::string(65, '1'), UserData::kNoInteruptionTime},
        {"0", 0},
        {"101", 5},
        {"0000101", 5},
        {"1" + std::string(63, '0'), std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& [text, value] : cases) {
        store_.SetString("INTERUPTION_TIME", text);
        EXPECT_EQ(UserData::InteruptionTime(), value) << '"' << text << '"';
    }
    // An integer under this key counts as no time at all, not as the value 5.
    store_.SetInt("INTERUPTION_TIME", 5);
    EXPECT_EQ(UserData::InteruptionTime(), UserData::kNoInteruptionTime);
}

TEST_F(UserDataTest, InteruptionTimeOnlyMovesForwardAndSavesAtOnce) {
    const DateTime t0 = DateTime::FromCivil(2024, 3, 5, 10, 0, 0, DateTimeKind::Utc);
    const std::int64_t first = t0.ToBinary();
    // With nothing stored the getter returns the largest 64-bit integer, which no real time
    // exceeds, so the forward-only rule has to let this first write through.
    UserData::SetInteruptionTime(first);
    EXPECT_EQ(store_.saves, 1);
    EXPECT_EQ(UserData::InteruptionTime(), first);
    std::string expected;
    // A UTC value has bit 62 set and the sign bit clear, so its text without leading zeros is
    // exactly 63 digits.
    for (int bit = 62; bit >= 0; --bit) expected += ((first >> bit) & 1) ? '1' : '0';
    EXPECT_EQ(store_.GetString("INTERUPTION_TIME", ""), expected);  // bit 62 leads: no leading zeros

    // One tick earlier is enough to be refused, and a refused value causes no save either.
    UserData::SetInteruptionTime(t0.AddTicks(-1).ToBinary());
    EXPECT_EQ(UserData::InteruptionTime(), first);
    EXPECT_EQ(store_.saves, 1);

    const std::int64_t later = t0.AddTicks(DateTime::kTicksPerSecond).ToBinary();
    UserData::SetInteruptionTime(later);
    EXPECT_EQ(UserData::InteruptionTime(), later);
    EXPECT_EQ(store_.saves, 2);
}

// ---- Date-time keys ---------------------------------------------------------

TEST_F(UserDataTest, LoadTimeOfKeyStartsTheClockOnFirstRead) {
    const Clock::TimePoint start = std::chrono::sys_days{std::chrono::year{2024} / 3 / 5};
    // With the clock pinned, the time stored by the load and the DateTime::Now() it is compared
    // with are the same tick.
    Clock::Pin(start);
    const DateTime first = UserData::LoadTimeOfKey("KEY_BONUS_GAME");
    EXPECT_EQ(first, DateTime::Now());
    EXPECT_EQ(first.Kind(), DateTimeKind::Local);
    EXPECT_TRUE(store_.HasKey("KEY_BONUS_GAME"));

    Clock::Advance(std::chrono::seconds(90));
    // Ninety seconds later the key still gives the first time: only a missing or unreadable value
    // is replaced by the present one.
    EXPECT_EQ(UserData::LoadTimeOfKey("KEY_BONUS_GAME"), first);

    // Unreadable text is handled like a first read: the current time is returned and written over
    // it.
    store_.SetString("Key_next_date_reward", "abc");
    EXPECT_EQ(UserData::LoadTimeOfKey("Key_next_date_reward"), DateTime::Now());
    EXPECT_EQ(SettingsStoreUtility::DateTimeFromText(store_.GetString("Key_next_date_reward", "")),
              DateTime::Now());
    // The clock is global, so it is released before the test ends; the explicit save below does
    // not depend on it.
    Clock::Unpin();

    const DateTime offer = DateTime::FromCivil(2023, 1, 2, 3, 4, 5, DateTimeKind::Local);
    UserData::SaveTimeOfKey("KEY_SO_PEC_SI_AL_OP_PHO", offer);
    EXPECT_EQ(UserData::LoadTimeOfKey("KEY_SO_PEC_SI_AL_OP_PHO"), offer);
}

// ---- Inspection -------------------------------------------------------------

TEST_F(UserDataTest, SnapshotListsEveryValueAsItsGetterReturnsIt) {
    UserData::SetCoins(120);
    UserData::SetIsMuteBGM(true);
    UserData::SetTomatoKho(8);
    const auto snapshot = UserData::Snapshot();
    store_.writes.clear();

    std::map<std::string, UserData::SnapshotValue> byKey(snapshot.begin(), snapshot.end());
    // Building the map drops repeated keys, so equal sizes mean that the snapshot listed none
    // twice.
    EXPECT_EQ(byKey.size(), snapshot.size()) << "keys are unique";
    EXPECT_EQ(byKey.at("KEY_COIN_AMOUNT"), UserData::SnapshotValue(120));
    EXPECT_EQ(byKey.at("KEY_GameLevel"), UserData::SnapshotValue(1));
    EXPECT_EQ(byKey.at("KEY_TomatoKho"), UserData::SnapshotValue(8));
    // The snapshot holds typed values: this is the boolean itself, not the key's name that the
    // store keeps for true.
    EXPECT_EQ(byKey.at("IS_MUTE_BGM_KEY"), UserData::SnapshotValue(true));
    EXPECT_EQ(byKey.at("IS_VIBRATE_KEY"), UserData::SnapshotValue(true));
    EXPECT_EQ(byKey.at("INTERUPTION_TIME"), UserData::SnapshotValue(std::int64_t{9223372036854775807}));
    for (const auto& p : kIntProperties) EXPECT_TRUE(byKey.contains(p.key)) << p.key;
    EXPECT_FALSE(byKey.contains("KEY_BONUS_GAME"));  // reading it would start its clock
    EXPECT_TRUE(store_.writes.empty());
}

// ---- With the SQLite store --------------------------------------------------

TEST(UserDataOnDisk, ProgressSurvivesARestartAndDeleteAllStartsOver) {
    // The process id and a random number keep runs at the same time from sharing a database.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("vt-userdata-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    const std::string path = (dir / "settings.db").string();
    {
        // Each block plays one run of the game: its store is destroyed at the closing brace, and
        // the next block opens the same file again.
        auto store = OpenSqliteSettingsStore(path);
        SettingsStore::SetCurrent(store.get());
        UserData::ResetCache();
        UserData::SetCoins(1234);
        UserData::SetIsMute(true);
        UserData::SaveStore(3, StoreData{1, 2, 0, 40, 1, 1});
        // The mute setting was only cached so far; without this call it would not be in the file
        // for the next block.
        ASSERT_TRUE(UserData::Save());
    }
    {
        auto store = OpenSqliteSettingsStore(path);
        // The previous block's store no longer exists, so the new one must be made current before
        // UserData is used.
        SettingsStore::SetCurrent(store.get());
        // The static cache outlives the store, so it is dropped as a restart would. Otherwise the
        // mute could be answered from memory without reading the file.
        UserData::ResetCache();
        EXPECT_EQ(UserData::Coins(), 1234);
        EXPECT_TRUE(UserData::IsMute());
        EXPECT_EQ(UserData::LoadStore(3), (StoreData{1, 2, 0, 40, 1, 1}));

        store->DeleteAll();
        UserData::ResetCache();
        // Saves the store directly. UserData::Save would first write its cached values back, and
        // the deleted keys would exist again.
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = OpenSqliteSettingsStore(path);
        SettingsStore::SetCurrent(store.get());
        UserData::ResetCache();
        // The starting amount of a new game instead of 1234, read from the reopened file.
        EXPECT_EQ(UserData::Coins(), 500);
        EXPECT_FALSE(UserData::IsMute());
        EXPECT_FALSE(store->HasKey("KEY_OF_STORE_3"));
    }
    // The last store is already destroyed, so the global pointer is cleared before other tests
    // run, and the directory is removed once no store has the file open.
    SettingsStore::SetCurrent(nullptr);
    UserData::ResetCache();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vt
