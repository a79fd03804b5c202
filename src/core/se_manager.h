#pragma once
// Sound effects by name from a pool of 30 sources. A sound that finds every
// source busy is dropped; playing sounds are never cut short.
#include <cstddef>
#include <string>

#include "core/audio_manager.h"

namespace vt {

class SEManager : public AudioManager<SEManager> {
public:
    void PlaySE(const std::string& seName, float delay = 0.0f, float pitch = 1.0f, float volume = 1.0f);
    void PlayDelaySE(const std::string& seName, float pitch, float volume);
    void Play(AudioSource& seSource, float pitch, float volume, const std::string& seName);
    void StopSE(const std::string& seName);
    void StopAllSE();
    bool IsBGM() const override { return false; }

    // Plays through the running manager, if there is one.
    static void PlayIfAny(const std::string& seName);

protected:
    void ConfigurePool() override;

private:
    void PlayOnFreeSource(const AudioClipPtr& clip, float pitch, float volume);
    static void PlayClip(AudioSource& seSource, float pitch, float volume, const AudioClipPtr& clip);

    std::size_t _nextSource = 0;  // where the search for a free source starts
};

}  // namespace vt
