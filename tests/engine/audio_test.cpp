/*
 * Checks audio playback by counting whole application frames, without waiting on a sound device.
 * The fixture builds one application with its audio system and three silent clips; tests attach
 * sources to scene objects, start them and step frames to the point where they should still be
 * playing or have just ended. Expected positions and end frames follow from clip length, rate and
 * pitch. A recording backend, swapped in at run time, shows which settings and clips get to the
 * device, and clips with a counting render function show when samples are really made.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/audio.h"
#include "platform/log.h"

namespace vt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = 1200;  // 20 samples per frame, so clip lengths fall on frames

// The cast comes before the multiplication, so a fractional frame is dropped for all channels
// together and the buffer holds whole frames: 0.25 s in stereo is 300 frames and 600 samples.
std::vector<std::int16_t> Silence(double seconds, int channels = 1) {
    return std::vector<std::int16_t>(static_cast<std::size_t>(seconds * kRate) * channels, 0);
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() : audio(app.AddSubsystem<AudioSystem>()) {
        half = audio.AddClip("Half", "Audio/SE", kRate, 1, Silence(0.5));  // 30 frames
        audio.AddClip("Stereo", "Audio/SE", kRate, 2, Silence(0.25, 2));
        audio.AddClip("Forest", "Audio/BGM", kRate, 2, Silence(1.0, 2));
    }

    // The scene owns the object and its component, so the returned pointer is only good until that
    // object is destroyed.
    AudioSource* MakeSource(AudioClipPtr clip, const std::string& name = "speaker") {
        auto* s = app.GetScene().CreateObject(name)->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame(kFrame);
    }

    // Declaration order matters: app must be constructed before audio, whose initializer adds the
    // subsystem to it.
    Application app;
    AudioSystem& audio;
    AudioClipPtr half;
};

TEST_F(AudioTest, ClipLengthFollowsRateAndChannels) {
    // Stereo has as many samples as Half, 600, but two channels share them, so it lasts 600 / 2 /
    // 1200 = 0.25 s.
    EXPECT_DOUBLE_EQ(half->Length(), 0.5);
    EXPECT_DOUBLE_EQ(audio.FindClip("Audio/SE", "Stereo")->Length(), 0.25);
    // A frame here is one sample per channel, so Forest's 2400 samples count as 1200.
    EXPECT_EQ(audio.FindClip("Audio/BGM", "Forest")->FrameCount(), static_cast<std::size_t>(kRate));
}

TEST_F(AudioTest, NonLoopingSourcePlaysForClipLengthOverPitchThenStops) {
    struct Case {
        float pitch;
        int frames;  // length / pitch in frames
    };
    for (const Case c : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.5f, 60}}) {
        SCOPED_TRACE(c.pitch);
        auto* s = MakeSource(half);
        s->SetPitch(c.pitch);
        s->Play();
        EXPECT_TRUE(s->IsPlaying());
        Frames(c.frames - 1);
        EXPECT_TRUE(s->IsPlaying());
        // Time is a position inside the clip, not time elapsed: at pitch 2, 14 frames give 14 / 60
        // * 2, about 0.467 s.
        EXPECT_NEAR(s->Time(), (c.frames - 1) * kFrame * c.pitch, 1e-4);
        EXPECT_EQ(audio.PlayingSources(), std::vector<AudioSource*>{s});
        Frames(1);
        EXPECT_FALSE(s->IsPlaying());
        EXPECT_TRUE(audio.PlayingSources().empty());
        app.GetScene().Destroy(&s->Object());
    }
    // The count is kept per clip name across sources, and outlasts the destroyed ones.
    EXPECT_EQ(audio.PlayCount("Half"), 3);
}

TEST_F(AudioTest, LoopingSourcePlaysUntilStopped) {
    auto* s = MakeSource(half);
    s->SetLoop(true);
    s->Play();
    // 132 frames over a 30-frame clip leave 12, so the position has wrapped to 0.2 s instead of
    // growing to 2.2 s.
    Frames(30 * 4 + 12);  // four lengths and a bit
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 12 * kFrame, 1e-3);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(audio.PlayingSources().empty());
    EXPECT_EQ(audio.PlayCount("Half"), 1);  // a loop is one play
}

TEST_F(AudioTest, PlayRestartsAndChangingTheClipStops) {
    auto* s = MakeSource(half);
    s->Play();
    Frames(20);
    s->Play();
    Frames(20);  // would have ended without the restart
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(audio.PlayCount("Half"), 2);

    // Ten frames of the restarted clip are still left here, so the stop comes from changing the
    // clip and not from reaching its end.
    s->SetClip(audio.FindClip("Audio/SE", "Stereo"));
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    EXPECT_EQ(s->Clip()->Name(), "Stereo");
    EXPECT_EQ(audio.PlayCount("Stereo"), 1);
}

TEST_F(AudioTest, PauseFreezesPositionAndUnPauseFinishesTheRest) {
    auto* s = MakeSource(half);
    s->Play();
    Frames(10);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    // Far longer than the clip itself, so a position that still crept forward would show.
    Frames(100);
    EXPECT_NEAR(s->Time(), 10 * kFrame, 1e-4);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    // 10 of the 30 frames were played before the pause, which leaves exactly 20: still playing
    // after 19, ended after one more.
    Frames(19);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
    s->UnPause();  // nothing left to resume
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, DisablingOrDestroyingTheOwnerStops) {
    auto* byObject = MakeSource(half, "object");
    auto* byComponent = MakeSource(half, "component");
    auto* byDestroy = MakeSource(half, "destroyed");
    for (auto* s : {byObject, byComponent, byDestroy}) {
        // Looping rules out the end of the clip as the reason for any of the three stops.
        s->SetLoop(true);
        s->Play();
    }
    Frames(1);
    byObject->Object().SetActive(false);
    byComponent->SetEnabled(false);
    app.GetScene().Destroy(&byDestroy->Object());
    Frames(1);
    EXPECT_TRUE(audio.PlayingSources().empty());
    EXPECT_EQ(audio.SourceCount(), 2u);  // the destroyed one let go of its voice

    byObject->Object().SetActive(true);  // re-enabling does not resume
    EXPECT_FALSE(byObject->IsPlaying());
    byComponent->Play();  // a disabled source refuses, with a log line
    EXPECT_FALSE(byComponent->IsPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheSourceIsEnabled) {
    auto* object = app.GetScene().CreateObject("held");
    // The object is inactive while its components are set up, so clip and flag are both in place
    // when SetActive(true) enables them.
    object->SetActive(false);
    auto* eager = object->AddComponent<AudioSource>();
    eager->SetClip(half);
    eager->SetPlayOnAwake(true);
    auto* quiet = object->AddComponent<AudioSource>();
    quiet->SetClip(half);
    EXPECT_FALSE(quiet->PlayOnAwake());
    object->SetActive(true);
    EXPECT_TRUE(eager->IsPlaying());
    EXPECT_FALSE(quiet->IsPlaying());
}

TEST_F(AudioTest, PlaybackRunsOnRealTimeWhileGameTimeIsStopped) {
    // Scale 0 holds GameTime at zero, yet the clip still ends on its 30th frame, so playback must
    // not be advanced by scaled time.
    Time::SetTimeScale(0.0f);
    auto* s = MakeSource(half);
    s->Play();
    Frames(29);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Time::GameTime(), 0.0);
}

TEST_F(AudioTest, PausedListenerHoldsEverySource) {
    auto* listener = app.GetScene().CreateObject("ears")->AddComponent<AudioListener>();
    auto* s = MakeSource(half);
    s->Play();
    Frames(10);
    listener->SetPaused(true);
    Frames(100);
    // Unlike Pause on the source, a paused listener freezes the position but leaves the source
    // reporting that it plays.
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 10 * kFrame, 1e-4);
    listener->SetPaused(false);
    Frames(20);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, ClipsLoadByFolder) {
    auto names = [](const std::vector<AudioClipPtr>& clips) {
        std::vector<std::string> out;
        for (const auto& c : clips) out.push_back(c->Name());
        return out;
    };
    EXPECT_EQ(names(AudioClips::LoadAll("Audio/SE")), (std::vector<std::string>{"Half", "Stereo"}));
    EXPECT_EQ(names(AudioClips::LoadAll("Audio/BGM")), (std::vector<std::string>{"Forest"}));
    EXPECT_TRUE(AudioClips::LoadAll("Audio/Voice").empty());
    // Compares pointers: Load hands out the very clip that AddClip returned, not a copy.
    EXPECT_EQ(AudioClips::Load("Audio/SE", "Half"), half);
    EXPECT_EQ(audio.Clips().Size(), 3u);

    // The warning count is cumulative, so take a baseline and check the difference; each of the
    // two failed loads adds one.
    const int warnings = Log::WarningCount();
    EXPECT_EQ(AudioClips::Load("Audio/SE", "Missing"), nullptr);
    EXPECT_EQ(AudioClips::Load("Audio/SE", "Forest"), nullptr);  // lives in the other folder
    EXPECT_EQ(Log::WarningCount(), warnings + 2);
}

TEST_F(AudioTest, LaterClipWithTheSameNameReplacesTheEarlier) {
    // Folder and name together identify a clip. The first entry replaces Half in Audio/SE, which
    // stays at two clips, while the second stands beside it in Audio/BGM.
    audio.AddClips({AudioClip("Half", "Audio/SE", kRate, 1, Silence(2.0)),
                    AudioClip("Half", "Audio/BGM", kRate, 1, Silence(3.0))});
    const auto se = AudioClips::LoadAll("Audio/SE");
    ASSERT_EQ(se.size(), 2u);
    EXPECT_EQ(se[0]->Name(), "Half");
    EXPECT_DOUBLE_EQ(se[0]->Length(), 2.0);
    EXPECT_DOUBLE_EQ(AudioClips::Load("Audio/BGM", "Half")->Length(), 3.0);
    EXPECT_DOUBLE_EQ(half->Length(), 0.5);  // holders of the old clip keep it intact
}

// Uses plain TEST because the fixture would add the AudioSystem whose absence is being tested.
TEST(AudioWithoutSystem, SourceStaysSilentWithALogLine) {
    Application app;
    auto* s = app.GetScene().CreateObject("speaker")->AddComponent<AudioSource>();
    // With no system to register it in, the clip is built directly and handed to the source.
    s->SetClip(std::make_shared<const AudioClip>("Click", "Audio/SE", kRate, 1, Silence(0.1)));
    const int warnings = Log::WarningCount();
    s->Play();
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Log::WarningCount(), warnings + 1);  // once per source
    EXPECT_EQ(AudioClips::Load("Audio/SE", "Click"), nullptr);
    // A frame must also run through with a source present and no audio system.
    app.Frame(kFrame);
}

// Records what reaches the device, playing through the null backend underneath.
class SpyBackend final : public AudioBackend {
public:
    // Kept outside the backend because SetBackend takes ownership of the spy, while the test still
    // needs to read the record.
    struct Seen {
        std::map<Voice, float> volume;
        std::map<Voice, std::string> clip;
        std::vector<std::string> preloaded;
        // Negative until SetListener is first called, so a missing call can't pass for a real
        // volume.
        float listenerVolume = -1.0f;
    };
    // The record is not owned. SetClip, SetVolume, SetListener and Preload write to it, so it must
    // be alive whenever one of them runs.
    explicit SpyBackend(Seen* seen) : seen_(seen) {}

    std::string_view Name() const override { return "spy"; }
    // Voices come from the inner backend, so the same handles serve as map keys here and pass
    // through unchanged.
    Voice CreateVoice() override { return inner_->CreateVoice(); }
    void DestroyVoice(Voice v) override { inner_->DestroyVoice(v); }
    void SetClip(Voice v, AudioClipPtr clip) override {
        // The name has to be read before the move below gives the pointer away; a null clip is
        // accepted.
        seen_->clip[v] = clip ? clip->Name() : "";
        inner_->SetClip(v, std::move(clip));
    }
    void SetPitch(Voice v, float pitch) override { inner_->SetPitch(v, pitch); }
    void SetVolume(Voice v, float volume) override {
        // Only the latest value per voice is kept.
        seen_->volume[v] = volume;
        inner_->SetVolume(v, volume);
    }
    void SetLoop(Voice v, bool loop) override { inner_->SetLoop(v, loop); }
    void Play(Voice v) override { inner_->Play(v); }
    void Pause(Voice v) override { inner_->Pause(v); }
    void Resume(Voice v) override { inner_->Resume(v); }
    void Stop(Voice v) override { inner_->Stop(v); }
    bool IsPlaying(Voice v) const override { return inner_->IsPlaying(v); }
    double Position(Voice v) const override { return inner_->Position(v); }
    void SetListener(float volume, bool paused) override {
        seen_->listenerVolume = volume;
        inner_->SetListener(volume, paused);
    }
    void Advance(double seconds) override { inner_->Advance(seconds); }
    void Preload(const AudioClipPtr& clip) override {
        seen_->preloaded.push_back(clip->Folder() + "/" + clip->Name());
        inner_->Preload(clip);
    }

private:
    Seen* seen_;
    std::unique_ptr<AudioBackend> inner_ = MakeNullAudioBackend();
};

TEST_F(AudioTest, SwappedBackendTakesOverSourcesWithTheirSettings) {
    auto* s = MakeSource(half);
    s->SetVolume(0.25f);
    s->SetLoop(true);
    s->Play();
    // Set before the swap, so the 0.5 checked later shows that the new backend is told the
    // listener volume too.
    app.GetScene().CreateObject("ears")->AddComponent<AudioListener>()->SetVolume(0.5f);

    SpyBackend::Seen seen;
    audio.SetBackend(std::make_unique<SpyBackend>(&seen));
    EXPECT_EQ(audio.Backend().Name(), "spy");
    EXPECT_FALSE(s->IsPlaying());  // sounds do not carry across devices
    // One source means one voice. This is an ASSERT because the next lines dereference begin(),
    // which an empty map does not allow.
    ASSERT_EQ(seen.volume.size(), 1u);
    EXPECT_FLOAT_EQ(seen.volume.begin()->second, 0.25f);
    EXPECT_EQ(seen.clip.begin()->second, "Half");

    s->Play();
    // Three full lengths, which a source that lost its loop setting in the swap would not survive.
    Frames(30 * 3);
    EXPECT_TRUE(s->IsPlaying());  // still looping on the new backend
    EXPECT_FLOAT_EQ(seen.listenerVolume, 0.5f);

    // Null does not leave the system without a backend; the null backend takes over.
    audio.SetBackend(nullptr);
    EXPECT_EQ(audio.Backend().Name(), "null");
}

// A clip made on demand: its render function counts its calls.
struct RenderedClip {
    int renders = 0;
    // The clip's declared length comes from seconds, while samplesGiven sets what the render
    // function returns, so the two can be made to disagree.
    AudioClip Make(const std::string& name, double seconds, std::size_t samplesGiven) {
        const auto frames = static_cast<std::size_t>(seconds * kRate);
        // The lambda captures this, so the RenderedClip must outlive any rendering of its clip.
        // The sample value 7 can be told apart from zero padding.
        return AudioClip(name, "Audio/SE", kRate, 1, frames, [this, samplesGiven] {
            ++renders;
            return std::vector<std::int16_t>(samplesGiven, 7);
        });
    }
};

TEST_F(AudioTest, RenderedClipPlaysForItsLengthWithoutBeingRendered) {
    RenderedClip made;
    AudioClipPtr clip = audio.AddClip(made.Make("Made", 0.5, Silence(0.5).size()));
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
    auto* s = MakeSource(clip);
    s->Play();
    Frames(29);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(made.renders, 0);  // the null backend times the clip by its length alone
    // Asking for the samples is what triggers the render, so this must come after the check for
    // zero renders.
    EXPECT_EQ(clip->Pcm(), std::vector<std::int16_t>(Silence(0.5).size(), 7));
    EXPECT_EQ(made.renders, 1);
}

TEST_F(AudioTest, RenderedClipOfTheWrongSizeKeepsItsLength) {
    struct Case {
        std::size_t given;
    };
    const std::size_t want = Silence(0.25).size();
    // The clip wants 300 samples and gets 260, 340 or 0. It ends up with 300 each time: 40 zeros
    // added, 40 samples dropped, or all silence.
    for (const Case c : {Case{want - 40}, Case{want + 40}, Case{0}}) {
        SCOPED_TRACE(c.given);
        RenderedClip made;
        const int warnings = Log::WarningCount();
        // The clip is a temporary that is gone after this statement, so its samples are copied
        // into a local vector.
        const std::vector<std::int16_t> pcm = made.Make("Odd", 0.25, c.given).Pcm();
        ASSERT_EQ(pcm.size(), want);
        EXPECT_EQ(pcm.front(), c.given > 0 ? 7 : 0);
        EXPECT_EQ(pcm.back(), c.given >= want ? 7 : 0);  // padded with silence
        EXPECT_EQ(Log::WarningCount(), warnings + 1);
    }
}

TEST_F(AudioTest, ABackendIsOfferedEveryClipOnceWhenSetAndEachLaterOneWhenAdded) {
    SpyBackend::Seen seen;
    audio.SetBackend(std::make_unique<SpyBackend>(&seen));
    // Clips arrive ordered by folder and then name, not as added: the fixture adds Forest last,
    // yet it comes first.
    EXPECT_EQ(seen.preloaded, (std::vector<std::string>{"Audio/BGM/Forest", "Audio/SE/Half", "Audio/SE/Stereo"}));
    RenderedClip made;
    audio.AddClip(made.Make("Late", 0.5, Silence(0.5).size()));
    audio.AddClips({AudioClip("Later", "Audio/SE", kRate, 1, Silence(0.1))});
    // Three at the swap plus one for each addition; offering the old clips again would make it
    // more than five.
    EXPECT_EQ(seen.preloaded.size(), 5u);
    EXPECT_EQ(seen.preloaded[3], "Audio/SE/Late");
    EXPECT_EQ(seen.preloaded[4], "Audio/SE/Later");
    EXPECT_EQ(made.renders, 0);  // offering a clip is not rendering it; the device decides
}

}  // namespace
}  // namespace vt
