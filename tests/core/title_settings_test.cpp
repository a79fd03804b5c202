// The title overlay and the settings panel, pressed through the line protocol.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/bgm_manager.h"
#include "core/user_data.h"
#include "headless/headless_driver.h"
#include "platform/audio.h"
#include "platform/device.h"

namespace vt {
namespace {
using nlohmann::json;

// Each test owns a driver and with it a running game. Requests go in as JSON text, as they would
// over the protocol, while UserData, Device and BGMManager are also read directly because the game
// runs in this process.
class TitleSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // A few frames let the scene's objects start before a test presses anything.
        ASSERT_TRUE(Ask({{"op", "step"}, {"frames", 3}})["ok"]);
    }
    json Ask(const json& request) { return json::parse(driver.Handle(request.dump())); }
    // Returns the driver's "ok", which is false for a button that is hidden, so a test can also
    // check that a press was refused.
    bool Click(const std::string& name) { return Ask({{"op", "click"}, {"name", name}})["ok"]; }
    json Ui(const std::string& name) { return Ask({{"op", "ui"}, {"name", name}}); }
    // Counts how often the "Click" sound was started, not how many buttons were pressed. A muted
    // press therefore leaves it unchanged.
    int Clicks() { return CurrentScene().App().GetSubsystem<AudioSystem>()->PlayCount("Click"); }
    // Returns the title's flag and on the way checks that both players carry the same one. A
    // mismatch fails the test but does not stop it, so the caller still gets the title's value.
    bool Frozen() {
        const json found = Ask({{"op", "find"}, {"name", "TitleManager"}});
        const bool title = found["objects"][0]["components"]["TitleManager"]["IsOtherPopUp"];
        // The farmer and the store player follow the title's flag.
        const json farmer = Ask({{"op", "find"}, {"name", "Player"}});
        EXPECT_EQ(farmer["objects"][0]["components"]["Player"]["IsOtherPopUp"], title);
        const json store = Ask({{"op", "find"}, {"name", "PlayerStore"}});
        EXPECT_EQ(store["objects"][0]["components"]["PlayerStore"]["IsOtherPopUp"], title);
        return title;
    }
    // An ASSERT in a helper leaves only the helper; the calling test goes on after a failure here.
    // The 20 frames give the panel time to open.
    void OpenSettings() {
        ASSERT_TRUE(Click("TitleButtonSetting.OnClick"));
        ASSERT_TRUE(Ask({{"op", "step"}, {"frames", 20}})["ok"]);
        ASSERT_TRUE(Ui("TitleManager.settingPanel")["visible"]);
    }
    headless::HeadlessDriver driver{GameOptions{}};
};

TEST_F(TitleSettings, PlayHidesTheTitleAndItsSettingButton) {
    EXPECT_TRUE(Ui("TitleManager")["visible"]);
    EXPECT_FALSE(Ui("TitleManager.settingPanel")["visible"]);
    // Counts are compared with a reading taken just before, so nothing depends on sounds played
    // earlier.
    const int before = Clicks();
    ASSERT_TRUE(Click("TitleButtonPlay.OnClick"));
    EXPECT_EQ(Clicks(), before + 1);
    EXPECT_FALSE(Ui("TitleManager")["visible"]);
    EXPECT_FALSE(Ui("TitleButtonSetting.OnClick")["visible"]);
    // A second press is refused because the button went away with the title.
    EXPECT_FALSE(Click("TitleButtonPlay.OnClick"));
}

TEST_F(TitleSettings, SoundToggleIsSilentWhenMutingAndClicksWhenUnmuting) {
    OpenSettings();
    EXPECT_EQ(Ui("TitleButtonSound.OnClick")["sprite"], "popup_on");
    int before = Clicks();
    ASSERT_TRUE(Click("TitleButtonSound.OnClick"));
    EXPECT_TRUE(UserData::IsMute());
    // The setting changes before the click sound is asked for. Muting therefore silences its own
    // click, and unmuting below lets its click be heard.
    EXPECT_EQ(Clicks(), before);
    EXPECT_EQ(Ui("TitleButtonSound.OnClick")["sprite"], "popup_off");
    // Muted effects stay silent for other buttons too.
    ASSERT_TRUE(Click("TitleButtonHelp.OnClick"));
    EXPECT_EQ(Clicks(), before);

    ASSERT_TRUE(Click("TitleButtonSound.OnClick"));
    EXPECT_FALSE(UserData::IsMute());
    EXPECT_EQ(Clicks(), before + 1);
    EXPECT_EQ(Ui("TitleButtonSound.OnClick")["sprite"], "popup_on");
}

