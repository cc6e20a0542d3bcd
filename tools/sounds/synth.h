// Small building blocks for the game's sound generator: a seeded noise source, filters,
// envelopes, a loudness meter, a peak limiter and a RIFF WAVE writer. Everything is deterministic
// so that every build writes the same bytes.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr double RATE = 44100.0;
constexpr double PI = 3.14159265358979323846;

using Signal = std::vector<double>;

// xorshift32: the same sequence on every machine for a given seed.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double uniform() { return next() / 4294967296.0; }  // [0, 1)
    double white() { return 2.0 * uniform() - 1.0; }    // [-1, 1)

  private:
    uint32_t state_;
};

// One-pole low-pass, at a fixed cutoff or one that changes per sample.
class LowPass {
  public:
    LowPass() = default;
    explicit LowPass(double cutoff) : a_(coefficient(cutoff)) {}
    double step(double x) {
        y_ += a_ * (x - y_);
        return y_;
    }
    double step(double x, double cutoff) {
        a_ = coefficient(cutoff);
        return step(x);
    }

  private:
    static double coefficient(double cutoff) { return 1.0 - std::exp(-2.0 * PI * cutoff / RATE); }
    double a_ = 1.0;
    double y_ = 0.0;
};

// A two-pole filter section (the audio-cookbook forms).
class Biquad {
  public:
    static Biquad bandPass(double centre, double q) {  // unity gain at the centre
        const double w = 2.0 * PI * centre / RATE;
        const double alpha = std::sin(w) / (2.0 * q);
        return Biquad(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * std::cos(w), 1.0 - alpha);
    }
    static Biquad highPass(double cutoff, double q) {
        const double w = 2.0 * PI * cutoff / RATE;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    static Biquad highShelf(double corner, double gainDb, double q) {
        const double a = std::pow(10.0, gainDb / 40.0);
        const double w = 2.0 * PI * corner / RATE;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        const double s = 2.0 * std::sqrt(a) * alpha;
        return Biquad(a * ((a + 1) + (a - 1) * c + s), -2 * a * ((a - 1) + (a + 1) * c),
                      a * ((a + 1) + (a - 1) * c - s), (a + 1) - (a - 1) * c + s,
                      2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - s);
    }
    double step(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

inline size_t samples(double seconds) {
    return static_cast<size_t>(std::lround(seconds * RATE));
}

// Attack, then exponential decay with time constant `tau`.
inline double pluck(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// Linear fades at both ends of a sound `length` seconds long.
inline double fades(double t, double length, double in, double out) {
    double g = 1.0;
    if (t < in) g = t / in;
    if (t > length - out) g = std::fmin(g, (length - t) / out);
    return std::fmax(g, 0.0);
}

inline double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

inline double decibels(double level) {
    return 20.0 * std::log10(std::fmax(level, 1e-12));
}

double peak(const Signal& s);
// What a loudness meter reads for a sound played on every channel given (a mono effect plays on
// both speakers, so it is passed twice): K-weighted, in LUFS. `integrated` is the gated average
// over the whole sound (blocks of 400 ms every 100 ms, quieter ones than -70 LUFS and than 10 LU
// under the average left out); `loudest400ms` is its loudest block. A sound shorter than a block
// is measured followed by silence, as a meter hears a short effect.
struct Loudness {
    double integrated = -200.0;
    double loudest400ms = -200.0;
};
Loudness measureLoudness(const std::vector<const Signal*>& channels);

// Holds the channels' peaks under `ceiling` with one gain for all of them: the gain dips ahead
// of every peak over `attack` seconds and comes back over about `release` seconds, so the dips
// are too smooth to crackle. A loop is limited as if it went round, so its ends still meet.
void limit(const std::vector<Signal*>& channels, double ceiling, double attack, double release,
           bool loop);

// Writes 16-bit PCM; `channels` interleaved signals of equal length. Samples are rounded and
// clamped to the 16-bit range.
bool writeWave(const std::string& path, const std::vector<const Signal*>& channels);

}  // namespace synth
