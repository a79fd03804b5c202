/*
 * Plays one music track at a time on the pool's single looping source. The requested name is kept
 * in _nextAudioName, which links PlayBGM to the mute switch: unmuting passes it to PlayBGM again.
 */
#include "core/bgm_manager.h"

namespace vt {

void BGMManager::ConfigurePool() {
    _audioDirectoryPath = "Audio/BGM";
    _audioSourceNum = 1;
    _volumeDefult = 0.5f;
    _isLoop = true;
}

void BGMManager::PlayBGM(const std::string& bgmName) {
    // Stored before the mute check, so a track requested while muted starts once the music is
    // unmuted. StopBGM leaves the name in place for the same reason.
    _nextAudioName = bgmName;
    if (_isMuteBGM || _audioSourceList.empty()) return;
    const auto it = _audoClipDic.find(bgmName);
    if (it == _audoClipDic.end()) {
        Log::Warn("no music track named \"" + bgmName + "\"");
        return;
    }
    AudioSource* source = _audioSourceList.front();
    // Coming back to the farm keeps a track that is already playing.
    if (source->IsPlaying() && source->Clip() == it->second) return;
    source->SetClip(it->second);
    source->Play();
}

void BGMManager::StopBGM() {
    for (AudioSource* source : _audioSourceList) source->Stop();
}

void BGMManager::SetIsMuteBGM(bool isMuteBGM) {
    AudioManager::SetIsMuteBGM(isMuteBGM);
    if (isMuteBGM) {
        StopBGM();
    } else if (!_nextAudioName.empty()) {
        PlayBGM(_nextAudioName);
    }
}

bool BGMManager::IsPlaying() const {
    return !_audioSourceList.empty() && _audioSourceList.front()->IsPlaying();
}

void BGMManager::Inspect(Inspector& out) const {
    AudioManager::Inspect(out);
    out.Field("track", _nextAudioName);
    out.Field("isPlaying", IsPlaying());
}

}  // namespace vt
