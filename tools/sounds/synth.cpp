#include "tools/sounds/synth.h"

#include <algorithm>
#include <cstdio>

namespace synth {

double peak(const Signal& s) {
    double p = 0;
    for (double v : s) p = std::max(p, std::fabs(v));
    return p;
}

double loudestWindowRms(const Signal& s, double seconds) {
    const size_t window = std::max<size_t>(1, samples(seconds));
    double sum = 0;
    double loudest = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += s[i] * s[i];
        if (i >= window) sum -= s[i - window] * s[i - window];
        loudest = std::max(loudest, sum);
    }
    return std::sqrt(std::max(loudest, 0.0) / static_cast<double>(std::min(window, s.size())));
}

double heardLevelDb(const Signal& s) {
    Biquad shelf = Biquad::highShelf(1682, 4.0, 0.7072);
    Biquad rumble = Biquad::highPass(38.1, 0.5003);
    Signal weighted(s.size());
    for (size_t i = 0; i < s.size(); ++i) weighted[i] = rumble.step(shelf.step(s[i]));
    return decibels(loudestWindowRms(weighted, 0.1));
}

void normalise(Signal& s, double targetDb, double ceilingDb) {
    const double rms = std::pow(10.0, heardLevelDb(s) / 20.0);
    const double top = peak(s);
    if (rms <= 0 || top <= 0) return;
    const double gain =
        std::min(std::pow(10.0, targetDb / 20.0) / rms, std::pow(10.0, ceilingDb / 20.0) / top);
    for (double& v : s) v *= gain;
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
            const double v = std::clamp(std::round((*c)[f] * 32767.0), -32768.0, 32767.0);
            put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace synth
