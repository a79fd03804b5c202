// Audio sources and the listener. A source keeps its own settings and mirrors them
// onto a voice of the audio system's backend once it is bound.
#include <algorithm>

#include "platform/audio.h"
#include "platform/log.h"

namespace vt::engine {
namespace {
constexpr float kMinPitch = 0.01f;  // devices reject zero and negative pitch
}

// Attach handed the system a pointer to this source, so one that is still bound has to be detached
// before its memory goes.
AudioSource::~AudioSource() {
    if (system_ != nullptr) system_->Detach(this);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    // The null backend halts a voice when its clip changes, so a pause left over from the old clip
    // no longer applies.
    paused_ = false;
    if (system_ != nullptr) system_->Backend().SetClip(voice_, clip_);
}

void AudioSource::SetPitch(float pitch) {
    // The raised value is what gets stored, so 0 or -1 reads back as 0.01 and a later Bind pushes
    // the same number.
    pitch_ = std::max(pitch, kMinPitch);
    if (system_ != nullptr) system_->Backend().SetPitch(voice_, pitch_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (system_ != nullptr) system_->Backend().SetVolume(voice_, volume_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (system_ != nullptr) system_->Backend().SetLoop(voice_, loop_);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warn("an audio source on \"" + Object().Name() + "\" cannot play while disabled");
        return;
    }
    // Tries to bind again in case the audio system was not there yet at Awake. The warning is
    // given once per source, as Play may be called often.
    if (system_ == nullptr && !Bind()) {
        if (!warnedUnbound_) Log::Warn("no audio system is running; \"" + Object().Name() + "\" stays silent");
        warnedUnbound_ = true;
        return;
    }
    paused_ = false;
    if (clip_ == nullptr) return;
    system_->Backend().Play(voice_);
    // Reached only after the backend was told to play, so refused calls and sources without a clip
    // are not counted.
    system_->CountPlay(*clip_);
}

void AudioSource::Stop() {
    paused_ = false;
    if (system_ != nullptr) system_->Backend().Stop(voice_);
}

void AudioSource::Pause() {
    // IsPlaying is true only for a bound source, so system_ can be used below without another
    // check.
    if (!IsPlaying()) return;
    system_->Backend().Pause(voice_);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!IsPaused()) return;
    // Pause sets this flag only on a bound source and Unbind clears it along with system_, so a
    // paused source has a system to resume on.
    paused_ = false;
    system_->Backend().Resume(voice_);
}

bool AudioSource::IsPlaying() const { return system_ != nullptr && system_->Backend().IsPlaying(voice_); }

double AudioSource::Time() const { return system_ != nullptr ? system_->Backend().Position(voice_) : 0.0; }

// Failure is ignored here because Play binds on demand.
void AudioSource::Awake() { Bind(); }

// Happens on each enable, not just the first. As OnDisable stops the voice, the clip starts over
// and does not resume.
void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_ != nullptr) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (system_ != nullptr) system_->Detach(this);
}

void AudioSource::Inspect(Inspector& out) const {
    out.Field("clip", clip_ ? std::string_view(clip_->Name()) : std::string_view());
    out.Field("isPlaying", IsPlaying());
    out.Field("isPaused", IsPaused());
    out.Field("time", Time());
    out.Field("pitch", pitch_);
    out.Field("volume", volume_);
    out.Field("loop", loop_);
}

bool AudioSource::Bind() {
    if (system_ != nullptr) return true;
    AudioSystem* audio = GetScene().App().GetSubsystem<AudioSystem>();
    if (audio == nullptr) return false;
    // Both system_ and voice_ must be set before PushSettings, which uses them to reach the
    // backend.
    system_ = audio;
    voice_ = audio->Attach(this);
    PushSettings();
    return true;
}

// Setters called before binding only changed the fields, so a new voice has to be given all four
// settings at once.
void AudioSource::PushSettings() {
    auto& backend = system_->Backend();
    backend.SetClip(voice_, clip_);
    backend.SetPitch(voice_, pitch_);
    backend.SetVolume(voice_, volume_);
    backend.SetLoop(voice_, loop_);
}

// Clears only what belongs to the system. Clip, pitch, volume and loop stay, so a later Bind can
// restore them on another voice.
void AudioSource::Unbind() {
    system_ = nullptr;
    voice_ = 0;
    paused_ = false;
}

void AudioListener::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

// A listener is registered only while enabled. Without an audio system this does nothing, and the
// lookup is not repeated until the next enable.
void AudioListener::OnEnable() {
    if (auto* audio = GetScene().App().GetSubsystem<AudioSystem>()) audio->AddListener(this);
}

void AudioListener::OnDisable() {
    if (auto* audio = GetScene().App().GetSubsystem<AudioSystem>()) audio->RemoveListener(this);
}

void AudioListener::Inspect(Inspector& out) const {
    out.Field("volume", volume_);
    out.Field("pause", paused_);
}

}  // namespace vt::engine
