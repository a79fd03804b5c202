/*
 * Synthesises a bank of short sound effects and one looping music track from code, as 16-bit mono
 * clips at 22050 Hz. An index picks a recipe function, which mixes voices (tones, filtered noise,
 * plucked strings, chords) into the float canvas of a Synth; the canvas is then scaled to a common
 * peak and rounded to integers. Effects get short edge fades before that scaling, while the music
 * uses a wrapping canvas and skips them. Randomness comes from one stream per clip, seeded from
 * the bank seed and the index, so the order in which a recipe adds its random voices can change
 * how it sounds.
 */
#include "scene/sound_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace vt {

// The sample vector counts every channel, so it is divided by the channel count as well as the
// rate: 44100 samples in 2 channels at 22050 Hz last one second. A clip with no rate or no
// channels reports zero instead of dividing by zero.
float SynthClip::LengthSeconds() const {
    if (sampleRate <= 0 || channels <= 0) return 0.0f;
    return static_cast<float>(samples.size()) / static_cast<float>(channels) /
           static_cast<float>(sampleRate);
}

namespace {

// Every duration, filter coefficient and phase step below is derived from this rate. Nothing above
// half of it, 11025 Hz, can be represented.
constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;
constexpr float kPeak = 0.70794578f;  // -3 dBFS leaves headroom when sounds overlap

// A clip's length in samples, known before it is synthesised.
std::size_t FramesFor(float seconds) { return static_cast<std::size_t>(seconds * static_cast<float>(kRate)); }

// A table sine: the bank needs millions of sine samples and std::sin per
// sample would blow the start-up budget.
class SineTable {
public:
    // A power of two lets the lookups wrap with a mask or a shift instead of a modulo.
    static constexpr int kBits = 12;
    static constexpr int kSize = 1 << kBits;

    SineTable() {
        // One entry more than a cycle needs: the interpolation reads k + 1, which is 4096 when k
        // is the last index, 4095.
        for (int i = 0; i <= kSize; ++i) {
            table_[static_cast<std::size_t>(i)] =
                std::sin(2.0f * kPi * static_cast<float>(i) / static_cast<float>(kSize));
        }
    }

    // phase in cycles; any real value
    float operator()(float phase) const {
        const float x = phase * static_cast<float>(kSize);
        int i = static_cast<int>(x);
        // The cast truncates toward zero, so a negative phase is stepped down to its floor to keep
        // frac between 0 and 1. A phase of -0.0001 gives x = -0.41, i = -1 and frac = 0.59, and
        // the mask then turns -1 into entry 4095.
        if (x < static_cast<float>(i)) --i;
        const float frac = x - static_cast<float>(i);
        const auto k = static_cast<std::size_t>(i & (kSize - 1));
        return table_[k] + (table_[k + 1] - table_[k]) * frac;
    }

    // phase as a 32-bit fraction of a cycle: wraps for free
    float operator()(std::uint32_t phase) const {
        // The top 12 bits select the entry and the low 20 bits are the fraction between entries. A
        // quarter cycle, 1 << 30, gives k = 1024 with frac 0, which is the peak of the sine.
        const std::uint32_t k = phase >> (32 - kBits);
        const float frac =
            static_cast<float>(phase & ((1u << (32 - kBits)) - 1)) * (1.0f / (1u << (32 - kBits)));
        return table_[k] + (table_[k + 1] - table_[k]) * frac;
    }

private:
    std::array<float, kSize + 1> table_{};
};

// xorshift32 seeded through splitmix64 so neighbouring seeds decorrelate.
class Rng {
public:
    explicit Rng(std::uint64_t seed) {
        std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The low bit is forced on because xorshift maps zero to zero and would stay there for
        // good.
        state_ = static_cast<std::uint32_t>(z) | 1u;
    }

    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Keeps the top 24 bits, which a float holds exactly, so the result reaches 0 but stays below
    // 1.
    float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    // n must be positive; the result runs from 0 to n - 1.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t state_ = 1;
};

// Equal temperament around A = 440 Hz at note 69. Twelve notes up doubles the frequency, so 81
// gives 880 Hz.
float Midi(int note) { return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f); }

// Linear attack, exponential decay (time constant `decay`, 0 holds), linear
// release into the note's last sample so every note ends at exactly zero.
struct Env {
    // All three are in seconds. Recipes fill them by position as {attack, decay, release}, so
    // reordering the fields would silently change every sound.
    float attack = 0.003f;
    float decay = 0.0f;
    float release = 0.01f;
};

// Produces an Env's gain one sample at a time. It is built for a note of exactly `total` samples
// and must not be advanced further, since the release line turns negative after the last one.
class EnvGen {
public:
    // Ramp lengths are turned into per-sample slopes here so that Next() needs no division. A ramp
    // lasts at least one sample, and the release is at most the whole note. The inner max keeps
    // the clamp's upper bound from dropping below its lower bound when the note has no samples.
    EnvGen(const Env& env, int total, int rate)
        : attackInv_(1.0f / std::max(1.0f, env.attack * static_cast<float>(rate))),
          releaseInv_(1.0f / std::clamp(env.release * static_cast<float>(rate), 1.0f,
                                        std::max(1.0f, static_cast<float>(total)))),
          last_(static_cast<float>(total - 1)),
          factor_(env.decay > 0.0f ? std::exp(-1.0f / (env.decay * static_cast<float>(rate)))
                                   : 1.0f) {}

    // branch-free: both ramps are clamped lines
    float Next() {
        // The first sample has n_ = 0 and the last has n_ = last_, so both get a gain of exactly
        // zero. Where a short note's attack and release overlap, the two ramps multiply.
        const float a = std::min(1.0f, n_ * attackInv_);
        const float r = std::min(1.0f, (last_ - n_) * releaseInv_);
        const float v = a * r * level_;
        // The decay runs from the very first sample, during the attack too, so a long attack with
        // a short decay peaks well below 1.
        level_ *= factor_;
        n_ += 1.0f;
        return v;
    }

private:
    float attackInv_;
    float releaseInv_;
    float last_;
    float factor_;
    float level_ = 1.0f;
    float n_ = 0.0f;
};

// Selects the branch that AddTone compiles in, so the waveform is chosen once per note and not
// once per sample.
enum class Wave { Sine, Triangle, Soft, Fm };

// One pitched note; times are in seconds and frequencies in Hz. Recipes set fields by name with
// designated initialisers, which have to follow the declaration order, so moving a field breaks
// the callers.
struct Tone {
    float start = 0.0f;
    float length = 0.1f;
    float freq = 440.0f;
    float freqEnd = 0.0f;  // > 0: exponential glide over the whole note
    float amp = 1.0f;
    Wave wave = Wave::Sine;
    Env env{};
    float fmRatio = 3.5f;  // modulator frequency / carrier frequency
    float fmIndex = 0.0f;  // follows the envelope, so bells mellow as they ring
};

// Which output of the state-variable filter is heard; all three come from the same internal state.
enum class Filter { Low, Band, High };

