#pragma once
// The game ships no audio files: every sound effect and the farm music are
// synthesised once at start-up and handed to the audio layer as clips.
#include <cstdint>
#include <string>
#include <vector>

namespace vt {

inline constexpr const char* kSoundEffectFolder = "Audio/SE";
inline constexpr const char* kMusicFolder = "Audio/BGM";
inline constexpr const char* kForestMusic = "BGM_Forest_Light_Wind";

// Interleaved signed 16-bit PCM, ready for the audio backend.
struct SynthClip {
    std::string name;
    std::string folder;
    int sampleRate = 0;
    int channels = 1;
    std::vector<std::int16_t> samples;

    float LengthSeconds() const;
};

// Every sound-effect name the game plays or stops, in a fixed order.
const std::vector<std::string>& SoundEffectNames();

// One clip per sound-effect name (folder kSoundEffectFolder) followed by the
// forest music loop (folder kMusicFolder). The same seed gives the same bank.
std::vector<SynthClip> BuildSoundBank(std::uint32_t seed = 1);

}  // namespace vt
