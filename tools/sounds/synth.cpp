/*
 * Measures, limits and writes out sound held as one vector of doubles per channel. The loudness
 * meter filters a copy of each channel, adds the channels' power block by block and averages the
 * blocks that pass two gates. The limiter works out one gain curve from all channels together and
 * multiplies it into them in place, so a peak or loudness read before it no longer describes the
 * result. The writer builds the whole WAVE image in memory before it opens the file. No state is
 * kept between calls.
 */
#include "tools/sounds/synth.h"

#include <algorithm>
#include <cstdio>

namespace synth {

double peak(const Signal& s) {
    double p = 0;
    for (double v : s) p = std::max(p, std::fabs(v));
    return p;
}

namespace {

// The ear's weighting: little weight on deep bass, a lift above 2 kHz.
Signal weighted(const Signal& s) {
    Biquad shelf = Biquad::highShelf(1682, 4.0, 0.7072);
    Biquad rumble = Biquad::highPass(38.1, 0.5003);
    Signal out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = rumble.step(shelf.step(s[i]));
    return out;
}

// Silence has no logarithm, so it reads as -200, which is below any gate used here.
double lufs(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0;
}

}  // namespace

Loudness measureLoudness(const std::vector<const Signal*>& channels) {
    const size_t block = samples(0.4), step = samples(0.1);
    size_t length = 0;
    for (const Signal* c : channels) length = std::max(length, c->size());
    // At least one block always exists, so the unsigned subtraction below cannot wrap. One second
    // gives (44100 - 17640) / 4410 + 1 = 7 blocks.
    length = std::max(length, block);
    // Per block: the sum over the channels of the weighted signal's mean square.
    std::vector<double> power((length - block) / step + 1, 0.0);
    for (const Signal* c : channels) {
        Signal w = weighted(*c);
        w.resize(length, 0.0);
        // running[n] is the sum of the first n squares, so each overlapping block costs one
        // subtraction.
        std::vector<double> running(length + 1, 0.0);
        for (size_t i = 0; i < length; ++i) running[i + 1] = running[i] + w[i] * w[i];
        for (size_t b = 0; b < power.size(); ++b) {
            power[b] +=
                (running[b * step + block] - running[b * step]) / static_cast<double>(block);
        }
    }
    Loudness out;
    auto gatedMean = [&power](double gate) {
        double sum = 0;
        size_t count = 0;
        for (double p : power) {
            if (lufs(p) > gate) {
                sum += p;
                ++count;
            }
        }
        return count > 0 ? sum / static_cast<double>(count) : 0.0;
    };
    for (double p : power) out.loudest400ms = std::max(out.loudest400ms, lufs(p));
    const double ungated = lufs(gatedMean(-70.0));
    // The second gate follows the first average but never drops under -70: an average of -20 gates
    // at -30, one of -65 still at -70.
    out.integrated = lufs(gatedMean(std::max(-70.0, ungated - 10.0)));
    return out;
}

void limit(const std::vector<Signal*>& channels, double ceiling, double attack, double release,
           bool loop) {
    // The first channel sets the length for all, so the list must not be empty and no channel may
    // be shorter.
    const size_t length = channels.front()->size();
    const size_t reach = std::max<size_t>(1, samples(attack));
    // A loop is worked on with a second of its other end before and after it, so the gain has
    // settled to the same course by the time it reaches either end.
    const size_t pad = loop ? std::min(length, samples(1.0)) : 0;
    const size_t total = length + 2 * pad;
    // Maps a padded index to the loop: i = pad lands on sample 0, and i = 0 on the sample `pad`
    // before the end.
    auto source = [&](size_t i) { return (i + length - pad % length) % length; };
    // The gain each sample needs on its own.
    std::vector<double> need(total, 1.0);
    for (size_t i = 0; i < total; ++i) {
        const size_t at = loop ? source(i) : i;
        double top = 0;
        for (const Signal* c : channels) top = std::max(top, std::fabs((*c)[at]));
        // With a ceiling of 0.5, a peak of 0.8 needs 0.625.
        if (top > ceiling) need[i] = ceiling / top;
    }
    // The least gain needed within `reach` on either side, then its average over the same
    // span: every average only takes in values at or below the need of the sample it lands on.
    std::vector<double> least(total, 1.0);
    for (size_t i = 0; i < total; ++i) {
        const size_t from = i >= reach ? i - reach : 0, to = std::min(total - 1, i + reach);
        for (size_t j = from; j <= to; ++j) least[i] = std::min(least[i], need[j]);
    }
    std::vector<double> running(total + 1, 0.0);
    for (size_t i = 0; i < total; ++i) running[i + 1] = running[i] + least[i];
    const double back = 1.0 - std::exp(-1.0 / (release * RATE));
    double gain = 1.0;
    std::vector<double> gains(total);
    for (size_t i = 0; i < total; ++i) {
        // `to` is exclusive here, and dividing by the actual span keeps the average true where the
        // window is cut off at either end.
        const size_t from = i >= reach ? i - reach : 0, to = std::min(total, i + reach + 1);
        const double smooth = (running[to] - running[from]) / static_cast<double>(to - from);
        // The gain drops with the average at once but recovers by a fixed share of its distance to
        // 1 per sample. Taking the smaller keeps it within the sample's need.
        gain = std::min(smooth, gain + (1.0 - gain) * back);
        gains[i] = gain;
    }
    for (Signal* c : channels) {
        for (size_t i = 0; i < length; ++i) (*c)[i] *= gains[i + pad];
    }
}

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putId(std::vector<uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

}  // namespace

bool writeWave(const std::string& path, const std::vector<const Signal*>& channels) {
    const uint32_t count = static_cast<uint32_t>(channels.size());
    const uint32_t frames = static_cast<uint32_t>(channels.front()->size());
    const uint32_t dataSize = frames * count * 2;
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    putId(out, "RIFF");
    // Counts everything after this field: the WAVE id, the two chunk headers, the 16 format bytes
    // and the data.
    put32(out, 4 + 8 + 16 + 8 + dataSize);
    putId(out, "WAVE");
    putId(out, "fmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, count);
    put32(out, static_cast<uint32_t>(RATE));
    put32(out, static_cast<uint32_t>(RATE) * count * 2);
    put16(out, count * 2);
    put16(out, 16);
    putId(out, "data");
    put32(out, dataSize);
    for (uint32_t f = 0; f < frames; ++f) {
        for (const Signal* c : channels) {
            // The clamp must precede the cast, as converting an out-of-range double to int16_t is
            // undefined.
            const double v = std::clamp(std::round((*c)[f] * 32767.0), -32768.0, 32767.0);
            put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closing comes first so that it happens even after a short write; it also flushes, so its
    // failure counts too.
    return std::fclose(file) == 0 && written;
}

}  // namespace synth
