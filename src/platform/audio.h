#pragma once
// Sound: immutable clips kept in a library by resource folder, audio sources and
// the listener as components, and the audio system that drives a backend. The
// null backend keeps the same timing as a device (a source plays for its clip's
// length), so anything that pools or waits on sources runs the same headless.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace vt {
namespace engine {

// Interleaved signed 16-bit PCM with a name and the resource folder it lives in.
// A clip either holds its samples or is made on demand by a render function
// (the synthesised bank): the null backend needs only the length, and a device
// renders each clip once into a buffer of its own, so no copy of the PCM has to
// stay on our side.
class AudioClip {
public:
    using Render = std::function<std::vector<std::int16_t>()>;

    AudioClip(std::string name, std::string folder, int sampleRate, int channels, std::vector<std::int16_t> samples);
    // `render` must give frames * channels samples each time it is called.
    AudioClip(std::string name, std::string folder, int sampleRate, int channels, std::size_t frames, Render render);

    const std::string& Name() const { return name_; }
    const std::string& Folder() const { return folder_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // The samples held, or rendered anew for the caller to keep or drop.
    std::vector<std::int16_t> Pcm() const;
    std::size_t FrameCount() const { return frames_; }
    double Length() const;  // seconds at pitch 1

private:
    std::string name_;
    std::string folder_;
    int sampleRate_;
    int channels_;
    std::size_t frames_;
    std::vector<std::int16_t> samples_;
    Render render_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Clips by folder and name. Adding a clip under a name its folder already holds
// replaces the earlier one in place, so folder order stays the order of first adds.
class AudioClipLibrary {
public:
    AudioClipPtr Add(AudioClip clip);
    AudioClipPtr Find(std::string_view folder, std::string_view name) const;
    std::vector<AudioClipPtr> InFolder(std::string_view folder) const;
    std::vector<AudioClipPtr> All() const;  // folder by folder
    std::size_t Size() const;

private:
    std::map<std::string, std::vector<AudioClipPtr>, std::less<>> folders_;
};

// What a sound device offers: voices that play one clip each. Voice 0 is never
// handed out. Playback runs on the device's clock; Advance gives backends without
// one (the null backend) the real time that passed.
class AudioBackend {
public:
    using Voice = std::uint32_t;
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;
    virtual Voice CreateVoice() = 0;
    virtual void DestroyVoice(Voice voice) = 0;
    // Stops the voice first: a playing voice never switches clips.
    virtual void SetClip(Voice voice, AudioClipPtr clip) = 0;
    virtual void SetPitch(Voice voice, float pitch) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void SetLoop(Voice voice, bool loop) = 0;
    virtual void Play(Voice voice) = 0;  // from the start of the clip
    virtual void Pause(Voice voice) = 0;
    virtual void Resume(Voice voice) = 0;  // only a paused voice
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual double Position(Voice voice) const = 0;  // seconds into the clip
    // Master volume and a pause of everything, from the audio listener.
    virtual void SetListener(float volume, bool paused) = 0;
    virtual void Advance(double realSeconds) = 0;
    // Every clip of the library is offered once, when it is added or the
    // backend is set: a device copies the PCM into its own buffer then, so
    // nothing is rendered or uploaded while the game plays.
    virtual void Preload(const AudioClipPtr& clip) {}
};

std::unique_ptr<AudioBackend> MakeNullAudioBackend();

class AudioSystem;

// Plays one clip at a time. Disabling or destroying its object stops it.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const AudioClipPtr& Clip() const { return clip_; }
    void SetClip(AudioClipPtr clip);  // stops what was playing
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);  // kept above zero
    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    // Starts the clip whenever the source becomes enabled.
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the clip from the beginning, restarting it if it was playing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const { return paused_ && voice_ != 0; }
    double Time() const;  // playback position in seconds

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(Inspector& out) const override;

private:
    friend class AudioSystem;
    bool Bind();
    void PushSettings();  // clip, pitch, volume and loop onto the voice
    void Unbind();        // the system or its backend goes away

    AudioSystem* system_ = nullptr;
    AudioBackend::Voice voice_ = 0;
    AudioClipPtr clip_;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool paused_ = false;
    bool warnedUnbound_ = false;
};

// Where the sound is heard: master volume and a pause of all sources. The first
// enabled listener counts; with none, sound plays at full volume.
class AudioListener : public Component {
public:
    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]
    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& out) const override;

private:
    float volume_ = 1.0f;
    bool paused_ = false;
};

// The clip library, the backend and the sources playing on it. Playback advances
// on real time at the start of each frame, so sound goes on while the game's time
// scale is 0.
class AudioSystem : public Subsystem {
public:
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioClipPtr AddClip(AudioClip clip);
    AudioClipPtr AddClip(std::string name, std::string folder, int sampleRate, int channels,
                         std::vector<std::int16_t> samples);
    void AddClips(std::vector<AudioClip> clips);
    const AudioClipLibrary& Clips() const { return library_; }
    AudioClipPtr FindClip(std::string_view folder, std::string_view name) const { return library_.Find(folder, name); }

    // Null restores the null backend. Sources move over stopped, settings kept.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() const { return *backend_; }

    // Statistics for tests and the debug overlay.
    int PlayCount(std::string_view clipName) const;
    std::vector<AudioSource*> PlayingSources() const;
    std::size_t SourceCount() const { return sources_.size(); }

    void BeginFrame() override;

private:
    friend class AudioSource;
    friend class AudioListener;
    AudioBackend::Voice Attach(AudioSource* source);
    void Detach(AudioSource* source);
    void CountPlay(const AudioClip& clip);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);

    AudioClipLibrary library_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::map<std::string, int, std::less<>> playCounts_;
};

// The clip library of the running application, by resource folder.
class AudioClips {
public:
    static std::vector<AudioClipPtr> LoadAll(std::string_view folder);
    // Null, with a log line, when the folder holds no clip of that name.
    static AudioClipPtr Load(std::string_view folder, std::string_view name);
};

}  // namespace engine

using engine::AudioBackend;
using engine::AudioClip;
using engine::AudioClipLibrary;
using engine::AudioClipPtr;
using engine::AudioClips;
using engine::AudioListener;
using engine::AudioSource;
using engine::AudioSystem;
using engine::MakeNullAudioBackend;

}  // namespace vt
