// One AL source per voice; one AL buffer per clip, uploaded when the clip is
// offered (every clip is, at start-up) and kept for the life of the backend.
// The PCM lives in OpenAL's buffer only: a rendered clip's samples are dropped
// once they are uploaded.
#include "client/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/log.h"

namespace vt::client {
namespace {

// Holds the process's stderr on /dev/null while it lives. Opening a device
// walks every sound system OpenAL knows; on a machine without sound each one
// prints its own complaints (ALSA a dozen lines), where one line of ours says
// it all.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && devnull >= 0) dup2(devnull, STDERR_FILENO);
        if (devnull >= 0) close(devnull);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// No effect sends: the game uses none, and each of OpenAL Soft's mixer voices
// (256 of them, however few sources are asked for) carries the state of every
// send, 0.75 MB in all. The browser's OpenAL has no effects to turn off.
const ALCint* ContextAttributes() {
#if defined(__EMSCRIPTEN__)
    return nullptr;
#else
    constexpr ALCint kMaxAuxiliarySends = 0x20003;  // ALC_MAX_AUXILIARY_SENDS of AL/efx.h
    static constexpr ALCint kAttributes[] = {kMaxAuxiliarySends, 0, 0};
    return kAttributes;
#endif
}

struct DeviceCloser {
    void operator()(ALCdevice* d) const { alcCloseDevice(d); }
};
struct ContextDestroyer {
    void operator()(ALCcontext* c) const {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(c);
    }
};
using DevicePtr = std::unique_ptr<ALCdevice, DeviceCloser>;
using ContextPtr = std::unique_ptr<ALCcontext, ContextDestroyer>;

class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(DevicePtr device, ContextPtr context) : device_(std::move(device)), context_(std::move(context)) {}

    ~OpenAlBackend() override {
        for (auto& [voice, source] : sources_) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
        // context_ and device_ close after, in reverse declaration order
    }

    std::string_view Name() const override { return "openal"; }

    Voice CreateVoice() override {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            Log::Warn("OpenAL could not create a source; a voice stays silent");
            source = 0;
        }
        const Voice voice = ++lastVoice_;
        sources_.emplace(voice, source);
        return voice;
    }

    void DestroyVoice(Voice voice) override {
        const auto it = sources_.find(voice);
        if (it == sources_.end()) return;
        if (it->second != 0) {
            alSourceStop(it->second);
            alDeleteSources(1, &it->second);
        }
        heldByListener_.erase(voice);
        sources_.erase(it);
    }

