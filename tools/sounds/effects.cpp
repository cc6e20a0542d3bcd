#include "tools/sounds/effects.h"

#include <algorithm>

using synth::Biquad;
using synth::LowPass;
using synth::Noise;
using synth::PI;
using synth::RATE;
using synth::Signal;

namespace effects {

namespace {

double timeOf(size_t i) {
    return static_cast<double>(i) / RATE;
}

// A sine whose frequency glides exponentially from `from` to `to` with time constant `tau`.
class Glide {
  public:
    Glide(double from, double to, double tau) : from_(from), to_(to), tau_(tau) {}
    double step(double t) {
        const double f = to_ + (from_ - to_) * std::exp(-t / tau_);
        phase_ += 2.0 * PI * f / RATE;
        return std::sin(phase_);
    }

  private:
    double from_, to_, tau_;
    double phase_ = 0;
};

// Runs a filter chain over a loop twice, so the second pass starts from the state the loop's end
// leaves: the result wraps round without a click.
template <typename Chain>
Signal filterLoop(const Signal& in, Chain chain) {
    Signal out(in.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < in.size(); ++i) out[i] = chain(in[i]);
    }
    return out;
}

// Noise fed through resonances at `modes` (centre, q, weight): a scraped surface rings at them.
struct Mode {
    double centre, q, weight;
};

}  // namespace

Signal flip() {
    const double length = 0.09;
    Signal s(synth::samples(length));
    Noise noise(11);
    Biquad snap = Biquad::bandPass(3200, 1.5);
    Biquad land = Biquad::bandPass(2200, 2.0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // The card's edge snapping away, then landing a little later and softer.
        const double first = snap.step(noise.white() * synth::pluck(t, 0.0008, 0.006));
        const double second =
            land.step(noise.white() * 0.5 * synth::pluck(t - 0.045, 0.001, 0.008));
        const double tone = 0.35 * std::sin(2 * PI * 1650 * t) * synth::pluck(t, 0.001, 0.012);
        s[i] = std::tanh(2.5 * (first + second + tone));  // rounds off the snap's sharpest peaks
    }
    return s;
}

Signal punch() {
    const double length = 0.35;
    Signal s(synth::samples(length));
    Noise noise(23);
    LowPass click;
    Glide body(190, 52, 0.045);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double thump = body.step(t) * synth::pluck(t, 0.002, 0.09);
        // The knock gives the thump a body small speakers can carry.
        const double knock = 0.7 * (std::sin(2 * PI * 330 * t) + 0.4 * std::sin(2 * PI * 660 * t)) *
                             synth::pluck(t, 0.001, 0.035);
        const double hit = 0.6 * click.step(noise.white(), 2500) * synth::pluck(t, 0.0005, 0.006);
        s[i] = std::tanh(1.6 * (thump + knock + hit)) * synth::fades(t, length, 0.001, 0.04);
    }
    return s;
}

Signal machine() {
    // 30 firings a second and a whine of whole hertz: every part repeats exactly in 1 s.
    const size_t length = synth::samples(1.0);
    const int firings = 30;
    Signal s(length, 0.0);
    Noise noise(37);
    for (int k = 0; k < firings; ++k) {
        const double strength = 0.75 + 0.25 * noise.uniform();
        const double start = static_cast<double>(k) / firings + 0.002 * noise.white();
        for (size_t j = 0; j < synth::samples(0.05); ++j) {
            const double t = timeOf(j);
            const double pulse = strength * synth::pluck(t, 0.001, 0.011) *
                                 (std::sin(2 * PI * 95 * t) + 0.5 * noise.white());
            const size_t at =
                (static_cast<size_t>(std::lround(start * RATE)) + length + j) % length;
            s[at] += pulse;
        }
    }
    Signal chug = filterLoop(s, [lp = LowPass{}, lp2 = LowPass{}](double x) mutable {
        return lp2.step(lp.step(x, 900), 1400);
    });
    // The firings push one way only; taking out their average keeps the loop centred on zero.
    double mean = 0;
    for (double v : chug) mean += v;
    mean /= static_cast<double>(length);
    // The whine sits well under the chugging and wanders a few hertz about 240 (twice a second,
    // so it still makes whole turns in the loop): held over a long drive it no longer drones.
    double phase = 0;
    for (size_t i = 0; i < length; ++i) {
        const double t = timeOf(i);
        phase += 2 * PI * (240 + 5 * std::sin(2 * PI * 2 * t)) / RATE;
        const double whine = 0.04 * std::sin(phase) + 0.012 * std::sin(2 * phase);
        const double wobble = 1.0 + 0.25 * std::sin(2 * PI * 3 * t);
        chug[i] = (chug[i] - mean) * 2.2 + whine * wobble;
    }
    return chug;
}

