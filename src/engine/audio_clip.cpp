// Audio clips, the clip library and the per-folder loading facade.
#include <algorithm>

#include "platform/audio.h"
#include "platform/log.h"

namespace vt::engine {

AudioClip::AudioClip(std::string name, std::string folder, int sampleRate, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      folder_(std::move(folder)),
      sampleRate_(std::max(sampleRate, 1)),
      channels_(std::max(channels, 1)),
      samples_(std::move(samples)) {}

double AudioClip::Length() const { return static_cast<double>(FrameCount()) / sampleRate_; }

AudioClipPtr AudioClipLibrary::Add(AudioClip clip) {
    auto shared = std::make_shared<const AudioClip>(std::move(clip));
    auto& folder = folders_[shared->Folder()];
    auto same = std::find_if(folder.begin(), folder.end(),
                             [&](const AudioClipPtr& c) { return c->Name() == shared->Name(); });
    if (same != folder.end())
        *same = shared;
    else
        folder.push_back(shared);
    return shared;
}

AudioClipPtr AudioClipLibrary::Find(std::string_view folder, std::string_view name) const {
    const auto it = folders_.find(folder);
    if (it == folders_.end()) return nullptr;
    for (const auto& c : it->second)
        if (c->Name() == name) return c;
    return nullptr;
}

std::vector<AudioClipPtr> AudioClipLibrary::InFolder(std::string_view folder) const {
    const auto it = folders_.find(folder);
    return it == folders_.end() ? std::vector<AudioClipPtr>{} : it->second;
}

std::size_t AudioClipLibrary::Size() const {
    std::size_t n = 0;
    for (const auto& [folder, clips] : folders_) n += clips.size();
    return n;
}

namespace {
const AudioSystem* RunningAudio() {
    if (!Application::HasCurrent()) return nullptr;
    return Application::Current().GetSubsystem<AudioSystem>();
}
}  // namespace

std::vector<AudioClipPtr> AudioClips::LoadAll(std::string_view folder) {
    const AudioSystem* audio = RunningAudio();
    if (audio == nullptr) {
        Log::Warn("no audio system is running; \"" + std::string(folder) + "\" has no clips");
        return {};
    }
    return audio->Clips().InFolder(folder);
}

AudioClipPtr AudioClips::Load(std::string_view folder, std::string_view name) {
    const AudioSystem* audio = RunningAudio();
    AudioClipPtr clip = audio ? audio->FindClip(folder, name) : nullptr;
    if (clip == nullptr)
        Log::Warn("no audio clip \"" + std::string(name) + "\" in \"" + std::string(folder) + "\"");
    return clip;
}

}  // namespace vt::engine
