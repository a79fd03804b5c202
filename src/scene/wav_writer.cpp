/*
 * Turns a clip into the bytes of a .wav file and back. EncodeWav builds the file in memory from
 * the Put helpers, WriteWav saves that buffer, and DecodeWav checks the layout before it reads
 * fields at fixed offsets. The two sides agree only through those offsets, so a change to the
 * header must be made in both.
 */
#include "scene/wav_writer.h"

#include <cstring>
#include <fstream>

namespace vt {

namespace {

constexpr std::size_t kHeaderBytes = 44;

// Lowest byte first, whatever the host's order: 44100 (0xAC44) becomes 44 AC 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The tag must have four characters; its terminator is not copied.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Does no bounds check, so the caller must know that at + 3 is inside. The casts come before the
// shifts to keep a high top byte out of the sign bit.
std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at]) | static_cast<std::uint32_t>(in[at + 1]) << 8 |
           static_cast<std::uint32_t>(in[at + 2]) << 16 | static_cast<std::uint32_t>(in[at + 3]) << 24;
}

std::uint16_t Get16(const std::vector<std::uint8_t>& in, std::size_t at) {
    return static_cast<std::uint16_t>(in[at] | in[at + 1] << 8);
}

bool HasTag(const std::vector<std::uint8_t>& in, std::size_t at, const char* tag) {
    return std::memcmp(in.data() + at, tag, 4) == 0;
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const SynthClip& clip) {
    const auto channels = static_cast<std::uint16_t>(clip.channels);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field, the header's 44 bytes less the first 8: 100 samples give
    // 236.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second: 44100 Hz in stereo gives 176400.
    Put32(out, rate * channels * 2u);
    Put16(out, static_cast<std::uint16_t>(channels * 2u));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : clip.samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::optional<SynthClip> DecodeWav(const std::vector<std::uint8_t>& bytes) {
    // The size test must come first, as it guards the reads after it. Extra chunks before the data
    // are refused.
    if (bytes.size() < kHeaderBytes || !HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE") ||
        !HasTag(bytes, 12, "fmt ") || Get32(bytes, 16) != 16 || Get16(bytes, 20) != 1 ||
        Get16(bytes, 34) != 16 || !HasTag(bytes, 36, "data")) {
        return std::nullopt;
    }
    const std::uint32_t dataBytes = Get32(bytes, 40);
    // The size is at least 44 here, so the subtraction cannot wrap. Bytes after the data are
    // ignored.
    if (dataBytes % 2 != 0 || bytes.size() - kHeaderBytes < dataBytes) return std::nullopt;
    SynthClip clip;
    clip.channels = Get16(bytes, 22);
    clip.sampleRate = static_cast<int>(Get32(bytes, 24));
    clip.samples.resize(dataBytes / 2);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        clip.samples[i] = static_cast<std::int16_t>(Get16(bytes, kHeaderBytes + 2 * i));
    }
    return clip;
}

bool WriteWav(const SynthClip& clip, const std::string& path) {
    const std::vector<std::uint8_t> bytes = EncodeWav(clip);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace vt
