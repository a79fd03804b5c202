/*
 * Runs the sound, music and vibration managers inside the core fixture and checks what reaches the
 * audio and device layers. MainManager::CreateSelf builds the managers, one frame starts them, and
 * only then are their instances fetched. The tests change settings through UserData and watch the
 * managers react, partly through sources and partly through play counts. The last tests cover when
 * cached settings reach the store and how a singleton component is chosen.
 */
#include <gtest/gtest.h>

#include "core/bgm_manager.h"
#include "core/custom_vibration.h"
#include "core/main_manager.h"
#include "core/se_manager.h"
#include "core_fixture.h"
#include "platform/device.h"

namespace vt {
namespace {

class SoundManagers : public ::testing::Test {
protected:
    void SetUp() override {
        MainManager::CreateSelf();
        f.Frames(1);  // managers start: they read the mute settings
        se = SEManager::Instance();
        bgm = BGMManager::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use both
        // pointers unchecked.
        ASSERT_NE(se, nullptr);
        ASSERT_NE(bgm, nullptr);
    }
    // Counts sources playing at this moment; PlayCount on the audio system instead keeps the total
    // of sounds started.
    int PlayingSe() const {
        int n = 0;
        for (auto* s : se->Sources()) n += s->IsPlaying() ? 1 : 0;
        return n;
    }
    testing::CoreFixture f;
    SEManager* se = nullptr;
    BGMManager* bgm = nullptr;
};

TEST_F(SoundManagers, MainManagerBuildsThePersistentManagers) {
    auto* root = f.App().GetScene().Find("MainManager");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->Persistent());
    for (const char* child : {"SceneNavigator", "AudioManager", "AnalyticController"})
        EXPECT_NE(root->FindChild(child), nullptr) << child;
    EXPECT_EQ(se->Sources().size(), 30u);
    EXPECT_EQ(bgm->Sources().size(), 1u);
    EXPECT_TRUE(bgm->Sources()[0]->Loop());
    EXPECT_FLOAT_EQ(bgm->Sources()[0]->Volume(), 0.5f);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
}

TEST_F(SoundManagers, MutedEffectsPlayNothingUntilUnmuted) {
    UserData::SetIsMute(true);
    se->PlaySE("Click");
    EXPECT_EQ(PlayingSe(), 0);
    UserData::SetIsMute(false);
    se->PlaySE("Click");
    EXPECT_EQ(PlayingSe(), 1);
}

TEST_F(SoundManagers, ThirtyOneSoundsInOneFramePlayThirty) {
    // The pool has 30 sources. The 31st request is dropped: the play count also stays at 30, so no
    // busy source was restarted for it.
    for (int i = 0; i < 31; ++i) se->PlaySE("Result_total");
    EXPECT_EQ(PlayingSe(), 30);
    EXPECT_EQ(f.Audio().PlayCount("Result_total"), 30);
}

TEST_F(SoundManagers, StopSeStopsOnlyThatClip) {
    se->PlaySE("SE_unlocking");
    // Two sources carry the same clip, so StopSE has to go on after its first match.
    se->PlaySE("SE_unlocking");
    se->PlaySE("sunshine");
    se->StopSE("SE_unlocking");
    ASSERT_EQ(PlayingSe(), 1);
    for (auto* s : se->Sources())
        if (s->IsPlaying()) EXPECT_EQ(s->Clip()->Name(), "sunshine");
    se->StopSE("nothing plays this");
    EXPECT_EQ(PlayingSe(), 1);
}

TEST_F(SoundManagers, UnknownOrEmptyNamesChangeNoSource) {
    const int warnings = Log::WarningCount();
    se->PlaySE("");
    se->PlaySE("NoSuchSound");
    EXPECT_EQ(PlayingSe(), 0);
    // One warning for the empty name and one for the unknown name.
    EXPECT_EQ(Log::WarningCount(), warnings + 2);
}

TEST_F(SoundManagers, DelayedSoundChecksMuteWhenItFallsDue) {
    se->PlaySE("Click", 0.5f);
    EXPECT_EQ(PlayingSe(), 0);
    UserData::SetIsMute(true);
    // At 60 frames a second, 40 frames are about 0.67 s, past the 0.5 s delay. The mute was set
    // after the request, so it must be checked when the sound is due.
    f.Frames(40);
    EXPECT_EQ(f.Audio().PlayCount("Click"), 0);
    UserData::SetIsMute(false);
    se->PlaySE("Click", 0.5f);
    f.Frames(40);
    EXPECT_EQ(f.Audio().PlayCount("Click"), 1);
}

TEST_F(SoundManagers, MusicFollowsItsMuteSetting) {
    bgm->PlayBGM("BGM_Forest_Light_Wind");
    EXPECT_TRUE(bgm->IsPlaying());
    UserData::SetIsMuteBGM(true);
    EXPECT_FALSE(bgm->IsPlaying());
    // A request made while muted starts nothing; unmuting below brings the music back without
    // another PlayBGM.
    bgm->PlayBGM("BGM_Forest_Light_Wind");
    EXPECT_FALSE(bgm->IsPlaying());
    UserData::SetIsMuteBGM(false);
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_EQ(bgm->Sources()[0]->Clip()->Name(), "BGM_Forest_Light_Wind");
}

TEST_F(SoundManagers, VibrationOnlyWhenAllowed) {
    const int before = Device::VibrationCount();
    // None of the kinds 0 to 4 reaches the device through Do; only Vibrate() raises the count.
    for (int kind = 0; kind <= 4; ++kind) CustomVibration::Do(static_cast<EVibrationType>(kind));
    EXPECT_EQ(Device::VibrationCount(), before);
    UserData::SetIsVibrate(false);
    CustomVibration::Vibrate();
    EXPECT_EQ(Device::VibrationCount(), before);
    UserData::SetIsVibrate(true);
    CustomVibration::Vibrate();
    EXPECT_EQ(Device::VibrationCount(), before + 1);
}

TEST_F(SoundManagers, PauseAndQuitSaveTheCachedSettings) {
    UserData::SetIsMute(true);
    // The setter changes just the cached value. Pausing writes it, and so does quitting, which is
    // checked with the second setting.
    EXPECT_FALSE(f.Store().HasKey("IS_MUTE_KEY"));
    f.App().Pause(true);
    EXPECT_EQ(f.Store().GetString("IS_MUTE_KEY"), "IS_MUTE_KEY");
    UserData::SetIsVibrate(false);
    f.App().Quit();
    EXPECT_EQ(f.Store().GetString("IS_VIBRATE_KEY", "x"), "");
}

struct Single : SingletonComponent<Single> {
    int inits = 0;
    void Init() override { ++inits; }
};

TEST(SingletonComponent, InitRunsOnceAndDuplicatesAreReported) {
    testing::CoreFixture f;
    EXPECT_EQ(Single::Instance(), nullptr);  // " is nothing"
    auto* first = f.App().GetScene().CreateObject("a")->AddComponent<Single>();
    // Init has already run when AddComponent returns, without a frame being stepped.
    EXPECT_EQ(first->inits, 1);
    const int warnings = Log::WarningCount();
    auto* second = f.App().GetScene().CreateObject("b")->AddComponent<Single>();
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_EQ(Single::Instance(), first);
    EXPECT_EQ(second->inits, 0);
    // The frame after Destroy lets the removal take effect before the instance is asked for again.
    f.App().GetScene().Destroy(&first->Object());
    f.Frames(1);
    EXPECT_EQ(Single::Instance(), second);  // the next one found, initialised on access
    EXPECT_EQ(second->inits, 1);
}

}  // namespace
}  // namespace vt