TEST_F(TitleSettings, MusicToggleStopsAndRestartsTheFarmTrack) {
    auto* bgm = BGMManager::Instance();
    ASSERT_NE(bgm, nullptr);
    ASSERT_TRUE(bgm->IsPlaying());
    // The name is taken from the running game, so the test holds for whichever track the farm
    // starts with.
    const std::string track = bgm->CurrentTrack();
    OpenSettings();
    ASSERT_TRUE(Click("TitleButtonBGM.OnClick"));
    EXPECT_FALSE(bgm->IsPlaying());
    // The music setting is written when it changes, so its key can be asked for without a save.
    EXPECT_TRUE(Ask({{"op", "store_get"}, {"key", "IS_MUTE_BGM_KEY"}})["ok"]);
    EXPECT_EQ(Ui("TitleButtonBGM.OnClick")["sprite"], "popup_off");
    ASSERT_TRUE(Click("TitleButtonBGM.OnClick"));
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_EQ(bgm->CurrentTrack(), track);
    EXPECT_EQ(Ui("TitleButtonBGM.OnClick")["sprite"], "popup_on");
}

TEST_F(TitleSettings, VibrationVibratesOnceWhenSwitchedOnOnly) {
    OpenSettings();
    ASSERT_TRUE(UserData::IsVibrate());
    const int before = Device::VibrationCount();
    ASSERT_TRUE(Click("TitleButtonVibrate.OnClick"));
    EXPECT_FALSE(UserData::IsVibrate());
    // Switching off is silent. Switching on vibrates once, which needs the new setting to be in
    // force before the vibration is requested.
    EXPECT_EQ(Device::VibrationCount(), before);
    EXPECT_EQ(Ui("TitleButtonVibrate.OnClick")["sprite"], "popup_off");
    ASSERT_TRUE(Click("TitleButtonVibrate.OnClick"));
    EXPECT_TRUE(UserData::IsVibrate());
    EXPECT_EQ(Device::VibrationCount(), before + 1);
    EXPECT_EQ(Ui("TitleButtonVibrate.OnClick")["sprite"], "popup_on");
}

TEST_F(TitleSettings, HelpOnlyClicks) {
    OpenSettings();
    const int clicks = Clicks();
    const int vibrations = Device::VibrationCount();
    ASSERT_TRUE(Click("TitleButtonHelp.OnClick"));
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(Device::VibrationCount(), vibrations);
    // Help clicks and changes none of the three settings, and the panel stays open.
    EXPECT_FALSE(UserData::IsMute());
    EXPECT_FALSE(UserData::IsMuteBGM());
    EXPECT_TRUE(UserData::IsVibrate());
    EXPECT_EQ(Ui("TitleButtonHelp.OnClick")["sprite"], "popup_off");
    EXPECT_TRUE(Ui("TitleManager.settingPanel")["visible"]);
}

TEST_F(TitleSettings, ClosingUnfreezesAtOnceAndHidesThePanelAfterItShrinks) {
    EXPECT_FALSE(Frozen());
    OpenSettings();
    EXPECT_TRUE(Frozen());
    // Opening and closing share one handler name; the "#close" suffix picks the button on the
    // panel.
    ASSERT_TRUE(Click("TitleButtonSetting.OnClick#close"));
    // No frame is stepped between the press and this check: play resumes at once, while the panel
    // stays visible until its closing animation ends within the 30 frames below.
    EXPECT_FALSE(Frozen());
    EXPECT_TRUE(Ui("TitleManager.settingPanel")["visible"]);
    ASSERT_TRUE(Ask({{"op", "step"}, {"frames", 30}})["ok"]);
    EXPECT_FALSE(Ui("TitleManager.settingPanel")["visible"]);
    // It opens again after closing.
    OpenSettings();
    EXPECT_TRUE(Frozen());
}

TEST_F(TitleSettings, TogglesShowTheStoredSettingsWhenTheyStart) {
    // The music setting goes straight to the store, but the vibration setting lives only in the
    // cache until a save. The second one therefore also shows that a reload does not lose it.
    UserData::SetIsMuteBGM(true);
    UserData::SetIsVibrate(false);
    ASSERT_TRUE(Ask({{"op", "reload"}})["ok"]);
    ASSERT_TRUE(Ask({{"op", "step"}, {"frames", 2}})["ok"]);
    OpenSettings();
    EXPECT_EQ(Ui("TitleButtonBGM.OnClick")["sprite"], "popup_off");
    EXPECT_EQ(Ui("TitleButtonVibrate.OnClick")["sprite"], "popup_off");
    // Sound was left alone, so its toggle shows that the others did not simply all start as off.
    EXPECT_EQ(Ui("TitleButtonSound.OnClick")["sprite"], "popup_on");
}

