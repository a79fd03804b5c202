// Audio clips, the clip library and the per-folder loading facade.
#include <algorithm>

#include "platform/audio.h"
#include "platform/log.h"

namespace vt::engine {

// Six samples in two channels make three frames. Raising channels to at least 1 keeps the division
// valid. Members initialise in the order the class declares them, so frames_ must be declared
// after channels_ and before samples_, which empties the argument.
AudioClip::AudioClip(std::string name, std::string folder, int sampleRate, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      folder_(std::move(folder)),
      sampleRate_(std::max(sampleRate, 1)),
      channels_(std::max(channels, 1)),
      frames_(samples.size() / static_cast<std::size_t>(channels_)),
      samples_(std::move(samples)) {}

// The caller states the frame count up front, since render is only stored here and first runs in
// Pcm.
AudioClip::AudioClip(std::string name, std::string folder, int sampleRate, int channels, std::size_t frames,
                     Render render)
    : name_(std::move(name)),
      folder_(std::move(folder)),
      sampleRate_(std::max(sampleRate, 1)),
      channels_(std::max(channels, 1)),
      frames_(frames),
      render_(std::move(render)) {}

// A rendered clip is rendered anew on each call and nothing is cached, so callers that need the
// data repeatedly should hold on to the result. Stored samples are returned as a copy.
std::vector<std::int16_t> AudioClip::Pcm() const {
    if (!render_) return samples_;
    std::vector<std::int16_t> pcm = render_();
    // Samples are counted across channels: 100 stereo frames need 200.
    const std::size_t want = frames_ * static_cast<std::size_t>(channels_);
    if (pcm.size() != want) {
        // The length the game has timed its sources by wins: cut, or pad with silence.
        Log::Warn("audio clip \"" + name_ + "\" rendered " + std::to_string(pcm.size()) + " samples, not " +
                  std::to_string(want));
        pcm.resize(want, 0);
    }
    return pcm;
}

// In seconds: 22050 frames at a rate of 44100 last 0.5. The cast avoids integer division, and the
// constructors keep the rate at 1 or more.
double AudioClip::Length() const { return static_cast<double>(FrameCount()) / sampleRate_; }

AudioClipPtr AudioClipLibrary::Add(AudioClip clip) {
    auto shared = std::make_shared<const AudioClip>(std::move(clip));
    auto& folder = folders_[shared->Folder()];
    // A clip with the same folder and name takes over the old one's slot, so the folder's order
    // holds. Sources that already share the old clip keep it alive and go on using it.
    auto same = std::find_if(folder.begin(), folder.end(),
                             [&](const AudioClipPtr& c) { return c->Name() == shared->Name(); });
    if (same != folder.end())
        *same = shared;
    else
        folder.push_back(shared);
    return shared;
}

AudioClipPtr AudioClipLibrary::Find(std::string_view folder, std::string_view name) const {
    // Uses find and not the subscript operator, which would add an empty folder for each failed
    // lookup.
    const auto it = folders_.find(folder);
    if (it == folders_.end()) return nullptr;
    for (const auto& c : it->second)
        if (c->Name() == name) return c;
    return nullptr;
}

std::vector<AudioClipPtr> AudioClipLibrary::InFolder(std::string_view folder) const {
    const auto it = folders_.find(folder);
    // The list is a copy, so adding clips later does not disturb a caller that is walking it.
    return it == folders_.end() ? std::vector<AudioClipPtr>{} : it->second;
}

std::vector<AudioClipPtr> AudioClipLibrary::All() const {
    std::vector<AudioClipPtr> all;
    for (const auto& [folder, clips] : folders_) all.insert(all.end(), clips.begin(), clips.end());
    return all;
}

std::size_t AudioClipLibrary::Size() const {
    std::size_t n = 0;
    for (const auto& [folder, clips] : folders_) n += clips.size();
    return n;
}

namespace {
// Null means either no application or no audio system; callers handle both alike.
const AudioSystem* RunningAudio() {
    if (!Application::HasCurrent()) return nullptr;
    return Application::Current().GetSubsystem<AudioSystem>();
}
}  // namespace

// A folder that does not exist gives an empty list without a warning; only a missing audio system
// is logged.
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
    // A missing system and a missing clip both end as null here and share the one warning below.
    AudioClipPtr clip = audio ? audio->FindClip(folder, name) : nullptr;
    if (clip == nullptr)
        Log::Warn("no audio clip \"" + std::string(name) + "\" in \"" + std::string(folder) + "\"");
    return clip;
}

}  // namespace vt::engine
