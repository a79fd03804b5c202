// The periodic autosave keeps the records a pause keeps, without pausing.
#include <gtest/gtest.h>

#include "core/user_data.h"
#include "platform/autosave.h"
#include "scene/game_app.h"

namespace vt {
namespace {

TEST(Autosave, FieldsTilesAndStallsWriteTheirRecords) {
    GameApp game(GameOptions{});
    for (int i = 0; i < 5; ++i) game.Frame(1.0f / 60.0f);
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

}  // namespace
}  // namespace vt