// One gear at a time, on every screen: the title's while the title shows, the
// game's in play, and the game's opens the same panel.
TEST(SettingsInPlay, TheGearInPlayOpensTheSettingsAndOnlyOneGearShows) {
    // One 9:16 screen and one much taller, since the layout must keep the gears apart on both.
    const std::pair<int, int> screens[] = {{540, 960}, {1080, 2340}};
    for (auto [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        GameOptions options;
        options.screenWidth = w;
        options.screenHeight = h;
        // A new driver per pass has to start with fresh settings. The first pass ends muted, and
        // the same press in the second pass must mute again, not unmute.
        headless::HeadlessDriver driver(options);
        auto ask = [&](const json& r) { return json::parse(driver.Handle(r.dump())); };
        auto visible = [&](const char* name) { return ask({{"op", "ui"}, {"name", name}})["visible"].get<bool>(); };
        auto click = [&](const char* name) { return ask({{"op", "click"}, {"name", name}})["ok"].get<bool>(); };
        // Looks only at the farm player's flag, which is what stops play behind the panel.
        auto frozen = [&] {
            return ask({{"op", "find"}, {"name", "Player"}})["objects"][0]["components"]["Player"]["IsOtherPopUp"]
                .get<bool>();
        };
        ask({{"op", "step"}, {"frames", 3}});
        EXPECT_TRUE(visible("TitleButtonSetting.OnClick"));
        EXPECT_FALSE(visible("GameManager.SettingButton"));

        ASSERT_TRUE(click("TitleButtonPlay.OnClick"));
        // The gears swap within the press itself; no frame is stepped before these checks.
        EXPECT_FALSE(visible("TitleButtonSetting.OnClick"));
        EXPECT_TRUE(visible("GameManager.SettingButton"));
        ASSERT_TRUE(click("GameManager.SettingButton"));
        ask({{"op", "step"}, {"frames", 20}});
        EXPECT_TRUE(visible("TitleManager.settingPanel"));
        EXPECT_TRUE(frozen());
        ASSERT_TRUE(click("TitleButtonSound.OnClick"));
        EXPECT_TRUE(UserData::IsMute());
        ASSERT_TRUE(click("TitleButtonSetting.OnClick#close"));
        EXPECT_FALSE(frozen());
        ask({{"op", "step"}, {"frames", 30}});
        EXPECT_FALSE(visible("TitleManager.settingPanel"));
        // Closing the panel returns to play: the game's gear stays, and the title's does not come
        // back although the panel belongs to TitleManager.
        EXPECT_TRUE(visible("GameManager.SettingButton"));
        EXPECT_FALSE(visible("TitleButtonSetting.OnClick"));
    }
}

// Leaving the farm is playing: the title goes and the gear in play takes over.
TEST(SettingsInPlay, GoingToTheStoreUnderTheTitleLeavesTheTitle) {
    headless::HeadlessDriver driver(GameOptions{});
    auto ask = [&](const json& r) { return json::parse(driver.Handle(r.dump())); };
    auto visible = [&](const char* name) { return ask({{"op", "ui"}, {"name", name}})["visible"].get<bool>(); };
    // The value is put in the store first, then the reload starts the game with it, and three
    // frames bring the title up.
    ask({{"op", "store_set"}, {"key", "KEY_TutorialIndex"}, {"int", 7}});
    ask({{"op", "reload"}});
    ask({{"op", "step"}, {"frames", 3}});
    ASSERT_TRUE(visible("TitleManager"));
    // The store button is pressed while the title is still showing. The scene has changed by the
    // time the press returns, and the title must be gone with it.
    ASSERT_TRUE(ask({{"op", "click"}, {"name", "GameManager.OnButtonStoreClick"}})["ok"].get<bool>());
    EXPECT_EQ(ask({{"op", "state"}})["scene"], "Store");
    EXPECT_FALSE(visible("TitleManager"));
    EXPECT_FALSE(visible("TitleButtonSetting.OnClick"));
    EXPECT_TRUE(visible("GameManager.SettingButton"));
}

}  // namespace
}  // namespace vt
