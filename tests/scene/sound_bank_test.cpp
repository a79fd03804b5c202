/*
 * Checks the synthesised sound bank: which clips it holds, how each measures as audio, and that
 * one seed gives the same samples again. The tests share a bank that is built on first use, and
 * small helpers look clips up by name or reduce their samples to a peak, an RMS level or decibels
 * against full scale. One test also starts the game and compares the clips its audio system holds
 * with the shared bank, and another builds banks from explicit seeds.
 */
#include "scene/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "scene/game_app.h"

namespace vt {
namespace {

// The largest positive 16-bit sample counts as 0 dB; the limits below are fractions of it, such as
// 0.01 for about 328.
constexpr double kFullScale = 32767.0;

const std::vector<SynthClip>& Bank() {
    static const std::vector<SynthClip> bank = BuildSoundBank();
    return bank;
}

// Widened to int because -32768 has the magnitude 32768, which a 16-bit sample cannot hold. Both
// rails therefore fail a test for less than 32767.
int Peak(const SynthClip& c) {
    int peak = 0;
    for (std::int16_t v : c.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// Squares are summed as doubles, since long clips would overflow an int. An empty clip gives 0
// instead of dividing by zero.
double Rms(const std::vector<std::int16_t>& s) {
    double sum = 0.0;
    for (std::int16_t v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// A level of 0 gives minus infinity, so silence fails every "greater than -40" check without a
// case of its own. -40 dB is a level of about 328.
double Dbfs(double level) { return 20.0 * std::log10(level / kFullScale); }

// The pointers lead into the static bank, so they stay valid between tests. Returning all the
// matches lets callers notice a duplicate name as well as an absent one.
std::vector<const SynthClip*> ClipsNamed(const std::string& name) {
    std::vector<const SynthClip*> found;
    for (const SynthClip& c : Bank()) {
        if (c.name == name) found.push_back(&c);
    }
    return found;
}

TEST(SoundBankTest, NamesCoverEveryEffectTheGamePlays) {
    const std::set<std::string> expected = {
        "Click", "buble02", "buble04", "eat02", "eat04", "eat05", "Energy_Lose",
        "etfx_explosion_sparkle2", "etfx_shoot_magic", "Failed", "Gacha", "get_item_2",
        "grass_step", "grass_step_2", "item_unlock", "item-equip-6904", "powerupdrink_popup",
        "Result_total", "SE_Clear", "SE_Cutting", "SE_Decor", "SE_Foot_Farm_R", "SE_Foot_L",
        "SE_Foot_R", "se_maoudamashii_se_sound12", "SE_mixkit_1", "SE_Select_Vege", "SE_steam",
        "SE_ToCuttingBoard", "SE_unlocking", "SE_water", "sunshine", "swing"};
    const std::vector<std::string>& names = SoundEffectNames();
    const std::set<std::string> unique(names.begin(), names.end());
    // Comparing sets alone would hide a repeated name, so the sizes are compared first.
    EXPECT_EQ(unique.size(), names.size()) << "a name is listed twice";
    EXPECT_EQ(unique, expected);
    EXPECT_EQ(std::string(kForestMusic), "BGM_Forest_Light_Wind");
}

TEST(SoundBankTest, EachClipSynthesisedAloneIsTheBanksAndKnownBeforehand) {
    ASSERT_EQ(SoundBankSize(), Bank().size());
    for (std::size_t i = 0; i < SoundBankSize(); ++i) {
        const SynthClip& built = Bank()[i];
        SCOPED_TRACE(built.name);
        const SynthClipInfo info = SoundBankClipInfo(i);
        EXPECT_EQ(info.name, built.name);
        EXPECT_EQ(info.folder, built.folder);
        EXPECT_EQ(info.sampleRate, built.sampleRate);
        EXPECT_EQ(info.channels, built.channels);
        EXPECT_EQ(info.frames * static_cast<std::size_t>(info.channels), built.samples.size());
        // A clip made alone must match the one made along with the whole bank, so its samples may
        // not depend on which clips were synthesised before it.
        EXPECT_EQ(SynthesizeBankClip(kSoundBankSeed, i).samples, built.samples);
    }
}

TEST(SoundBankTest, TheGameHoldsTheBanksClipsByLengthAndRendersThemToTheBank) {
    GameApp game{GameOptions{}};
    const auto* audio = game.App().GetSubsystem<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->Clips().Size(), Bank().size());
    for (const SynthClip& built : Bank()) {
        SCOPED_TRACE(built.name);
        const AudioClipPtr clip = audio->FindClip(built.folder, built.name);
        ASSERT_NE(clip, nullptr);
        // The length is compared before Pcm() asks for the samples.
        EXPECT_FLOAT_EQ(static_cast<float>(clip->Length()), built.LengthSeconds());
        EXPECT_EQ(clip->Pcm(), built.samples);
    }
}

TEST(SoundBankTest, EveryNameHasExactlyOneClipInItsFolder) {
    // The one extra clip is the music. With the count fixed and each name found exactly once, the
    // bank has no room for an unlisted clip.
    ASSERT_EQ(Bank().size(), SoundEffectNames().size() + 1);
    for (const std::string& name : SoundEffectNames()) {
        const auto clips = ClipsNamed(name);
        ASSERT_EQ(clips.size(), 1u) << name;
        EXPECT_EQ(clips[0]->folder, "Audio/SE") << name;
    }
    const auto music = ClipsNamed(kForestMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]->folder, "Audio/BGM");
}

TEST(SoundBankTest, ClipsAreMonoPcmAtAGameRate) {
    for (const SynthClip& c : Bank()) {
        EXPECT_TRUE(c.sampleRate == 22050 || c.sampleRate == 44100) << c.name;
        EXPECT_EQ(c.channels, 1) << c.name;
        // Samples over rate is the length in seconds only because the clip has one channel; 22050
        // samples at 22050 Hz last 1 s.
        EXPECT_FLOAT_EQ(c.LengthSeconds(),
                        static_cast<float>(c.samples.size()) / static_cast<float>(c.sampleRate))
            << c.name;
    }
}

TEST(SoundBankTest, EffectsAreShortAudibleAndClickFree) {
    for (const SynthClip& c : Bank()) {
        // The music loops and is longer than 1.5 s, so it has its own test below.
        if (c.name == kForestMusic) continue;
        SCOPED_TRACE(c.name);
        EXPECT_GE(c.LengthSeconds(), 0.05f);
        EXPECT_LE(c.LengthSeconds(), 1.5f);
        // Fatal, because front() and back() below are undefined on an empty clip.
        ASSERT_FALSE(c.samples.empty());

        const int peak = Peak(c);
        EXPECT_LT(peak, 32767) << "clipped";
        // From -4 to -2 dB, which is a peak between about 20676 and 26028.
        EXPECT_NEAR(Dbfs(peak), -3.0, 1.0) << "not peak-normalised";
        EXPECT_GT(Dbfs(Rms(c.samples)), -40.0) << "nearly silent";

        // starts and stops at rest, so playback never pops
        EXPECT_LT(std::abs(c.samples.front()), 0.01 * kFullScale);
        EXPECT_LT(std::abs(c.samples.back()), 0.01 * kFullScale);
        // and ramps in/out rather than jumping: the first quarter millisecond
        // and the last millisecond stay quiet
        const std::size_t head = static_cast<std::size_t>(c.sampleRate) / 4000;
        // At 22050 Hz the head is 5 samples and the tail 22; at 44100 Hz they are 11 and 44.
        const std::size_t tail = static_cast<std::size_t>(c.sampleRate) / 1000;
        for (std::size_t i = 0; i < head; ++i) {
            EXPECT_LT(std::abs(c.samples[i]), 0.1 * kFullScale) << "sample " << i;
        }
        for (std::size_t i = 0; i < tail; ++i) {
            EXPECT_LT(std::abs(c.samples[c.samples.size() - 1 - i]), 0.15 * kFullScale)
                << "sample " << i << " from the end";
        }
    }
}

TEST(SoundBankTest, MusicIsAGentleSeamlessLoop) {
    const auto found = ClipsNamed(kForestMusic);
    ASSERT_EQ(found.size(), 1u);
    const SynthClip& m = *found[0];
    EXPECT_EQ(m.sampleRate, 22050);
    EXPECT_GE(m.LengthSeconds(), 8.0f);
    EXPECT_LE(m.LengthSeconds(), 16.0f);
    EXPECT_LT(Peak(m), 32767);
    EXPECT_NEAR(Dbfs(Peak(m)), -3.0, 1.0);

    // the wrap from the last sample to the first must look like any other step
    std::vector<double> steps;
    for (std::size_t i = 1; i < m.samples.size(); ++i) {
        steps.push_back(std::abs(static_cast<double>(m.samples[i]) - m.samples[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    // 99 of 100 steps are no larger than this one, which needs the sorted order: of 200 steps it
    // takes index 198.
    const double p99 = steps[steps.size() * 99 / 100];
    const double seam = std::abs(static_cast<double>(m.samples.front()) - m.samples.back());
    // The seam is held to the loop's own movement and also to a fixed limit of about 983, so a
    // rough loop cannot excuse a big jump.
    EXPECT_LE(seam, p99);
    EXPECT_LT(seam, 0.03 * kFullScale);

    // sounds throughout: no quarter second of the loop is silent
    const std::size_t window = static_cast<std::size_t>(m.sampleRate) / 4;
    // Only whole windows are measured. At 22050 Hz a window is 5512 samples, so an 8 s loop of
    // 176400 samples gives 32 windows and leaves the last 16 samples out.
    for (std::size_t at = 0; at + window <= m.samples.size(); at += window) {
        const std::vector<std::int16_t> part(m.samples.begin() + static_cast<long>(at),
                                             m.samples.begin() + static_cast<long>(at + window));
        EXPECT_GT(Dbfs(Rms(part)), -40.0) << "silent near " << at / m.sampleRate << " s";
    }
}

// Relative distance between two clips, the shorter one padded with silence.
double Distance(const SynthClip& a, const SynthClip& b) {
    const std::size_t n = std::max(a.samples.size(), b.samples.size());
    const auto at = [](const SynthClip& c, std::size_t i) {
        return i < c.samples.size() ? static_cast<double>(c.samples[i]) : 0.0;
    };
    double diff = 0.0;
    for (std::size_t i = 0; i < n; ++i) diff += (at(a, i) - at(b, i)) * (at(a, i) - at(b, i));
    // RMS squared times the sample count is the sum of squares, the clip's energy. Both clips need
    // some sound, as the energies form the divisor.
    const double ea = Rms(a.samples) * Rms(a.samples) * static_cast<double>(a.samples.size());
    const double eb = Rms(b.samples) * Rms(b.samples) * static_cast<double>(b.samples.size());
    // Equal clips give 0, a half-volume copy about 0.71, and unrelated clips of equal energy about
    // 1.41. Samples are paired by index, whatever the sample rates.
    return std::sqrt(diff / std::sqrt(ea * eb));
}

TEST(SoundBankTest, EverySoundIsItsOwn) {
    const auto& bank = Bank();
    for (std::size_t i = 0; i < bank.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a clip with itself, whose distance
        // would be 0.
        for (std::size_t j = i + 1; j < bank.size(); ++j) {
            EXPECT_GT(Distance(bank[i], bank[j]), 0.3) << bank[i].name << " vs " << bank[j].name;
        }
    }
}

TEST(SoundBankTest, SameSeedSameBankOtherSeedOtherNoise) {
    // The shared bank is built without naming a seed, so this also pins the default to the result
    // of seed 1.
    const auto again = BuildSoundBank(1);
    ASSERT_EQ(again.size(), Bank().size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].name, Bank()[i].name);
        EXPECT_EQ(again[i].samples, Bank()[i].samples) << again[i].name;
    }

    const auto other = BuildSoundBank(2);
    ASSERT_EQ(other.size(), Bank().size());
    int changed = 0;
    for (std::size_t i = 0; i < other.size(); ++i) {
        EXPECT_EQ(other[i].name, Bank()[i].name);
        // The seed may alter the samples but not the names, the order or the lengths.
        EXPECT_EQ(other[i].samples.size(), Bank()[i].samples.size()) << other[i].name;
        if (other[i].samples != Bank()[i].samples) ++changed;
    }
    // Not every clip has to change with the seed; the music must, as checked below.
    EXPECT_GT(changed, 0);
    const auto otherMusic = std::find_if(other.begin(), other.end(),
                                         [](const SynthClip& c) { return c.name == kForestMusic; });
    ASSERT_NE(otherMusic, other.end());
    EXPECT_NE(otherMusic->samples, ClipsNamed(kForestMusic)[0]->samples);
}

}  // namespace
}  // namespace vt