namespace {

// Low-passed noise with a falling cutoff, a pitched thump and sparse crackles: the shape of both
// blasts, at different sizes.
Signal blast(double length, double cutoffFrom, double cutoffTo, double cutoffTau, double bodyTau,
             double thumpFrom, double thumpTo, double rumble, uint32_t seed) {
    Signal s(synth::samples(length));
    Noise noise(seed);
    LowPass a, b, r1, r2;
    Glide thump(thumpFrom, thumpTo, 0.08);
    double crackle = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double cutoff = cutoffTo + (cutoffFrom - cutoffTo) * std::exp(-t / cutoffTau);
        const double roar =
            b.step(a.step(noise.white(), cutoff), cutoff * 1.5) * synth::pluck(t, 0.004, bodyTau);
        const double boom = 1.2 * thump.step(t) * synth::pluck(t, 0.003, 0.18);
        if (t < length * 0.5 && noise.uniform() < 0.0009) crackle = noise.white();
        crackle *= 0.985;
        const double rum = rumble * r2.step(r1.step(noise.white(), 90), 120) *
                           synth::pluck(t, 0.05, length * 0.45);
        s[i] = (2.5 * roar + boom + 0.35 * crackle * synth::pluck(t, 0.0, 0.25) + 6 * rum) *
               synth::fades(t, length, 0.001, length * 0.3);
    }
    return s;
}

}  // namespace

Signal explosion() {
    return blast(1.0, 6000, 350, 0.12, 0.28, 110, 40, 0.6, 41);
}

Signal bigBlast() {
    Signal s = blast(2.2, 3500, 160, 0.3, 0.6, 80, 28, 1.6, 43);
    // A second, deeper blast a moment after the first: the keg's powder catching.
    const Signal echo = blast(1.8, 2500, 120, 0.3, 0.5, 60, 25, 1.2, 47);
    const size_t delay = synth::samples(0.14);
    for (size_t i = 0; i < echo.size() && i + delay < s.size(); ++i) s[i + delay] += 0.8 * echo[i];
    return s;
}

Signal laser() {
    const double length = 0.32;
    Signal s(synth::samples(length));
    double carrier = 0, modulator = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double f = 320 + 2100 * std::exp(-t / 0.07);
        modulator += 2 * PI * f * 0.5 / RATE;
        carrier += 2 * PI * f / RATE +
                   2.4 * std::exp(-t / 0.1) * std::cos(modulator) * 2 * PI * f * 0.5 / RATE;
        const double tremolo = 0.8 + 0.2 * std::sin(2 * PI * 38 * t);
        s[i] = std::sin(carrier) * tremolo * synth::pluck(t, 0.002, 0.09) *
               synth::fades(t, length, 0.001, 0.05);
    }
    return s;
}

namespace {

// `body` adds the low grinding of a heavy object's weight on the floor, rising and falling with
// the stick and slip.
Signal drag(double length, const std::vector<Mode>& modes, double slipMin, double slipMax,
            double grit, double cutoff, double body, uint32_t seed) {
    Signal s(synth::samples(length));
    Noise noise(seed);
    std::vector<Biquad> rings;
    for (const Mode& m : modes) rings.push_back(Biquad::bandPass(m.centre, m.q));
    LowPass tone, weight1, weight2;
    Biquad grind = Biquad::bandPass(140, 0.8);
    double nextSlip = 0, slip = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // Stick and slip: the object catches and lets go at an uneven rate.
        if (t >= nextSlip) {
            slip = 0.6 + 0.4 * noise.uniform();
            nextSlip = t + 1.0 / (slipMin + (slipMax - slipMin) * noise.uniform());
        }
        slip *= 0.9975;
        const double excite = noise.white() * (grit + slip);
        double rung = 0;
        for (size_t m = 0; m < rings.size(); ++m) rung += modes[m].weight * rings[m].step(excite);
        double heavy = 0;
        if (body > 0) {
            // Scaled before the filters, so the catches swell the grinding instead of clicking.
            const double press = 0.5 + slip;
            const double low = weight2.step(weight1.step(noise.white() * press, 420), 600);
            heavy = body * (low * 6.0 + grind.step(noise.white() * press));
        }
        s[i] = (tone.step(rung, cutoff) + heavy) * synth::fades(t, length, 0.03, 0.2);
    }
    return s;
}

}  // namespace

Signal metalDrag() {
    // A heavy steel box: many broad, unevenly spaced plate modes (no two near a harmonic series,
    // so no note sings out), a low grinding body, and a fast, rough stick and slip.
    return drag(0.62,
                {{190, 5, 0.9},
                 {317, 6, 0.8},
                 {486, 6, 0.7},
                 {733, 7, 0.6},
                 {1061, 7, 0.45},
                 {1529, 8, 0.35},
                 {2213, 8, 0.25},
                 {3170, 9, 0.18},
                 {4480, 9, 0.12}},
                45, 110, 0.35, 6000, 0.55, 53);
}

Signal woodDrag() {
    return drag(0.65, {{170, 4, 1.0}, {410, 5, 0.9}, {760, 6, 0.5}, {1300, 5, 0.25}}, 22, 45, 0.15,
                2200, 0.0, 59);
}

Signal alarm() {
    // High and low tone a quarter second each, twice a second. Both are whole multiples of 4 Hz,
    // so every tone starts and ends on a zero crossing and the loop joins without a click.
    const size_t quarter = synth::samples(0.25);
    Signal s(4 * quarter);
    const double tones[2] = {784, 588};
    for (size_t i = 0; i < s.size(); ++i) {
        const double f = tones[(i / quarter) % 2];
        const double t = timeOf(i % quarter);
        const double w = 2 * PI * f * t;
        const double edge = synth::fades(t, 0.25, 0.004, 0.004);
        s[i] = (std::sin(w) + 0.3 * std::sin(3 * w) + 0.12 * std::sin(5 * w)) * edge;
    }
    return s;
}

}  // namespace effects
