// The test buttons: present only with --debug, each press doing its one
// thing, and a reset that really starts the game over, even though leaving
// the scene makes every stall and field write its record again.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "core/debug_tools.h"
#include "core/user_data.h"
#include "farm_scenario.h"
#include "headless/headless_driver.h"
#include "platform/ui.h"

namespace vt {
namespace {
using nlohmann::json;
using Player = testing::FarmPlayer;

// The reset test passes a folder here so that a second driver can start from what the first one
// left on disk; the other tests keep the default.
GameOptions Debug(const std::string& dataDir = {}) {
    GameOptions options;
    options.debug = true;
    options.dataDir = dataDir;
    return options;
}

// The values go into the store first and the reload follows, because the running game picks them
// up when it loads again. The two steps let the reloaded scene run before a test reads or clicks
// anything.
void Preset(Player& p, std::initializer_list<std::pair<const char*, int>> values) {
    for (const auto& [key, value] : values) p.Ask({{"op", "store_set"}, {"key", key}, {"int", value}});
    p.Ask({{"op", "reload"}});
    p.Step(2);
}

// Reads the number the running game holds, whereas store_get further down asks the store for its
// record.
int Value(Player& p, const char* key) { return p.State()["userData"][key].get<int>(); }
// Index 3 is the alpha of a red, green, blue, alpha colour on a scale from 0 to 1.
double SpriteAlpha(Player& p, const std::string& name) { return p.Ui(name)["colour"][3].get<double>(); }

TEST(DebugTools, AreNotBuiltWithoutTheFlag) {
    headless::HeadlessDriver driver{GameOptions{}};
    Player p(driver);
    p.Step(2);
    // A lookup that answers ok as false means the button does not exist at all, which is stricter
    // than being hidden. The name is streamed out so a failure tells which button was found.
    for (const char* name : {"DebugAddCoin", "DebugGameLevel", "DebugButtonResetAll", "DebugButtonUnlockAll",
                             "DebugSettingParameter", "HideDebugButton"})
        EXPECT_FALSE(p.Ui(name)["ok"].get<bool>()) << name;
}

TEST(DebugTools, AddCoinsAndRaiseTheLevelWithoutALevelUp) {
    headless::HeadlessDriver driver{Debug()};
    Player p(driver);
    Preset(p, {{"KEY_COIN_AMOUNT", 1000}, {"KEY_GameLevel", 12}});
    p.PressPlay();
    ASSERT_TRUE(p.Click("DebugAddCoin"));
    // 1000 preset plus 50000 from the press. The balance is right straight after the click, before
    // any frame runs; only the label needs time.
    EXPECT_EQ(Value(p, "KEY_COIN_AMOUNT"), 51000);
    p.Step(120);  // the coin label counts up
    EXPECT_EQ(p.Ui("CoinManager.CoinText")["text"], "51k");

    EXPECT_EQ(p.Ui("DebugGameLevel.caption")["text"], "游戏等级.12");
    ASSERT_TRUE(p.Click("DebugGameLevel"));
    EXPECT_EQ(Value(p, "KEY_GameLevel"), 13);
    EXPECT_EQ(p.Ui("DebugGameLevel.caption")["text"], "游戏等级.13");
    // Level 13 shows the word for the maximum instead of a number, so the preset of 12 sits
    // exactly one press below it.
    EXPECT_EQ(p.Ui("GameManager.gameLevelText")["text"], "游戏等级.最大");
    // At 60 frames a second this gives a level-up pop-up two seconds to appear before its absence
    // is checked.
    p.Step(120);
    EXPECT_FALSE(p.PopupOpen("LevelUpManager"));
}

TEST(DebugTools, HideTogglesAFaintButStillPressableLook) {
    headless::HeadlessDriver driver{Debug()};
    Player p(driver);
    p.Step(2);
    EXPECT_EQ(SpriteAlpha(p, "DebugAddCoin"), 1.0);
    ASSERT_TRUE(p.Click("HideDebugButton"));
    p.Step(2);
    EXPECT_EQ(Value(p, "KEY_HIDE_DEBUG"), 1);
    // An alpha of 1 out of 255, so the sprite is nearly invisible but not zero. The toggle fades
    // itself as well, and must still take the press that brings everything back.
    EXPECT_NEAR(SpriteAlpha(p, "DebugAddCoin"), 1.0 / 255.0, 1e-6);
    EXPECT_NEAR(SpriteAlpha(p, "HideDebugButton"), 1.0 / 255.0, 1e-6);
    EXPECT_FALSE(p.Ui("DebugSettingParameter.caption")["visible"].get<bool>());
    // No balance is preset in this test, so the press is measured against whatever the game
    // started with.
    const int coins = Value(p, "KEY_COIN_AMOUNT");
    ASSERT_TRUE(p.Click("DebugAddCoin"));  // faint, yet pressed
    EXPECT_EQ(Value(p, "KEY_COIN_AMOUNT"), coins + 50000);
    ASSERT_TRUE(p.Click("HideDebugButton"));
    p.Step(2);
    EXPECT_EQ(Value(p, "KEY_HIDE_DEBUG"), 0);
    EXPECT_EQ(SpriteAlpha(p, "DebugAddCoin"), 1.0);
}

TEST(DebugTools, TheParameterButtonOpensThePanelThenReloads) {
    headless::HeadlessDriver driver{Debug()};
    Player p(driver);
    p.Step(2);
    EXPECT_FALSE(p.Ui("DebugSettingParameter.Parameter")["visible"].get<bool>());
    ASSERT_TRUE(p.Click("DebugSettingParameter"));
    EXPECT_TRUE(p.Ui("DebugSettingParameter.Parameter")["visible"].get<bool>());
    const json caption = p.Ui("DebugSettingParameter.caption");
    EXPECT_EQ(caption["text"], "关闭");
    EXPECT_EQ(caption["colour"], json::array({1.0, 0.0, 0.0, 1.0}));
    // The second press closes the panel by reloading, so the steps come before the checks: the
    // panel must be hidden and the caption back to its first text.
    ASSERT_TRUE(p.Click("DebugSettingParameter"));
    p.Step(2);
    EXPECT_FALSE(p.Ui("DebugSettingParameter.Parameter")["visible"].get<bool>());
    EXPECT_EQ(p.Ui("DebugSettingParameter.caption")["text"], "参数");
}

// A store with its first stall bought the player's way (coins paid, the game
// level raised, the stall's record in memory), sound muted in the settings;
// after the reset and after a restart the game is a new one, still muted.
TEST(DebugTools, AResetStartsFromTheDefaultsAndStaysReset) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vt-debug-reset-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(dir);
    {
        // This inner block ends the first driver before another one opens the same folder, so the
        // later checks see a real restart.
        headless::HeadlessDriver driver{Debug(dir.string())};
        Player p(driver);
        // Each preset differs from what is expected after the reset (7 against 1, 60 against 0,
        // 2000 against 500), so a reset that did nothing cannot pass. The coins also cover the
        // stall's price.
        Preset(p, {{"KEY_TutorialIndex", 7}, {"KEY_SaladKho", 60}, {"KEY_TomatoKho", 60}, {"KEY_COIN_AMOUNT", 2000}});
        ASSERT_TRUE(p.Click("TitleButtonSetting.OnClick"));
        p.Step(30);
        ASSERT_TRUE(p.Click("TitleButtonSound.OnClick"));
        ASSERT_TRUE(p.Click("TitleButtonSetting.OnClick#close"));
        p.Step(30);
        p.PressPlay();
        ASSERT_TRUE(p.ClickThroughAd("GameManager.OnButtonStoreClick"));
        p.Step(10);
        p.WalkInStoreTo(-62.0, -68.3, 0.4);
        // Standing on the stall's spot pays for it over several frames, and reaching level 2 is
        // the sign that the purchase went through.
        ASSERT_TRUE(p.StepUntil([&] { return Value(p, "KEY_GameLevel") == 2; }, 300));
        // The level-up pop-up shades the screen and takes every touch until
        // its bonus is collected.
        ASSERT_TRUE(p.StepUntil([&] { return p.Visible("LevelUpManager.OnButtonCloseClicked"); }, 300));
        ASSERT_TRUE(p.Click("LevelUpManager.OnButtonCloseClicked"));
        p.Step(30);
        p.Ask({{"op", "app"}, {"event", "pause"}});  // the stall's record is on disk
        p.Ask({{"op", "app"}, {"event", "resume"}});
        // Proves that the pause wrote an unlock record; without one, the reset would have nothing
        // to erase and the later stall checks would prove little.
        ASSERT_TRUE(p.Ask({{"op", "store_get"}, {"key", "KEY_StoreUnlockedId"}})["exists"].get<bool>());

        ASSERT_TRUE(p.Click("DebugButtonResetAll"));
        p.Step(5);
        EXPECT_EQ(Value(p, "KEY_GameLevel"), 1);
        EXPECT_EQ(Value(p, "KEY_COIN_AMOUNT"), 500);
        EXPECT_EQ(Value(p, "KEY_TutorialIndex"), 1);
        EXPECT_EQ(Value(p, "KEY_SaladKho"), 0);
        // The driver runs inside the test process, so the setting can be read directly. Mute is a
        // player's setting rather than progress, and the reset keeps it.
        EXPECT_TRUE(UserData::IsMute());
        EXPECT_EQ(p.State()["scene"], "Farm");
        const json stall = p.Ask({{"op", "find"}, {"name", "Store_0"}})["objects"][0]["components"]["TheStore"];
        EXPECT_FALSE(stall["isUnlocked"].get<bool>());
        EXPECT_TRUE(p.Ui("TitleButtonPlay.OnClick")["visible"].get<bool>());
        // 2400 frames are 40 seconds, longer than the autosave interval, so any old progress still
        // held in memory would be written back to disk here and show up after the restart.
        p.Step(40 * 60);  // an autosave comes and goes
    }
    // Starts from the folder alone, with no presets, and repeats the main checks: what passed in
    // memory above must also be what was saved.
    headless::HeadlessDriver driver{Debug(dir.string())};
    Player p(driver);
    p.Step(2);
    EXPECT_EQ(Value(p, "KEY_GameLevel"), 1);
    EXPECT_EQ(Value(p, "KEY_COIN_AMOUNT"), 500);
    EXPECT_EQ(Value(p, "KEY_TutorialIndex"), 1);
    EXPECT_TRUE(UserData::IsMute());
    const json stall = p.Ask({{"op", "find"}, {"name", "Store_0"}})["objects"][0]["components"]["TheStore"];
    EXPECT_FALSE(stall["isUnlocked"].get<bool>());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vt
