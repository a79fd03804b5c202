#pragma once
// The late-game save the benchmarks share: every field bought and ripe, every
// crop unlocked, twelve staff, the barn and stack at their top levels, every
// stall bought (levels one to ten, coins waiting) and stock in barn and store.
#include <string>

#include "core/user_data.h"
#include "platform/settings_store.h"

namespace vt::bench {

inline void WriteLateGameFarm() {
    for (FieldType crop : kAllFieldTypes) {
        for (int f = 0; f < 9; ++f) {
            const std::string key = UserData::FieldKey(crop, f);
            UserData::SaveField(key, FieldData{1, 9, 0});
            for (int i = 0; i < 9; ++i) UserData::SaveLand(UserData::LandKey(key, i), LandData{i, LandStatus::GrowUp, crop});
        }
        SettingsStore::Current().SetInt(UserData::FruitUnlockedKey(crop), 1);
        SettingsStore::Current().SetInt(UserData::CountKey(CropCount::Kho, crop), 300);
        SettingsStore::Current().SetInt(UserData::CountKey(CropCount::CuaHang, crop), 60);
    }
    for (int stall = 0; stall < 12; ++stall) UserData::SaveStore(stall, StoreData{1, 1 + stall * 9 / 11, -999, 400, 4, 1});
    SettingsStore& store = SettingsStore::Current();
    store.SetInt("KEY_GameLevel", 13);
    store.SetInt("KEY_TutorialIndex", 13);
    store.SetInt("KEY_StaffAmount", 12);
    store.SetInt("KEY_StoreOfFarmLevel", 20);
    store.SetInt("KEY_PlayerStackLv", 11);
    store.SetInt("KEY_StoreUnlockedId", 12);
    // A late-game player has had the cooking bar's first visit shown.
    store.SetInt("KEY_IsBarTutorial", 0);
}

}  // namespace vt::bench