// A burst of white noise shaped by a filter and an envelope. The cutoffs must be positive, because
// sweeps work on their ratio.
struct Noise {
    float start = 0.0f;
    float length = 0.1f;
    float amp = 1.0f;
    Filter filter = Filter::Band;
    float cutoff = 1000.0f;
    float cutoffEnd = 0.0f;  // > 0: exponential sweep to here
    float cutoffMid = 0.0f;  // > 0: sweep goes cutoff -> mid -> end (whooshes)
    float q = 0.7f;
    Env env{};
    float flutterHz = 0.0f;  // irregular amplitude wobble, for water and steam
    float flutterDepth = 0.0f;
};

// Karplus-Strong string: a cheap, soft wooden/plucked tone.
struct Pluck {
    float start = 0.0f;
    float length = 0.3f;
    float freq = 440.0f;
    float amp = 1.0f;
    // Fraction of the level kept on each trip round the string. Values nearer 1 ring longer, and
    // high notes fade sooner since they make more trips per second.
    float damping = 0.995f;
    float brightness = 0.5f;  // 0 dull .. 1 bright excitation
};

// Steady sine partials under one shared envelope: a pad costs one envelope
// and one mix per sample instead of one per partial.
struct Chord {
    // Fixed so the partial loops have a constant length. Slots left at zero frequency and zero
    // amplitude add nothing to the mix.
    static constexpr std::size_t kMax = 8;
    float start = 0.0f;
    float length = 1.0f;
    std::array<float, kMax> freqs{};
    std::array<float, kMax> amps{};
    Env env{};
};