    void SetClip(Voice voice, AudioClipPtr clip) override {
        const ALuint s = Source(voice);
        if (s == 0) return;
        alSourceStop(s);
        heldByListener_.erase(voice);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(clip ? BufferFor(clip) : 0));
    }
    void SetPitch(Voice voice, float pitch) override {
        if (const ALuint s = Source(voice)) alSourcef(s, AL_PITCH, pitch);
    }
    void SetVolume(Voice voice, float volume) override {
        if (const ALuint s = Source(voice)) alSourcef(s, AL_GAIN, volume);
    }
    void SetLoop(Voice voice, bool loop) override {
        if (const ALuint s = Source(voice)) alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    void Play(Voice voice) override {
        const ALuint s = Source(voice);
        if (s == 0) return;
        ALint buffer = 0;
        alGetSourcei(s, AL_BUFFER, &buffer);
        if (buffer == 0) return;
        alSourceStop(s);  // so that play starts from the beginning, not from a pause
        alSourcePlay(s);
        if (listenerPaused_) Hold(voice, s);
    }
    void Pause(Voice voice) override {
        const ALuint s = Source(voice);
        if (s == 0) return;
        heldByListener_.erase(voice);  // paused on its own account now
        alSourcePause(s);
    }
    void Resume(Voice voice) override {
        const ALuint s = Source(voice);
        if (s == 0 || State(s) != AL_PAUSED || heldByListener_.count(voice)) return;
        if (listenerPaused_)
            heldByListener_.insert(voice);
        else
            alSourcePlay(s);
    }
    void Stop(Voice voice) override {
        heldByListener_.erase(voice);
        if (const ALuint s = Source(voice)) alSourceStop(s);
    }

    bool IsPlaying(Voice voice) const override {
        const ALuint s = Source(voice);
        if (s == 0) return false;
        const ALint state = State(s);
        // A listener pause holds sources without ending them.
        return state == AL_PLAYING || (state == AL_PAUSED && heldByListener_.count(voice) != 0);
    }
    double Position(Voice voice) const override {
        const ALuint s = Source(voice);
        if (s == 0) return 0.0;
        ALfloat seconds = 0.0f;
        alGetSourcef(s, AL_SEC_OFFSET, &seconds);
        return seconds;
    }

    void SetListener(float volume, bool paused) override {
        alListenerf(AL_GAIN, volume);
        if (paused == listenerPaused_) return;
        listenerPaused_ = paused;
        if (paused) {
            for (auto& [voice, s] : sources_)
                if (s != 0 && State(s) == AL_PLAYING) Hold(voice, s);
        } else {
            for (Voice voice : heldByListener_)
                if (const ALuint s = Source(voice)) alSourcePlay(s);
            heldByListener_.clear();
        }
    }

    void Advance(double) override {}  // the device keeps its own clock

    void Preload(const AudioClipPtr& clip) override {
        if (clip) BufferFor(clip);
    }

private:
    struct Buffer {
        AudioClipPtr clip;  // keeps the address from being reused by another clip
        ALuint id = 0;
    };

    ALuint Source(Voice voice) const {
        const auto it = sources_.find(voice);
        return it == sources_.end() ? 0 : it->second;
    }
    static ALint State(ALuint source) {
        ALint state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }
    void Hold(Voice voice, ALuint source) {
        alSourcePause(source);
        heldByListener_.insert(voice);
    }

    ALuint BufferFor(const AudioClipPtr& clip) {
        if (const auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.id;
        ALenum format = 0;
        if (clip->Channels() == 1) format = AL_FORMAT_MONO16;
        if (clip->Channels() == 2) format = AL_FORMAT_STEREO16;
        ALuint id = 0;
        if (format == 0) {
            Log::Warn("audio clip \"" + clip->Name() + "\" has " + std::to_string(clip->Channels()) +
                      " channels; only mono and stereo play");
        } else {
            alGenBuffers(1, &id);
            const std::vector<std::int16_t> samples = clip->Pcm();
            alBufferData(id, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                         clip->SampleRate());
            if (alGetError() != AL_NO_ERROR) {
                Log::Warn("OpenAL could not take audio clip \"" + clip->Name() + "\"");
                alDeleteBuffers(1, &id);
                id = 0;
            }
        }
        // Cached even when it failed, so the warning comes once per clip.
        buffers_.emplace(clip.get(), Buffer{clip, id});
        return id;
    }

    DevicePtr device_;
    ContextPtr context_;
    std::unordered_map<Voice, ALuint> sources_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::unordered_set<Voice> heldByListener_;
    Voice lastVoice_ = 0;
    bool listenerPaused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeOpenAlAudioBackend() {
    DevicePtr device;
    {
        const QuietStderr quiet;
        device.reset(alcOpenDevice(nullptr));
    }
    if (!device) {
        Log::Warn("no audio device could be opened; playing without sound");
        return nullptr;
    }
    ContextPtr context(alcCreateContext(device.get(), ContextAttributes()));
    if (!context || alcMakeContextCurrent(context.get()) != ALC_TRUE) {
        Log::Warn("the audio device refused a context; playing without sound");
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(std::move(device), std::move(context));
}

bool UseDeviceAudio(AudioSystem& audio) {
    auto backend = MakeOpenAlAudioBackend();
    if (!backend) return false;
    audio.SetBackend(std::move(backend));
    return true;
}

}  // namespace vt::client
