#pragma once
// The real "Game" scene on an in-memory store, with helpers to prepare a save
// and reach the farm's objects.
#include <gtest/gtest.h>

#include <string>

#include "core/user_data.h"
#include "farm/player.h"
#include "farm/staff_manager.h"
#include "farm/store_of_farm.h"
#include "farm/the_field.h"
#include "farm/the_field_group_status.h"
#include "farm/the_land.h"
#include "farm/the_seed.h"
#include "farm/the_staff.h"
#include "platform/settings_store.h"
#include "scene/game_app.h"

namespace vt::testing {

class FarmFixture : public ::testing::Test {
protected:
    FarmFixture() : game(GameOptions{}) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Frame(1.0f / 60.0f);
    }
    // Rebuilds the scene so that it reads the save prepared so far.
    void Reload() {
        game.App().LoadSceneNow("Game");
        Frames(1);
    }
    SceneObject* Find(const std::string& name) { return CurrentScene().Find(name, true); }
    TheField& Field(const std::string& key) { return *Find(key)->GetComponent<TheField>(); }
    Player& Farmer() { return *CurrentScene().FindObjectOfType<Player>(true); }
    StoreOfFarm& Barn() { return *CurrentScene().FindObjectOfType<StoreOfFarm>(true); }
    // A bought field whose tiles all stand in `status`.
    static void SaveBoughtField(FieldType crop, int index, LandStatus status) {
        const std::string key = UserData::FieldKey(crop, index);
        UserData::SaveField(key, FieldData{1, 9, 0});
        for (int i = 0; i < 9; ++i) UserData::SaveLand(UserData::LandKey(key, i), LandData{i, status, crop});
        SettingsStore::Current().SetInt(UserData::FruitUnlockedKey(crop), 1);
    }
    // Puts the farmer at a point and lets the physics see it.
    void Place(SceneObject& o, const glm::vec3& p) {
        o.SetPosition(p);
        Frames(1);
    }

    GameApp game;
};

}  // namespace vt::testing
