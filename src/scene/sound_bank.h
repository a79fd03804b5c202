#pragma once
// The game ships no audio files: every sound effect and the farm music are
// synthesised once at start-up and handed to the audio layer as clips.
#include <cstddef>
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

// The bank the game plays.
inline constexpr std::uint32_t kSoundBankSeed = 1;

// What a clip of the bank is, known without synthesising it.
struct SynthClipInfo {
    std::string name;
    std::string folder;
    int sampleRate = 0;
    int channels = 1;
    std::size_t frames = 0;
};

// The bank clip by clip, in BuildSoundBank's order, for a player that renders
// a clip only when a device asks for it: SynthesizeBankClip(seed, i) is
// BuildSoundBank(seed)[i], and its length is SoundBankClipInfo(i).frames.
std::size_t SoundBankSize();
SynthClipInfo SoundBankClipInfo(std::size_t index);
SynthClip SynthesizeBankClip(std::uint32_t seed, std::size_t index);

// One clip per sound-effect name (folder kSoundEffectFolder) followed by the
// forest music loop (folder kMusicFolder). The same seed gives the same bank.
std::vector<SynthClip> BuildSoundBank(std::uint32_t seed = kSoundBankSeed);

}  // namespace vt
