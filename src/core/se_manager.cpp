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
    if (_audoClipDic.count(seName) == 0) {
        Log::Warn(seName + "という名前のSEがありません");
        return;
    }
    if (delay == 0.0f) {
        PlayDelaySE(seName, pitch, volume);
        return;
    }
    DelayMethod(this, delay, [this](std::string name, float p, float v) { PlayDelaySE(name, p, v); }, seName, pitch,
                volume);
}

void SEManager::PlayDelaySE(const std::string& seName, float pitch, float volume) {
    if (_isMute) return;
    for (AudioSource* source : _audioSourceList) {
        if (!source->IsPlaying()) {
            Play(*source, pitch, volume, seName);
            return;
        }
    }
}

void SEManager::Play(AudioSource& seSource, float pitch, float volume, const std::string& seName) {
    const auto it = _audoClipDic.find(seName);
    if (it == _audoClipDic.end()) return;
    seSource.SetPitch(pitch);
    seSource.SetClip(it->second);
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