// Topology-preserving state-variable filter; stable at any cutoff.
class Svf {
public:
    // Changes only the coefficients and leaves the two integrator states alone, so a cutoff can be
    // swept in mid-note without a click. q is divided by and must not be zero.
    void Set(float cutoff, float q, int rate) {
        // The tangent below grows without limit as the cutoff nears half the rate, so it is capped
        // at 0.45 of the rate, about 9922 Hz here.
        const float fc = std::clamp(cutoff, 20.0f, 0.45f * static_cast<float>(rate));
        const float g = std::tan(kPi * fc / static_cast<float>(rate));
        k_ = 1.0f / q;
        a1_ = 1.0f / (1.0f + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    // Advances the filter by one sample. Set() has to run first, because the initial coefficients
    // are zero.
    float Process(float v0, Filter mode) {
        const float v3 = v0 - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        // The states are updated from v1 and v2 before the output is chosen, so the filter evolves
        // the same way in every mode.
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        switch (mode) {
            case Filter::Low: return v2;
            // Scaling by k_, which is 1 / q, keeps the gain at the centre frequency at one, so a
            // higher q narrows the band without making it louder.
            case Filter::Band: return k_ * v1;
            case Filter::High: return v0 - k_ * v1 - v2;
        }
        return v2;
    }

private:
    float k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

// Cutoff at fraction t of a noise burst, swept in log-frequency.
float CutoffAt(const Noise& n, float t) {
    // Equal steps of u multiply the frequency by equal ratios, which the ear hears as an even
    // sweep.
    const auto logLerp = [](float a, float b, float u) { return a * std::pow(b / a, u); };
    if (n.cutoffMid > 0.0f) {
        // With a middle point but no end, the sweep returns to where it began. For 400 to 1800 to
        // 500 Hz, t = 0.25 lies halfway up the first leg: 400 * sqrt(4.5), about 849 Hz.
        const float end = n.cutoffEnd > 0.0f ? n.cutoffEnd : n.cutoff;
        return t < 0.5f ? logLerp(n.cutoff, n.cutoffMid, t * 2.0f)
                        : logLerp(n.cutoffMid, end, t * 2.0f - 1.0f);
    }
    if (n.cutoffEnd > 0.0f) return logLerp(n.cutoff, n.cutoffEnd, t);
    return n.cutoff;
}

// A mono float canvas that voices are mixed into. A looping canvas wraps
// notes that run past the end back to the start, so the music seams cleanly.
class Synth {
public:
    // The sine table is held by reference and must outlive the canvas. The length is fixed here
    // and voices never extend it.
    Synth(const SineTable& sine, float seconds, std::uint64_t seed, bool loop = false)
        : sine_(sine),
          rng_(seed),
          buf_(FramesFor(seconds), 0.0f),
          loop_(loop) {}

    // The clip's single stream, shared by the recipes and the voices. Adding a Noise takes one
    // draw from it and a Pluck takes one per sample of its period, so inserting either shifts
    // every later random choice in the clip.
    Rng& Random() { return rng_; }
    bool Loops() const { return loop_; }
    const SineTable& Sine() const { return sine_; }
    std::vector<float>& Samples() { return buf_; }
    int Size() const { return static_cast<int>(buf_.size()); }
    float Seconds() const { return static_cast<float>(buf_.size()) / static_cast<float>(kRate); }

    void Add(const Tone& t) {
        switch (t.wave) {
            case Wave::Sine: AddTone<Wave::Sine>(t); break;
            case Wave::Triangle: AddTone<Wave::Triangle>(t); break;
            case Wave::Soft: AddTone<Wave::Soft>(t); break;
            case Wave::Fm: AddTone<Wave::Fm>(t); break;
        }
    }

    void Add(const Noise& n) {
        constexpr int kBlock = 16;  // filter coefficients change slowly; refresh per block
        const int len = SampleCount(n.length);
        const float invLen = 1.0f / static_cast<float>(std::max(1, len));
        Rng rng(rng_.Next());  // own stream, held by value so it stays in registers
        const float flutterInc = n.flutterHz / static_cast<float>(kRate);
        const float fph0 = rng.Uniform();
        Mix(SampleCount(n.start), len,
            [n, invLen, flutterInc, rng, sine = &sine_, env = EnvGen(n.env, len, kRate),
             svf = Svf(), fph = fph0, i = 0]() mutable {
                // Runs at i = 0 as well, so the coefficients are ready before the first sample is
                // filtered.
                if (i % kBlock == 0) svf.Set(CutoffAt(n, static_cast<float>(i) * invLen), n.q, kRate);
                ++i;
                float g = env.Next();
                if (n.flutterDepth > 0.0f) {
                    // two incommensurate rates read as irregular, not as a tremolo
                    const float w = 0.5f + 0.25f * ((*sine)(fph) + (*sine)(fph * 2.71f));
                    // The weight w stays between 0 and 1, so the flutter only lowers the gain, at
                    // most to 1 - flutterDepth.
                    g *= 1.0f - n.flutterDepth * w;
                    fph += flutterInc;
                    // Wrapping keeps the float phase small and precise. At 100 cycles the second
                    // sine has done 271, also a whole number, so neither of them jumps.
                    if (fph >= 100.0f) fph -= 100.0f;
                }
                return n.amp * g * svf.Process(rng.Bipolar(), n.filter);
            });
    }

    // The string is a ring of samples one period long, filled with filtered noise. Each pass
    // averages neighbours, which wears away the high partials first, as in a real string.
    void Add(const Pluck& p) {
        // The pitch is rounded to a whole number of samples: 660 Hz needs 33.4 and gets a ring of
        // 33. At least two are kept so that each sample has a neighbour.
        const int period = std::max(2, static_cast<int>(static_cast<float>(kRate) / p.freq + 0.5f));
        std::vector<float> line(static_cast<std::size_t>(period));
        float lp = 0.0f;
        float mean = 0.0f;
        for (float& x : line) {
            // A one-pole low-pass over the noise. A brightness of 1 passes it unchanged; the lower
            // bound stops the string from being filled with silence.
            lp += (rng_.Bipolar() - lp) * std::clamp(p.brightness, 0.05f, 1.0f);
            x = lp;
            mean += lp;
        }
        mean /= static_cast<float>(period);
        // Averaging neighbours leaves a constant offset untouched, so it would fade only through
        // the damping and sit under the note.
        for (float& x : line) x -= mean;  // no DC in the string

        const int len = SampleCount(p.length);
        Mix(SampleCount(p.start), len,
            [data = line.data(), size = line.size(), damping = p.damping * 0.5f, amp = p.amp,
             env = EnvGen(Env{0.001f, 0.0f, std::min(0.05f, p.length * 0.5f)}, len, kRate),
             pos = std::size_t{0}]() mutable {
                const std::size_t nextPos = pos + 1 == size ? 0 : pos + 1;
                const float y = data[pos];
                // The factor already includes the one half of the average, so damping costs no
                // extra multiplication.
                data[pos] = damping * (y + data[nextPos]);
                pos = nextPos;
                return amp * env.Next() * y;
            });
    }

    // Rotating phasors instead of table lookups: the partials are steady, so
    // each one is a fixed 2-D rotation per sample, which the compiler can run
    // side by side in vector registers.
    void Add(const Chord& c) {
        const int len = SampleCount(c.length);
        std::array<float, Chord::kMax> cosW{};
        std::array<float, Chord::kMax> sinW{};
        for (std::size_t k = 0; k < Chord::kMax; ++k) {
            const float w = c.freqs[k] / static_cast<float>(kRate);
            sinW[k] = sine_(w);
            // A quarter cycle ahead of the sine is the cosine, so one table serves both.
            cosW[k] = sine_(w + 0.25f);
        }
        std::array<float, Chord::kMax> re{};
        // Each phasor starts at (1, 0), so its imaginary part, the one that is heard, begins at
        // phase zero.
        re.fill(1.0f);
        Mix(SampleCount(c.start), len,
            [cosW, sinW, re, im = std::array<float, Chord::kMax>{}, amps = c.amps,
             env = EnvGen(c.env, len, kRate)]() mutable {
            float v = 0.0f;
            for (std::size_t k = 0; k < Chord::kMax; ++k) {
                // The new real part waits in r because the next line still needs the old one.
                const float r = re[k] * cosW[k] - im[k] * sinW[k];
                im[k] = im[k] * cosW[k] + re[k] * sinW[k];
                re[k] = r;
                v += amps[k] * im[k];
            }
            return env.Next() * v;
            });
    }

private:
    int SampleCount(float seconds) const {
        // Truncates, and turns negative times into 0: a negative length makes a silent note and a
        // negative start moves to the beginning.
        return std::max(0, static_cast<int>(seconds * static_cast<float>(kRate)));
    }

    // Adds len samples from the generator `next`, starting at canvas sample
    // n0, in contiguous runs: a one-shot canvas drops what falls past its
    // end, a looping one wraps it to the start. The generator is taken by
    // value so its state can live in registers while the canvas is written.
    template <class Next>
    void Mix(int n0, int len, Next next) {
        const int size = Size();
        int done = 0;
        int at = n0;
        // The size check covers an empty canvas, where the modulo below would divide by zero.
        while (done < len && size > 0) {
            if (at >= size) {
                if (!loop_) return;
                // Also handles a start beyond the end and notes longer than the whole loop, which
                // simply go round again.
                at %= size;
            }
            // Each run stops at the end of the note or of the canvas, so the inner loop needs no
            // wrap test. The generator carries its state from run to run, so a wrapped note
            // continues without a break.
            const int run = std::min(len - done, size - at);
            float* out = buf_.data() + at;
            for (int j = 0; j < run; ++j) out[j] += next();
            done += run;
            at += run;
        }
    }

    template <Wave W>
    void AddTone(const Tone& t) {
        constexpr double kCycle = 4294967296.0;  // one cycle in phase units
        const int len = SampleCount(t.length);
        // A constant ratio per sample that, multiplied up over len samples, turns freq into
        // freqEnd. A glide from 520 to 130 Hz therefore passes 260 Hz halfway through.
        const float glide =
            t.freqEnd > 0.0f ? std::pow(t.freqEnd / t.freq, 1.0f / static_cast<float>(len)) : 1.0f;
        Mix(SampleCount(t.start), len,
            [glide, amp = t.amp, modRatio = t.fmRatio,
             fmDepth = static_cast<float>(t.fmIndex * kCycle), sine = &sine_,
             env = EnvGen(t.env, len, kRate), inc = static_cast<float>(t.freq / kRate * kCycle),
             ph = std::uint32_t{0}, mph = std::uint32_t{0}]() mutable {
                const float e = env.Next();
                float v = 0.0f;
                if constexpr (W == Wave::Sine) {
                    v = (*sine)(ph);
                } else if constexpr (W == Wave::Triangle) {
                    // |saw| folded into a triangle, shifted to start at zero
                    const auto q = static_cast<std::int32_t>(ph + (1u << 30));
                    // At phase zero q is 1 << 30, which gives 1 - 1 = 0; the wave then falls to -1
                    // at a quarter cycle and climbs to 1 at three quarters. Adding one before
                    // negating avoids overflow at the most negative integer.
                    v = 1.0f - static_cast<float>(q < 0 ? -(q + 1) : q) * (2.0f / 2147483648.0f);
                } else if constexpr (W == Wave::Soft) {
                    // a rounded square: odd harmonics, gently rolled off
                    v = 0.8f * ((*sine)(ph) + 0.3f * (*sine)(3u * ph) + 0.12f * (*sine)(5u * ph));
                } else {
                    // fmDepth is measured in phase units, so an index of 1.2 swings the carrier by
                    // up to 1.2 cycles. That exceeds 32 bits, hence the 64-bit step before the
                    // value is wrapped to a phase.
                    const auto offset = static_cast<std::int64_t>(fmDepth * e * (*sine)(mph));
                    v = (*sine)(ph + static_cast<std::uint32_t>(offset));
                    // Derived from the current increment, so the modulator follows a glide and the
                    // timbre keeps its ratio. The product has to stay under one cycle per sample
                    // to fit the cast.
                    mph += static_cast<std::uint32_t>(inc * modRatio);
                }
                ph += static_cast<std::uint32_t>(inc);
                inc *= glide;
                return amp * e * v;
            });
    }

    const SineTable& sine_;
    Rng rng_;
    std::vector<float> buf_;
    bool loop_;
};

// ---- small motifs shared by several sounds ---------------------------------

void Bell(Synth& s, float start, float freq, float amp, float decay, float ratio = 3.5f,
          float index = 1.2f) {
    // a one-shot bell is cut to fit its clip; a looping canvas lets it ring across the seam
    const float ring = decay * 4.0f;
    // After four decay times under 2% of the level is left, so ending there is barely audible.
    // With decay 0.15 a bell wants 0.6 s; starting at 0.18 in a 0.65 s clip it gets 0.47 s, and
    // its release still ends at zero.
    s.Add(Tone{.start = start, .length = s.Loops() ? ring : std::min(ring, s.Seconds() - start),
               .freq = freq, .amp = amp, .wave = Wave::Fm,
               .env = {0.002f, decay, 0.03f}, .fmRatio = ratio, .fmIndex = index});
}

// A sine gliding from f0 to f1. The decay and release scale with the length, so short and long
// bubbles keep the same shape.
void Bubble(Synth& s, float start, float f0, float f1, float length, float amp) {
    s.Add(Tone{.start = start, .length = length, .freq = f0, .freqEnd = f1, .amp = amp,
               .env = {0.004f, length * 0.45f, length * 0.3f}});
}

// A very short falling tone gives the pitch, and a quieter noise burst an octave above it gives
// the hard edge.
void Tick(Synth& s, float start, float freq, float amp) {
    s.Add(Tone{.start = start, .length = 0.03f, .freq = freq, .freqEnd = freq * 0.8f, .amp = amp,
               .env = {0.0008f, 0.007f, 0.01f}});
    s.Add(Noise{.start = start, .length = 0.02f, .amp = amp * 0.35f, .filter = Filter::Band,
                .cutoff = freq * 2.0f, .q = 1.5f, .env = {0.0005f, 0.004f, 0.008f}});
}

// Scatters short bells at random times between `from` and `to`. Notes come from two octaves of a
// pentatonic scale, 84 to 105, so they stay consonant however they overlap.
void Sparkles(Synth& s, float from, float to, int count, float amp) {
    static constexpr std::array<int, 5> kPentatonic = {0, 2, 4, 7, 9};
    for (int i = 0; i < count; ++i) {
        Rng& r = s.Random();
        const int note = 84 + kPentatonic[static_cast<std::size_t>(r.Below(5))] + 12 * r.Below(2);
        const float at = r.Range(from, to);
        // Later sparkles are softer, down to 0.4 of the level at `to`. The floor of 0.01 keeps an
        // empty time span from dividing by zero.
        const float fade = 1.0f - 0.6f * (at - from) / std::max(0.01f, to - from);
        Bell(s, at, Midi(note), amp * fade * r.Range(0.6f, 1.0f), r.Range(0.05f, 0.12f), 2.0f, 0.6f);
    }
}

// What sets one footstep apart from another: the pitch of the thump and the colour and level of
// the scuff.
struct StepStyle {
    float thumpHz;
    float noiseCut;
    float noiseAmp;
};

// A low tone dropping to 60% of its pitch carries the weight, and low-passed noise adds the
// contact with the ground.
void Step(Synth& s, float start, const StepStyle& st) {
    s.Add(Tone{.start = start, .length = 0.12f, .freq = st.thumpHz, .freqEnd = st.thumpHz * 0.6f,
               .amp = 0.9f, .env = {0.002f, 0.03f, 0.04f}});
    s.Add(Noise{.start = start, .length = 0.12f, .amp = st.noiseAmp, .filter = Filter::Low,
                .cutoff = st.noiseCut, .cutoffEnd = st.noiseCut * 0.5f, .q = 0.8f,
                .env = {0.003f, 0.035f, 0.04f}});
}

// Grains are spaced evenly over the span and each is pushed late by up to 10 ms, so they cover the
// time without sounding mechanical.
void Rustle(Synth& s, float start, float centre, int grains, float span) {
    for (int i = 0; i < grains; ++i) {
        Rng& r = s.Random();
        s.Add(Noise{.start = start + span * static_cast<float>(i) / static_cast<float>(grains) +
                             r.Range(0.0f, 0.01f),
                    .length = 0.05f, .amp = r.Range(0.4f, 0.8f), .filter = Filter::Band,
                    .cutoff = centre * r.Range(0.8f, 1.25f), .q = 1.2f,
                    .env = {0.002f, 0.012f, 0.02f}});
    }
}

// `interval` is the time in seconds between bites, `centre` the middle of the crunch band in Hz
// and `grains` the number of noise bursts per bite.
struct ChewStyle {
    int bites;
    float interval;
    float centre;
    int grains;
};

void Chew(Synth& s, const ChewStyle& c) {
    for (int b = 0; b < c.bites; ++b) {
        // Bites begin 20 ms in. With three bites 0.16 s apart the last starts at 0.34 s; its
        // grains may start 0.07 s later and last 0.035 s, ending by 0.445 s. A changed style must
        // still fit the length given in the effects table.
        const float bite = 0.02f + c.interval * static_cast<float>(b);
        for (int g = 0; g < c.grains; ++g) {
            Rng& r = s.Random();
            s.Add(Noise{.start = bite + r.Range(0.0f, 0.07f), .length = 0.035f,
                        .amp = r.Range(0.5f, 1.0f), .filter = Filter::Band,
                        .cutoff = c.centre * r.Range(0.7f, 1.4f), .q = 1.8f,
                        .env = {0.001f, 0.008f, 0.015f}});
        }
        // the soft "mm" of the mouth closing
        s.Add(Tone{.start = bite, .length = 0.08f, .freq = 150.0f, .freqEnd = 110.0f, .amp = 0.35f,
                   .env = {0.01f, 0.03f, 0.03f}});
    }
}

// ---- the sound effects -----------------------------------------------------

void Click(Synth& s) {
    Tick(s, 0.0f, 1500.0f, 0.9f);
    s.Add(Tone{.length = 0.04f, .freq = 3000.0f, .amp = 0.25f, .env = {0.0005f, 0.005f, 0.01f}});
}

// The second bubble starts 20 ms after the first has ended, higher and softer.
void Buble02(Synth& s) {
    Bubble(s, 0.0f, 380.0f, 1150.0f, 0.08f, 1.0f);
    Bubble(s, 0.1f, 520.0f, 1500.0f, 0.07f, 0.8f);
}

void Buble04(Synth& s) {
    Bubble(s, 0.0f, 600.0f, 1800.0f, 0.09f, 1.0f);
    s.Add(Tone{.length = 0.02f, .freq = 2400.0f, .amp = 0.15f, .env = {0.0005f, 0.004f, 0.008f}});
}

void Eat02(Synth& s) { Chew(s, {3, 0.16f, 1800.0f, 5}); }
void Eat04(Synth& s) { Chew(s, {2, 0.18f, 2500.0f, 8}); }
void Eat05(Synth& s) { Chew(s, {4, 0.12f, 1300.0f, 4}); }

// Two falling tones about a fifth apart glide down by nearly the same ratio, so the interval holds
// all the way.
void EnergyLose(Synth& s) {
    s.Add(Tone{.length = 0.65f, .freq = 520.0f, .freqEnd = 130.0f, .amp = 0.7f, .wave = Wave::Soft,
               .env = {0.01f, 0.4f, 0.15f}});
    s.Add(Tone{.length = 0.65f, .freq = 780.0f, .freqEnd = 196.0f, .amp = 0.25f,
               .env = {0.01f, 0.3f, 0.15f}});
}

// A noise blast with a closing filter, a low thump, and a tail of sparkles. A sparkle may start as
// late as 0.8 s, and Bell() shortens it if its ring would pass the 1.1 s end.
void ExplosionSparkle(Synth& s) {
    s.Add(Noise{.length = 0.5f, .amp = 0.8f, .filter = Filter::Low, .cutoff = 1400.0f,
                .cutoffEnd = 250.0f, .q = 0.7f, .env = {0.003f, 0.12f, 0.1f}});
    s.Add(Tone{.length = 0.3f, .freq = 120.0f, .freqEnd = 50.0f, .amp = 0.6f,
               .env = {0.002f, 0.08f, 0.05f}});
    Sparkles(s, 0.05f, 0.8f, 12, 0.35f);
}

void ShootMagic(Synth& s) {
    s.Add(Noise{.length = 0.5f, .amp = 0.6f, .filter = Filter::Band, .cutoff = 600.0f,
                .cutoffEnd = 4000.0f, .q = 2.0f, .env = {0.08f, 0.2f, 0.12f}});
    s.Add(Tone{.length = 0.45f, .freq = 500.0f, .freqEnd = 2000.0f, .amp = 0.3f, .wave = Wave::Fm,
               .env = {0.03f, 0.15f, 0.1f}, .fmRatio = 2.0f, .fmIndex = 0.8f});
    Sparkles(s, 0.15f, 0.4f, 4, 0.2f);
}

void Failed(Synth& s) {
    // two drooping notes, each a slightly detuned pair for a gentle buzz
    for (const auto& [at, hz] : {std::pair{0.0f, 330.0f}, std::pair{0.32f, 247.0f}}) {
        // The second note is held longer. It ends at 0.77 s, just inside the 0.8 s clip.
        const float len = at > 0.0f ? 0.45f : 0.3f;
        s.Add(Tone{.start = at, .length = len, .freq = hz, .freqEnd = hz * 0.97f, .amp = 0.5f,
                   .wave = Wave::Soft, .env = {0.01f, 0.35f, 0.08f}});
        // Starting 1.2% sharp makes 334 Hz against 330 Hz, so the pair beats about four times a
        // second, slowing as the two pitches draw together.
        s.Add(Tone{.start = at, .length = len, .freq = hz * 1.012f, .freqEnd = hz * 0.98f,
                   .amp = 0.4f, .wave = Wave::Soft, .env = {0.01f, 0.35f, 0.08f}});
    }
}

// Five rising ratchet ticks end before the pop at 0.42 s, and the jingle follows from 0.52 s, so
// the stages are heard one after another.
void Gacha(Synth& s) {
    for (int i = 0; i < 5; ++i) Tick(s, 0.08f * static_cast<float>(i), 1900.0f + 80.0f * i, 0.5f);
    Bubble(s, 0.42f, 300.0f, 900.0f, 0.08f, 0.7f);  // the capsule pops open
    static constexpr std::array<int, 4> kJingle = {88, 91, 96, 100};
    for (std::size_t i = 0; i < kJingle.size(); ++i) {
        Bell(s, 0.52f + 0.07f * static_cast<float>(i), Midi(kJingle[i]), 0.45f, 0.12f, 1.41f, 1.5f);
    }
    Sparkles(s, 0.8f, 1.05f, 4, 0.2f);
}

void GetItem2(Synth& s) {
    static constexpr std::array<int, 4> kArp = {84, 88, 91, 96};
    for (std::size_t i = 0; i < kArp.size(); ++i) {
        const bool last = i + 1 == kArp.size();
        // Only the last note rings on; the earlier ones decay quickly so the run stays distinct.
        Bell(s, 0.06f * static_cast<float>(i), Midi(kArp[i]), 0.6f, last ? 0.15f : 0.06f);
    }
}

void GrassStep(Synth& s) {
    Rustle(s, 0.0f, 3000.0f, 4, 0.08f);
    Step(s, 0.0f, {80.0f, 700.0f, 0.3f});
}

void GrassStep2(Synth& s) {
    Rustle(s, 0.0f, 2400.0f, 5, 0.1f);
    Step(s, 0.01f, {70.0f, 600.0f, 0.3f});
}

void ItemUnlock(Synth& s) {
    Bell(s, 0.0f, Midi(79), 0.6f, 0.12f);
    Bell(s, 0.12f, Midi(86), 0.7f, 0.18f);
    Sparkles(s, 0.15f, 0.5f, 5, 0.2f);
}

// The third, lower bell sounds together with the second hit and has a small index, so it adds body
// and little metal.
void ItemEquip(Synth& s) {
    // "ka-ching": two metallic coin hits, inharmonic ratio for the metal
    Bell(s, 0.0f, 2637.0f, 0.6f, 0.07f, 1.41f, 2.0f);
    Bell(s, 0.07f, 3136.0f, 0.7f, 0.11f, 1.41f, 2.0f);
    Bell(s, 0.07f, 1976.0f, 0.25f, 0.1f, 2.0f, 0.5f);
}

void PowerupPopup(Synth& s) {
    static constexpr std::array<int, 4> kArp = {72, 76, 79, 84};
    for (std::size_t i = 0; i < kArp.size(); ++i) {
        s.Add(Tone{.start = 0.05f * static_cast<float>(i), .length = 0.12f, .freq = Midi(kArp[i]),
                   .amp = 0.5f, .wave = Wave::Triangle, .env = {0.004f, 0.08f, 0.04f}});
    }
    // The held pair enters as the four-note run finishes and reaches 0.75 s of the 0.8 s clip.
    for (int note : {84, 88}) {
        s.Add(Tone{.start = 0.2f, .length = 0.55f, .freq = Midi(note), .amp = 0.35f,
                   .wave = Wave::Triangle, .env = {0.01f, 0.3f, 0.2f}});
    }
    Bubble(s, 0.0f, 400.0f, 1200.0f, 0.08f, 0.4f);
}

void ResultTotal(Synth& s) {
    // ta-ta-taaa: three pickups on G, then a ringing C major chord
    for (int i = 0; i < 3; ++i) {
        s.Add(Tone{.start = 0.13f * static_cast<float>(i), .length = 0.11f, .freq = Midi(67),
                   .amp = 0.45f, .wave = Wave::Soft, .env = {0.006f, 0.1f, 0.03f}});
    }
    for (int note : {72, 76, 79}) {
        s.Add(Tone{.start = 0.39f, .length = 1.05f, .freq = Midi(note), .amp = 0.3f,
                   .wave = Wave::Soft, .env = {0.01f, 0.6f, 0.35f}});
    }
    // This bell doubles the chord's root an octave up and strikes with it. Its full ring would be
    // 1.2 s, so it is cut to the 1.11 s that remain.
    Bell(s, 0.39f, Midi(84), 0.35f, 0.3f);
    Sparkles(s, 0.45f, 1.1f, 6, 0.15f);
}

void SeClear(Synth& s) {
    static constexpr std::array<int, 6> kRun = {84, 86, 88, 91, 93, 96};
    for (std::size_t i = 0; i < kRun.size(); ++i) {
        const bool last = i + 1 == kRun.size();
        // The final bell starts at 0.3 s with a 1.0 s ring, which exactly fills the 1.3 s clip.
        Bell(s, 0.06f * static_cast<float>(i), Midi(kRun[i]), 0.5f, last ? 0.25f : 0.08f, 2.0f, 0.8f);
    }
    Sparkles(s, 0.35f, 1.0f, 8, 0.2f);
}

// Three layers start together and die at different speeds: a bright click, a band of crunch, and a
// low knock that lasts longest.
void SeCutting(Synth& s) {
    s.Add(Noise{.length = 0.03f, .amp = 0.7f, .filter = Filter::High, .cutoff = 3000.0f, .q = 0.7f,
                .env = {0.0005f, 0.006f, 0.01f}});
    s.Add(Noise{.length = 0.06f, .amp = 0.5f, .filter = Filter::Band, .cutoff = 3500.0f, .q = 2.0f,
                .env = {0.001f, 0.018f, 0.02f}});
    s.Add(Tone{.length = 0.1f, .freq = 180.0f, .freqEnd = 90.0f, .amp = 0.8f,
               .env = {0.001f, 0.025f, 0.03f}});
}

void SeDecor(Synth& s) {
    s.Add(Pluck{.length = 0.35f, .freq = Midi(81), .amp = 0.9f, .damping = 0.993f,
                .brightness = 0.5f});
    Bell(s, 0.05f, Midi(93), 0.3f, 0.08f, 2.0f, 0.6f);
}

void FootFarmR(Synth& s) { Step(s, 0.0f, {75.0f, 500.0f, 0.55f}); }
void FootL(Synth& s) { Step(s, 0.0f, {95.0f, 1200.0f, 0.35f}); }
void FootR(Synth& s) { Step(s, 0.0f, {88.0f, 1000.0f, 0.35f}); }

void Sound12(Synth& s) {
    // a springy little hop
    s.Add(Tone{.length = 0.12f, .freq = 300.0f, .freqEnd = 900.0f, .amp = 0.6f,
               .wave = Wave::Triangle, .env = {0.003f, 0.08f, 0.03f}});
    // Starts at 900 Hz, the pitch where the first tone ends, and overlaps its release by 20 ms, so
    // the two are heard as one rising movement.
    s.Add(Tone{.start = 0.1f, .length = 0.2f, .freq = 900.0f, .freqEnd = 1200.0f, .amp = 0.4f,
               .env = {0.004f, 0.07f, 0.05f}});
}

// The short second tone, two octaves above the note, stands in for the mallet strike and is gone
// long before the fundamental.
void Marimba(Synth& s, float start, int note, float amp) {
    const float f = Midi(note);
    s.Add(Tone{.start = start, .length = 0.4f, .freq = f, .amp = amp, .env = {0.002f, 0.12f, 0.05f}});
    s.Add(Tone{.start = start, .length = 0.1f, .freq = f * 4.0f, .amp = amp * 0.3f,
               .env = {0.001f, 0.015f, 0.02f}});
}

void Mixkit1(Synth& s) {
    Marimba(s, 0.0f, 88, 0.7f);
    Marimba(s, 0.12f, 93, 0.8f);
}

void SelectVege(Synth& s) {
    s.Add(Pluck{.length = 0.18f, .freq = 660.0f, .amp = 0.8f, .damping = 0.985f,
                .brightness = 0.7f});
    Bubble(s, 0.0f, 500.0f, 1000.0f, 0.06f, 0.35f);
}

// With no decay the hiss holds its level between a slow attack and a long release. The second,
// steady band fills the dips that the flutter leaves in the first.
void SeSteam(Synth& s) {
    s.Add(Noise{.length = 1.3f, .amp = 0.7f, .filter = Filter::High, .cutoff = 3000.0f, .q = 0.7f,
                .env = {0.15f, 0.0f, 0.55f}, .flutterHz = 7.0f, .flutterDepth = 0.35f});
    s.Add(Noise{.length = 1.3f, .amp = 0.3f, .filter = Filter::Band, .cutoff = 5500.0f,
                .cutoffEnd = 4500.0f, .q = 1.0f, .env = {0.2f, 0.0f, 0.6f}});
}

void ToCuttingBoard(Synth& s) {
    s.Add(Tone{.length = 0.15f, .freq = 220.0f, .freqEnd = 140.0f, .amp = 0.7f,
               .env = {0.001f, 0.04f, 0.04f}});
    s.Add(Pluck{.length = 0.2f, .freq = 180.0f, .amp = 0.6f, .damping = 0.96f, .brightness = 0.4f});
    s.Add(Noise{.length = 0.06f, .amp = 0.3f, .filter = Filter::Low, .cutoff = 1500.0f, .q = 0.7f,
                .env = {0.001f, 0.015f, 0.02f}});
}

void SeUnlocking(Synth& s) {
    Tick(s, 0.0f, 1800.0f, 0.7f);
    Tick(s, 0.09f, 1400.0f, 0.8f);
    Bell(s, 0.18f, Midi(88), 0.55f, 0.12f);
    Bell(s, 0.28f, Midi(95), 0.6f, 0.16f);
}

void SeWater(Synth& s) {
    s.Add(Noise{.length = 1.0f, .amp = 0.6f, .filter = Filter::Band, .cutoff = 2500.0f,
                .cutoffEnd = 1800.0f, .q = 0.7f, .env = {0.05f, 0.0f, 0.35f}, .flutterHz = 11.0f,
                .flutterDepth = 0.6f});
    // Ten droplets at random times and pitches over the flowing noise, each rising by 1.8 times in
    // 25 ms. The latest starts at 0.8 s, inside the one-second clip.
    for (int i = 0; i < 10; ++i) {
        Rng& r = s.Random();
        const float f = r.Range(600.0f, 1400.0f);
        Bubble(s, r.Range(0.05f, 0.8f), f, f * 1.8f, 0.025f, r.Range(0.15f, 0.3f));
    }
}

void Sunshine(Synth& s) {
    // a warm major-seventh swell, each note with a slightly sharp twin
    static constexpr std::array<int, 4> kNotes = {72, 76, 79, 83};
    Chord c{.length = 1.45f, .env = {0.3f, 0.0f, 0.8f}};
    // Even slots hold the notes and odd slots their twins, so four notes fill all eight slots and
    // a fifth would overrun the arrays. At 523 Hz the 0.4% offset beats about twice a second.
    for (std::size_t k = 0; k < kNotes.size(); ++k) {
        c.freqs[2 * k] = Midi(kNotes[k]);
        c.amps[2 * k] = 0.22f;
        c.freqs[2 * k + 1] = c.freqs[2 * k] * 1.004f;
        c.amps[2 * k + 1] = 0.12f;
    }
    s.Add(c);
    Sparkles(s, 0.1f, 1.1f, 10, 0.2f);
}

// The filter peaks halfway, about 0.165 s in, and the envelope rises and falls around it, which
// gives the sense of something passing by.
void Swing(Synth& s) {
    s.Add(Noise{.length = 0.33f, .amp = 0.9f, .filter = Filter::Band, .cutoff = 400.0f,
                .cutoffEnd = 500.0f, .cutoffMid = 1800.0f, .q = 1.6f, .env = {0.1f, 0.0f, 0.18f}});
}

// ---- the forest music loop -------------------------------------------------

constexpr float kMusicSeconds = 12.0f;  // 4 bars at 80 bpm
// Seconds per beat. Four bars of four beats make the 12 s loop, so tempo, loop length and the
// number of pad chords must change together.
constexpr float kBeat = 0.75f;

// Wind: band-passed noise whose centre and strength drift with LFOs that fit
// a whole number of cycles into the loop; the tail is cross-faded over the
// head so the noise itself has no seam.
void WindBed(Synth& s) {
    constexpr int kBlock = 32;  // the LFOs are slow; evaluate them per block and ramp between
    const int n = s.Size();
    const int fade = kRate;  // one second
    const SineTable& sine = s.Sine();
    const auto gustAt = [&](int i) {
        // Taking i modulo n makes the overrun past the end use the same gust values as the head it
        // is blended with. Together with the whole cycle counts, this keeps the strength
        // continuous over the seam. The result lies between 0.1 and 1.
        const float t = static_cast<float>(i % n) / static_cast<float>(n);
        return 0.55f + 0.3f * sine(3.0f * t) + 0.15f * sine(5.0f * t + 0.3f);
    };
    // the band is the difference of two one-pole low-passes: independent
    // recursions that pipeline far better than one resonant filter
    const auto pole = [](float hz) { return 1.0f - std::exp(-2.0f * kPi * hz / kRate); };
    // One second longer than the canvas; the extra part is the natural continuation that gets
    // blended over the start.
    std::vector<float> bed(static_cast<std::size_t>(n + fade));
    float hi = 0.0f;
    float lo = 0.0f;
    float rumble = 0.0f;
    const float aRumble = pole(120.0f);
    Rng& rng = s.Random();
    for (int b = 0; b < n + fade; b += kBlock) {
        const float t = static_cast<float>(b % n) / static_cast<float>(n);
        // Drifts by 0.8 octave either way, about 345 to 1045 Hz. The band edges sit at 1.5 times
        // above and below it.
        const float centre = 600.0f * std::exp2(0.8f * sine(2.0f * t));
        const float aHi = pole(centre * 1.5f);
        const float aLo = pole(centre / 1.5f);
        float gust = gustAt(b);
        const float gustStep = (gustAt(b + kBlock) - gust) / kBlock;
        // The total length is not a multiple of 32, so the last block is cut short to stay inside
        // the buffer.
        const int end = std::min(n + fade, b + kBlock);
        for (int i = b; i < end; ++i) {
            const float white = rng.Bipolar();
            hi += (white - hi) * aHi;
            lo += (white - lo) * aLo;
            rumble += (white - rumble) * aRumble;
            bed[static_cast<std::size_t>(i)] = gust * (0.6f * (hi - lo) + 1.2f * rumble);
            gust += gustStep;
        }
    }
    // equal-power cross-fade of the overrun onto the head: the loop point
    // lands inside continuous noise
    std::vector<float>& out = s.Samples();
    for (int i = 0; i < n; ++i) {
        float v = bed[static_cast<std::size_t>(i)];
        if (i < fade) {
            const float u = 0.25f * static_cast<float>(i) / static_cast<float>(fade);
            // u covers a quarter cycle, so the weights are sine and cosine and their squares add
            // up to one, which keeps the noise at constant power. At i = 0 the output is bed[n],
            // the sample that follows bed[n - 1] at the end of the loop.
            v = v * sine(u) + bed[static_cast<std::size_t>(n + i)] * sine(u + 0.25f);
        }
        out[static_cast<std::size_t>(i)] += v;
    }
}

void Pads(Synth& s) {
    // I - vi - IV - V, one chord per bar; tails ring into the next bar and
    // the last one wraps into the first. Each note has a slightly sharp twin
    // for a slow, airy beating.
    static constexpr std::array<std::array<int, 3>, 4> kChords = {
        {{48, 55, 64}, {45, 52, 60}, {41, 48, 57}, {43, 50, 59}}};
    for (std::size_t bar = 0; bar < kChords.size(); ++bar) {
        // A bar lasts 3 s and a chord 3.8 s, so neighbours overlap by 0.8 s. The last chord starts
        // at 9 s and ends at 12.8 s, so its final 17640 samples are added to the start of the
        // loop.
        Chord c{.start = 4.0f * kBeat * static_cast<float>(bar), .length = 3.8f,
                .env = {0.9f, 0.0f, 1.2f}};
        for (std::size_t k = 0; k < kChords[bar].size(); ++k) {
            c.freqs[2 * k] = Midi(kChords[bar][k]);
            c.amps[2 * k] = 0.1f;
            c.freqs[2 * k + 1] = c.freqs[2 * k] * 1.003f;
            c.amps[2 * k + 1] = 0.05f;
        }
        s.Add(c);
    }
}

void Melody(Synth& s) {
    // a slow random walk over C major pentatonic, one note every beat or two,
    // starting and ending near the same degree so the loop feels circular
    static constexpr std::array<int, 8> kScale = {67, 69, 72, 74, 76, 79, 81, 84};
    Rng& r = s.Random();
    int degree = 2;
    float at = 0.0f;
    // No note begins in the last beat, but a bell rings for 1.6 s. One that starts at 10.5 s wraps
    // its last 0.1 s to the beginning.
    while (at < kMusicSeconds - kBeat) {
        const float soft = 0.18f + 0.06f * r.Uniform();
        Bell(s, at, Midi(kScale[static_cast<std::size_t>(degree)]), soft, 0.4f, 1.0f, 0.7f);
        // A move of -2 to 2 degrees. It is drawn even when the pull home overrides it, so each
        // note takes the same number of random draws.
        const int step = r.Below(5) - 2;
        // After 7.2 s the melody moves one degree per note toward index 2, its starting point.
        // Once there the pull is zero and the random step applies again, so it hovers close to
        // home without being pinned to it.
        const int home = at > kMusicSeconds * 0.6f ? (degree > 2 ? -1 : (degree < 2 ? 1 : 0)) : 0;
        degree = std::clamp(degree + (home != 0 ? home : step), 0, static_cast<int>(kScale.size()) - 1);
        at += kBeat * static_cast<float>(1 + r.Below(2));
    }
}

// Two calls of three quick rising chirps, quiet enough to stay in the background. Calls keep a
// second away from both ends of the loop.
void Birds(Synth& s) {
    Rng& r = s.Random();
    for (int call = 0; call < 2; ++call) {
        const float at = r.Range(1.0f, kMusicSeconds - 1.0f);
        const float base = r.Range(2600.0f, 3400.0f);
        for (int chirp = 0; chirp < 3; ++chirp) {
            s.Add(Tone{.start = at + 0.09f * static_cast<float>(chirp), .length = 0.05f,
                       .freq = base, .freqEnd = base * 1.3f, .amp = 0.04f,
                       .env = {0.008f, 0.02f, 0.02f}});
        }
    }
}

// The wind, melody and birds draw from the same random stream in this order, so changing how much
// the wind draws also changes the tune and the bird calls.
void ForestMusic(Synth& s) {
    WindBed(s);
    Pads(s);
    Melody(s);
    Birds(s);
}

// ---- assembly --------------------------------------------------------------

using Recipe = void (*)(Synth&);

// One row of the effects table: the clip's name, its exact length and the function that fills it.
// Voices that run past the length are cut off.
struct Entry {
    const char* name;
    float seconds;
    Recipe recipe;
};

// A row's position is its public index and also feeds its random seed, so new rows belong at the
// end if existing sounds are to stay the same. The declared size must match the rows: too few
// would leave entries with a null name and recipe.
constexpr std::array<Entry, 33> kEffects = {{
    {"Click", 0.06f, Click},
    {"buble02", 0.2f, Buble02},
    {"buble04", 0.12f, Buble04},
    {"eat02", 0.45f, Eat02},
    {"eat04", 0.4f, Eat04},
    {"eat05", 0.52f, Eat05},
    {"Energy_Lose", 0.7f, EnergyLose},
    {"etfx_explosion_sparkle2", 1.1f, ExplosionSparkle},
    {"etfx_shoot_magic", 0.55f, ShootMagic},
    {"Failed", 0.8f, Failed},
    {"Gacha", 1.2f, Gacha},
    {"get_item_2", 0.65f, GetItem2},
    {"grass_step", 0.16f, GrassStep},
    {"grass_step_2", 0.18f, GrassStep2},
    {"item_unlock", 0.85f, ItemUnlock},
    {"item-equip-6904", 0.5f, ItemEquip},
    {"powerupdrink_popup", 0.8f, PowerupPopup},
    {"Result_total", 1.5f, ResultTotal},
    {"SE_Clear", 1.3f, SeClear},
    {"SE_Cutting", 0.14f, SeCutting},
    {"SE_Decor", 0.45f, SeDecor},
    {"SE_Foot_Farm_R", 0.16f, FootFarmR},
    {"SE_Foot_L", 0.14f, FootL},
    {"SE_Foot_R", 0.14f, FootR},
    {"se_maoudamashii_se_sound12", 0.32f, Sound12},
    {"SE_mixkit_1", 0.55f, Mixkit1},
    {"SE_Select_Vege", 0.2f, SelectVege},
    {"SE_steam", 1.3f, SeSteam},
    {"SE_ToCuttingBoard", 0.22f, ToCuttingBoard},
    {"SE_unlocking", 0.9f, SeUnlocking},
    {"SE_water", 1.0f, SeWater},
    {"sunshine", 1.5f, Sunshine},
    {"swing", 0.35f, Swing},
}};

// Short ramps at both ends so a clip never starts or stops with a click.
void FadeEdges(std::vector<float>& buf) {
    // At this rate the ramps are 44 and 176 samples. Limiting each to a quarter of the clip keeps
    // them from meeting in very short clips, and an empty buffer gets none.
    const std::size_t in = std::min<std::size_t>(buf.size() / 4, kRate / 500);   // 2 ms
    const std::size_t out = std::min<std::size_t>(buf.size() / 4, kRate / 125);  // 8 ms
    for (std::size_t i = 0; i < in; ++i) buf[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) {
        // Counts back from the end, so the very last sample is multiplied by zero.
        buf[buf.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

// Scales the clip so its loudest sample lands at about 23197 of 32767. Amplitudes in the recipes
// therefore only balance voices within one clip; raising all of them together changes nothing.
std::vector<std::int16_t> ToPcm(const std::vector<float>& buf) {
    float peak = 0.0f;
    for (float v : buf) peak = std::max(peak, std::fabs(v));
    // A silent clip has no peak to divide by and stays silent.
    const float gain = peak > 0.0f ? kPeak * 32767.0f / peak : 0.0f;
    std::vector<std::int16_t> pcm(buf.size());
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const float v = buf[i] * gain;
        // The cast drops the fraction, so half a step is added away from zero first to round to
        // the nearest value.
        pcm[i] = static_cast<std::int16_t>(v + (v < 0.0f ? -0.5f : 0.5f));
    }
    return pcm;
}

SynthClip MakeClip(const char* name, const char* folder, std::vector<float>&& buf) {
    return SynthClip{name, folder, kRate, 1, ToPcm(buf)};
}

// Each clip draws from its own stream so one sound's randomness never shifts another's.
std::uint64_t ClipSeed(std::uint32_t seed, std::size_t index) {
    // The bank seed fills the upper half. Using index + 1 gives the first clip a non-zero term
    // too, so even a bank seed of zero yields a different stream for each clip.
    return (static_cast<std::uint64_t>(seed) << 32) ^ (0x5851F42Dull * (index + 1));
}

}  // namespace

// The list is built once, on first use, and follows the table order, so a name's position is also
// its clip index. The music is not included.
const std::vector<std::string>& SoundEffectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        v.reserve(kEffects.size());
        for (const Entry& e : kEffects) v.emplace_back(e.name);
        return v;
    }();
    return names;
}

// The extra one is the music, which takes the index right after the last effect.
std::size_t SoundBankSize() { return kEffects.size() + 1; }

// Produces one clip independently of the others: apart from the constant sine table, each call
// works on its own canvas and random stream. Any index past the effects gives the music, so
// callers should stay below SoundBankSize().
SynthClip SynthesizeBankClip(std::uint32_t seed, std::size_t index) {
    static const SineTable sine;  // built once, read by every clip (from any thread)
    if (index < kEffects.size()) {
        Synth s(sine, kEffects[index].seconds, ClipSeed(seed, index));
        kEffects[index].recipe(s);
        // Fading comes before the conversion because the peak is measured there; a peak inside a
        // ramp would otherwise leave the finished clip quieter than intended.
        FadeEdges(s.Samples());
        return MakeClip(kEffects[index].name, kSoundEffectFolder, std::move(s.Samples()));
    }
    // The music gets no edge fades: they would cut a dip into the loop point that the wrapping and
    // the wind's cross-fade keep smooth.
    Synth music(sine, kMusicSeconds, ClipSeed(seed, kEffects.size()), /*loop=*/true);
    ForestMusic(music);
    return MakeClip(kForestMusic, kMusicFolder, std::move(music.Samples()));
}

// Describes a clip without synthesising it. The frame count uses the same durations and rounding
// as the canvas, so it equals the length of the real clip; both functions must keep choosing
// entries in the same way.
SynthClipInfo SoundBankClipInfo(std::size_t index) {
    if (index < kEffects.size()) return {kEffects[index].name, kSoundEffectFolder, kRate, 1, FramesFor(kEffects[index].seconds)};
    return {kForestMusic, kMusicFolder, kRate, 1, FramesFor(kMusicSeconds)};
}

// Position i in the result holds clip i, with the music last. Clips are made one after another, so
// the call takes as long as all of them together.
std::vector<SynthClip> BuildSoundBank(std::uint32_t seed) {
    std::vector<SynthClip> bank;
    bank.reserve(SoundBankSize());
    for (std::size_t i = 0; i < SoundBankSize(); ++i) bank.push_back(SynthesizeBankClip(seed, i));
    return bank;
}

}  // namespace vt
