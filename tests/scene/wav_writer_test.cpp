/*
 * Checks that a clip encoded as WAV has the expected header and sample bytes, survives a trip
 * through a file, and is refused by the decoder once damaged. A small hand-made clip serves the
 * byte-level tests, while the round trip uses the first clip of the real bank.
 */
#include "scene/wav_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vt {
namespace {

// Seven samples with both 16-bit extremes, so the file comes to 44 + 14 = 58 bytes.
SynthClip SampleClip() {
    return SynthClip{"probe", "Audio/SE", 22050, 1, {0, 1, -1, 32767, -32768, 1234, -4321}};
}

// The top byte is cast before its shift, because 0x80 or more moved up by 24 bits does not fit a
// signed int.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(WavWriterTest, HeaderDescribesMono16BitPcm) {
    const SynthClip clip = SampleClip();
    const auto bytes = EncodeWav(clip);
    ASSERT_EQ(bytes.size(), 44u + 2 * clip.samples.size());
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own 8 leading bytes: 58 - 8 = 50.
    EXPECT_EQ(Le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Le32(bytes, 24), 22050u);
    EXPECT_EQ(Le32(bytes, 28), 22050u * 2);  // byte rate
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(Le32(bytes, 40), 2 * clip.samples.size());
    // samples are little-endian: 1234 is 0x04D2, -32768 is 0x8000
    EXPECT_EQ(bytes[44 + 2 * 5], 0xD2);
    EXPECT_EQ(bytes[44 + 2 * 5 + 1], 0x04);
    EXPECT_EQ(bytes[44 + 2 * 4], 0x00);
    EXPECT_EQ(bytes[44 + 2 * 4 + 1], 0x80);
}

TEST(WavWriterTest, FileRoundTripsFormatAndSamples) {
    const SynthClip clip = BuildSoundBank().front();
    const auto path = std::filesystem::temp_directory_path() / "vt_wav_writer_test.wav";
    ASSERT_TRUE(WriteWav(clip, path.string()));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // Removed before the decoder's checks, so a fatal failure there leaves no file behind.
    std::filesystem::remove(path);

    const auto back = DecodeWav(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->sampleRate, clip.sampleRate);
    EXPECT_EQ(back->channels, clip.channels);
    EXPECT_EQ(back->samples, clip.samples);
}

TEST(WavWriterTest, DecodeRejectsDamagedFiles) {
    const auto good = EncodeWav(SampleClip());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Cuts at two depths: 30 bytes end inside the 44-byte header, and dropping the last 2 leaves
    // 12 data bytes where the header promises 14.
    std::vector<Case> cases = {
        {"empty", {}},
        {"header only, cut short", {good.begin(), good.begin() + 30}},
        {"data cut short", {good.begin(), good.end() - 2}},
    };
    auto notRiff = good;
    notRiff[0] = 'X';
    cases.push_back({"not RIFF", notRiff});
    auto eightBit = good;
    // Offset 34 holds the low byte of the bits per sample, 16 in the good file.
    eightBit[34] = 8;
    cases.push_back({"8-bit samples", eightBit});
    for (const Case& c : cases) EXPECT_FALSE(DecodeWav(c.bytes).has_value()) << c.what;
}

}  // namespace
}  // namespace vt
