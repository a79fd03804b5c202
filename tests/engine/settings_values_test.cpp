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

}  // namespace
}  // namespace vt::engine
