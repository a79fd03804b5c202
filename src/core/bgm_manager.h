#pragma once
// The music manager: one looping source, the tracks of "Audio/BGM". Muting
// stops the music at once; unmuting plays the remembered track again.
#include <string>

#include "core/audio_manager.h"

namespace vt {

class BGMManager : public AudioManager<BGMManager> {
public:
    void PlayBGM(const std::string& bgmName);
    void StopBGM();
    void SetIsMuteBGM(bool isMuteBGM) override;
    bool IsPlaying() const;
    const std::string& CurrentTrack() const { return _nextAudioName; }
    void Inspect(Inspector& out) const override;

protected:
    void ConfigurePool() override;
};

}  // namespace vt
