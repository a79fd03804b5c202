#pragma once
// Canonical 16-bit PCM .wav files for synthesised clips, so they can be
// listened to outside the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/sound_bank.h"

namespace vt {

// The 44-byte RIFF/WAVE header followed by little-endian samples.
std::vector<std::uint8_t> EncodeWav(const SynthClip& clip);

// Reads back what EncodeWav writes (16-bit PCM only); nullopt for anything
// else or a truncated file. Name and folder are not stored in a .wav.
std::optional<SynthClip> DecodeWav(const std::vector<std::uint8_t>& bytes);

// Writes EncodeWav(clip) to path; false when the file cannot be written.
bool WriteWav(const SynthClip& clip, const std::string& path);

}  // namespace vt
