/*
 * Finds clips by name in _audoClipDic and plays each on a source from _audioSourceList that is not
 * playing. PlaySE plays at once or, given a delay, passes the name on to PlayDelaySE; both end in
 * PlayOnFreeSource, which does nothing while _isMute is set. Play bypasses the pool and the mute
 * test and uses the source its caller gives.
 */
#include "core/se_manager.h"

namespace vt {

void SEManager::ConfigurePool() {
    _audioDirectoryPath = "Audio/SE";
    _audioSourceNum = 30;
    _volumeDefult = 1.0f;
    _isLoop = false;
}

void SEManager::PlaySE(const std::string& seName, float delay, float pitch, float volume) {
    if (seName.empty()) {
        Log::Warn("SE名空です。");
        return;
    }
    const auto clip = _audoClipDic.find(seName);
    if (clip == _audoClipDic.end()) {
        Log::Warn(seName + "という名前のSEがありません");
        return;
    }
    if (delay == 0.0f) {
        PlayOnFreeSource(clip->second, pitch, volume);
        return;
    }
    // The name is handed over, not the clip, so PlayDelaySE looks it up again when it runs and
    // stays silent if it is gone.
    DelayMethod(this, delay, [this](std::string name, float p, float v) { PlayDelaySE(name, p, v); }, seName, pitch,
                volume);
}

void SEManager::PlayDelaySE(const std::string& seName, float pitch, float volume) {
    const auto clip = _audoClipDic.find(seName);
    if (clip != _audoClipDic.end()) PlayOnFreeSource(clip->second, pitch, volume);
}

void SEManager::PlayOnFreeSource(const AudioClipPtr& clip, float pitch, float volume) {
    if (_isMute) return;
    // The search starts after the source given the last sound: the ones before
    // it started most recently and are the likeliest still to be playing.
    const std::size_t count = _audioSourceList.size();
    for (std::size_t n = 0; n < count; ++n) {
        // With 30 sources and _nextSource at 29, n = 0 tries 29 and n = 1 wraps to 0. An empty
        // list skips the loop, so count is not zero here.
        const std::size_t i = (_nextSource + n) % count;
        AudioSource& source = *_audioSourceList[i];
        if (source.IsPlaying()) continue;
        _nextSource = (i + 1) % count;
        PlayClip(source, pitch, volume, clip);
        return;
    }
}

void SEManager::Play(AudioSource& seSource, float pitch, float volume, const std::string& seName) {
    const auto it = _audoClipDic.find(seName);
    if (it != _audoClipDic.end()) PlayClip(seSource, pitch, volume, it->second);
}

void SEManager::PlayClip(AudioSource& seSource, float pitch, float volume, const AudioClipPtr& clip) {
    seSource.SetPitch(pitch);
    seSource.SetClip(clip);
    seSource.SetVolume(volume);
    seSource.Play();
}

void SEManager::StopSE(const std::string& seName) {
    for (AudioSource* source : _audioSourceList) {
        if (source->Clip() && source->Clip()->Name() == seName) source->Stop();
    }
}

void SEManager::StopAllSE() {
    for (AudioSource* source : _audioSourceList) source->Stop();
}

void SEManager::PlayIfAny(const std::string& seName) {
    if (auto* manager = Instance()) manager->PlaySE(seName);
}

}  // namespace vt
