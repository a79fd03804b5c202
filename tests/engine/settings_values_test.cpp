// What a settings store counts as changed since its last save.
#include <gtest/gtest.h>

#include "engine/settings_store_values.h"

namespace vt::engine {
namespace {

std::set<std::string> Keys(std::initializer_list<const char*> keys) { return {keys.begin(), keys.end()}; }

TEST(SettingsValues, OnlyRealChangesCountAsChanged) {
    SettingsValues v;
    v.LoadClean("coins", 500);
    v.LoadClean("name", std::string("farm"));
    v.LoadClean("speed", 1.5f);

    // The same values again, as every save of the records writes them.
    v.Set("coins", 500);
    v.Set("name", std::string("farm"));
    v.Set("speed", 1.5f);
    EXPECT_FALSE(v.HasChanges());

    v.Set("coins", 499);
    v.Set("speed", 1);  // the same number of another kind is another value
    v.Set("fresh", 0);  // a new key, even at a default-looking value
    EXPECT_EQ(v.Dirty(), Keys({"coins", "fresh", "speed"}));
    EXPECT_EQ(v.Get("speed", 0), 1);

    // Set back to what the file holds: still a change, the row was rewritten in memory.
    v.Set("coins", 500);
    EXPECT_EQ(v.Dirty(), Keys({"coins", "fresh", "speed"}));

    v.MarkSaved();
    v.Erase("name");
    v.Set("name", std::string("farm"));  // back after an erase: the row must be written again
    EXPECT_EQ(v.Dirty(), Keys({"name"}));

    v.MarkSaved();
    v.Clear();
    v.Set("coins", 500);  // a delete-all drops every row, so this one is new
    EXPECT_TRUE(v.ClearPending());
    EXPECT_EQ(v.Dirty(), Keys({"coins"}));
}

// Keys are found first by the address of the caller's string: the same
// string object holding another text, an erased key, a delete-all or a move
// must never answer with the value of another key.
TEST(SettingsValues, AKeyStringReusedForAnotherKeyFindsThatKey) {
    SettingsValues v;
    v.Set("a", 1);
    v.Set("b", 2);
    std::string key = "a";
    EXPECT_EQ(v.Get(key, 0), 1);
    key = "b";
    EXPECT_EQ(v.Get(key, 0), 2);
    v.Erase("b");
    EXPECT_EQ(v.Get(key, -1), -1);
    v.Set(key, 3);
    EXPECT_EQ(v.Get(key, 0), 3);
    v.Clear();
    EXPECT_EQ(v.Get(key, -1), -1);
    v.Set(key, 4);
    SettingsValues moved(std::move(v));
    EXPECT_EQ(moved.Get(key, 0), 4);
    EXPECT_EQ(v.Get(key, -1), -1);
}

// A key changed again after a save is written by the next save.
TEST(SettingsValues, AKeyChangedAfterASaveIsChangedAgain) {
    SettingsValues v;
    const std::string key = "KEY_SaladThuHoach";
    for (int round = 1; round <= 3; ++round) {
        v.Set(key, round);
        v.Set(key, round * 10);
        EXPECT_EQ(v.Dirty(), Keys({"KEY_SaladThuHoach"}));
        v.MarkSaved();
        EXPECT_FALSE(v.HasChanges());
    }
}

}  // namespace
}  // namespace vt::engine
