// The game saves itself every 30 s of game time: every record keeper writes,
// hidden ones too, and the store is committed last. The child-process
// durability scenarios show the commit survives a kill; this shows when the
// save runs and what it reaches.
#include <gtest/gtest.h>

#include "core/main_manager.h"
#include "core/user_data.h"
#include "farm/the_field.h"
#include "farm/the_land.h"
#include "platform/autosave.h"
#include "scene/game_app.h"

namespace vt {
namespace {

class Autosave : public ::testing::Test {
protected:
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) game.Frame(1.0f / 60.0f);
    }
    TheField& FirstField() { return *CurrentScene().FindObjectsOfType<TheField>(true).front(); }

    GameApp game{GameOptions{}};
};

TEST_F(Autosave, FieldsTilesAndStallsWriteTheirRecords) {
    Seconds(0.1f);
    SettingsStore& store = game.Store();
    const std::string field = "KEY_OF_FIELD_" + UserData::FieldKey(FieldType::Salad, 0);
    const std::string stall = "KEY_OF_STORE_0";
    store.DeleteAll();
    ASSERT_FALSE(store.HasKey(field));
    ASSERT_FALSE(store.HasKey(stall));
    EXPECT_GT(RunSaveProgress(game.App().GetScene()), 0);
    EXPECT_TRUE(store.HasKey(field));
    EXPECT_TRUE(store.HasKey(stall));
}

TEST_F(Autosave, RunsEveryThirtySecondsOfGameTimeAndReachesHiddenFields) {
    // A bought field whose tiles change while the farm is hidden, as staff
    // work on while the player is in the store.
    SettingsStore& store = game.Store();
    store.SetInt("KEY_TutorialIndex", 13);
    SettingsStoreUtility::SaveRecord("KEY_OF_FIELD_" + UserData::FieldKey(FieldType::Salad, 0), FieldData{1, 9, 0});
    game.App().LoadSceneNow("Game");
    Seconds(1.0f);
    TheField* salad = nullptr;
    for (auto* f : CurrentScene().FindObjectsOfType<TheField>(true))
        if (f->fieldType == FieldType::Salad && f->fieldIndex == 0) salad = f;
    ASSERT_NE(salad, nullptr);
    ASSERT_EQ(salad->LandList().size(), 9u);
    SceneObject* farm = CurrentScene().Find("Farm", true);
    ASSERT_NE(farm, nullptr);
    farm->SetActive(false);
    TheLand& tile = *salad->LandList()[4];
    tile.Seeding(true);
    ASSERT_FALSE(salad->Object().ActiveInHierarchy());

    // The count starts over at each save.
    ASSERT_TRUE(MainManager::Instance()->SaveProgress());
    store.DeleteAll();
    Seconds(MainManager::kAutosaveSeconds - 1.0f);
    EXPECT_FALSE(store.HasKey(tile.landKey));
    Seconds(1.1f);
    ASSERT_TRUE(store.HasKey(tile.landKey));
    EXPECT_EQ(UserData::LoadLand(tile.landKey, 4, FieldType::Salad).landStatus, LandStatus::HaveSeed);

    // Game time stands still while an ad has stopped the clock, and so does
    // the autosave.
    store.DeleteAll();
    Time::SetTimeScale(0.0f);
    Seconds(2.0f * MainManager::kAutosaveSeconds);
    EXPECT_FALSE(store.HasKey(tile.landKey));
    Time::SetTimeScale(1.0f);
    Seconds(MainManager::kAutosaveSeconds);
    EXPECT_TRUE(store.HasKey(tile.landKey));
}

}  // namespace
}  // namespace vt
