// A backend without a device that still keeps each voice's playback clock, so a
// source stays playing for its clip's length divided by its pitch.
#include <cmath>
#include <unordered_map>

#include "platform/audio.h"

namespace vt::engine {
namespace {

// Each voice is a small state machine whose position moves only in Advance. Calls with an unknown
// voice do nothing, and queries on one answer false or 0.
class NullAudioBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return "null"; }

    Voice CreateVoice() override {
        // Ids start at 1 and are not reused after DestroyVoice, so 0, the value an unbound
        // AudioSource holds, names no voice here.
        const Voice id = ++lastVoice_;
        voices_.emplace(id, VoiceState{});
        return id;
    }
    void DestroyVoice(Voice voice) override { voices_.erase(voice); }

    void SetClip(Voice voice, AudioClipPtr clip) override {
        if (auto* v = Find(voice)) {
            // The old position means nothing in another clip, so the voice stops and has to be
            // played again.
            Halt(*v);
            v->clip = std::move(clip);
        }
    }
    void SetPitch(Voice voice, float pitch) override {
        if (auto* v = Find(voice)) v->pitch = pitch;
    }
    // Loudness has no bearing on the playback clock, so it is not kept.
    void SetVolume(Voice voice, float volume) override {}
    void SetLoop(Voice voice, bool loop) override {
        if (auto* v = Find(voice)) v->loop = loop;
    }
    void Play(Voice voice) override {
        auto* v = Find(voice);
        if (v == nullptr) return;
        // Starts from the beginning even if the voice was paused or already playing. Without a
        // clip the voice ends up stopped, which is why Advance can use the clip of a playing voice
        // unchecked.
        v->position = 0.0;
        v->state = v->clip ? State::Playing : State::Stopped;
    }
    void Pause(Voice voice) override {
        // A stopped voice must not become paused, or Resume would start it without a Play.
        if (auto* v = Find(voice); v && v->state == State::Playing) v->state = State::Paused;
    }
    void Resume(Voice voice) override {
        if (auto* v = Find(voice); v && v->state == State::Paused) v->state = State::Playing;
    }
    void Stop(Voice voice) override {
        if (auto* v = Find(voice)) Halt(*v);
    }
    bool IsPlaying(Voice voice) const override {
        const auto it = voices_.find(voice);
        return it != voices_.end() && it->second.state == State::Playing;
    }
    double Position(Voice voice) const override {
        const auto it = voices_.find(voice);
        return it == voices_.end() ? 0.0 : it->second.position;
    }
    // Pausing the listener freezes all positions in Advance but leaves each voice's state alone,
    // so IsPlaying stays true meanwhile.
    void SetListener(float volume, bool paused) override { paused_ = paused; }

    void Advance(double realSeconds) override {
        if (paused_ || realSeconds <= 0.0) return;
        for (auto& [id, v] : voices_) {
            if (v.state != State::Playing) continue;
            const double length = v.clip->Length();
            // Pitch scales the speed: a 2 second clip at pitch 2 ends after 1 real second.
            v.position += realSeconds * v.pitch;
            // A hair of slack so that frame steps summing to the length end it.
            if (v.position + 1e-6 < length) continue;
            // The remainder keeps the overshoot, so loops do not drift: position 2.3 in a 2 second
            // clip becomes 0.3, even after a step spanning several rounds. A clip of zero length
            // halts despite looping, since fmod by zero is not a number.
            if (v.loop && length > 0.0)
                v.position = std::fmod(v.position, length);
            else
                Halt(v);
        }
    }

private:
    enum class State { Stopped, Playing, Paused };
    struct VoiceState {
        AudioClipPtr clip;
        float pitch = 1.0f;
        bool loop = false;
        State state = State::Stopped;
        double position = 0.0;
    };

    static void Halt(VoiceState& v) {
        v.state = State::Stopped;
        v.position = 0.0;
    }
    VoiceState* Find(Voice voice) {
        const auto it = voices_.find(voice);
        return it == voices_.end() ? nullptr : &it->second;
    }

    std::unordered_map<Voice, VoiceState> voices_;
    Voice lastVoice_ = 0;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace vt::engine
