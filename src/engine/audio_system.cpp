// The audio system: clip library, backend, and the sources bound to it.
#include <algorithm>

#include "platform/audio.h"

namespace vt::engine {

AudioSystem::AudioSystem() : AudioSystem(nullptr) {}

// A null argument is replaced with the null backend, and SetBackend() does the same, so backend_
// is set from construction on and the other methods use it without a check.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : MakeNullAudioBackend()) {}

// The body runs before the members are destroyed, so backend_ is still there to take back its
// voices.
AudioSystem::~AudioSystem() {
    // Sources outliving the system fall silent rather than point at it.
    for (AudioSource* s : sources_) {
        backend_->DestroyVoice(s->voice_);
        s->Unbind();
    }
}

AudioClipPtr AudioSystem::AddClip(AudioClip clip) {
    AudioClipPtr added = library_.Add(std::move(clip));
    // Preload gets the pointer the library returned, because clip has already been moved from.
    backend_->Preload(added);
    return added;
}

AudioClipPtr AudioSystem::AddClip(std::string name, std::string folder, int sampleRate, int channels,
                                  std::vector<std::int16_t> samples) {
    return AddClip(AudioClip(std::move(name), std::move(folder), sampleRate, channels, std::move(samples)));
}

void AudioSystem::AddClips(std::vector<AudioClip> clips) {
    for (auto& c : clips) AddClip(std::move(c));
}

// Swaps backends while sources stay attached. A voice belongs to the backend that created it, so
// the old backend must destroy each one before voice_ is overwritten with a voice from next. Only
// then may backend_ be replaced, which frees the old backend.
void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    auto next = backend ? std::move(backend) : MakeNullAudioBackend();
    for (AudioSource* s : sources_) {
        backend_->DestroyVoice(s->voice_);
        s->voice_ = next->CreateVoice();
        s->paused_ = false;
    }
    backend_ = std::move(next);
    for (const AudioClipPtr& clip : library_.All()) backend_->Preload(clip);
    // Settings go out in a second pass, once backend_ is the one that owns the new voices.
    for (AudioSource* s : sources_) s->PushSettings();
}

int AudioSystem::PlayCount(std::string_view clipName) const {
    const auto it = playCounts_.find(clipName);
    return it == playCounts_.end() ? 0 : it->second;
}

std::vector<AudioSource*> AudioSystem::PlayingSources() const {
    std::vector<AudioSource*> out;
    for (AudioSource* s : sources_)
        if (s->IsPlaying()) out.push_back(s);
    return out;
}

void AudioSystem::BeginFrame() {
    // The listener added earliest wins; with none, volume is 1 and nothing is paused.
    const AudioListener* listener = listeners_.empty() ? nullptr : listeners_.front();
    backend_->SetListener(listener ? listener->Volume() : 1.0f, listener && listener->Paused());
    backend_->Advance(Time::UnscaledDeltaTime());
}

AudioBackend::Voice AudioSystem::Attach(AudioSource* source) {
    sources_.push_back(source);
    return backend_->CreateVoice();
}

void AudioSystem::Detach(AudioSource* source) {
    backend_->DestroyVoice(source->voice_);
    std::erase(sources_, source);
    source->Unbind();
}

void AudioSystem::CountPlay(const AudioClip& clip) {
    auto it = playCounts_.find(clip.Name());
    // A first play inserts 0 and then falls through to the increment, giving 1.
    if (it == playCounts_.end()) it = playCounts_.emplace(clip.Name(), 0).first;
    ++it->second;
}

void AudioSystem::AddListener(AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) { std::erase(listeners_, listener); }

}  // namespace vt::engine
