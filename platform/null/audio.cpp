// The null audio device: it opens without hardware and never calls back, so tests and headless
// runs drive the mixer themselves. Conversion covers files already at the mixing rate (8- or
// 16-bit, mono or stereo), which is exact without a resampler; other rates need the SDL back end.
#include "platform/audio.h"

#include "platform/null/null_platform.h"

namespace platform {

namespace {
bool deviceOpen = false;
}

bool openAudioDevice(AudioCallback callback, void*) {
    if (deviceOpen || callback == nullptr || null::failing("openAudioDevice")) return false;
    deviceOpen = true;
    return true;
}

int audioPeriodFrames() {
    return deviceOpen ? static_cast<int>(AUDIO_PERIOD) : 0;
}

void lockAudio() {}
void unlockAudio() {}
void closeAudioDevice() {
    deviceOpen = false;
}

bool convertToMixFormat(const uint8_t* data, size_t bytes, int rate, int channels, int bits,
                        std::vector<int16_t>& out) {
    out.clear();
    if ((bits != 8 && bits != 16) || (channels != 1 && channels != 2) || rate != AUDIO_RATE) {
        return false;
    }
    const size_t sampleBytes = static_cast<size_t>(bits / 8);
    const size_t frames = bytes / (sampleBytes * static_cast<size_t>(channels));
    if (frames > AUDIO_CONVERTED_FRAME_LIMIT) return false;
    out.resize(frames * AUDIO_CHANNELS);
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < AUDIO_CHANNELS; ++c) {
            const size_t source = f * static_cast<size_t>(channels) + (channels == 2 ? c : 0);
            int16_t value = 0;
            if (bits == 8) {
                value = static_cast<int16_t>((data[source] - 128) * 256);
            } else {
                const auto low = data[2 * source];
                const auto high = data[2 * source + 1];
                value = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
            }
            out[f * AUDIO_CHANNELS + static_cast<size_t>(c)] = value;
        }
    }
    return true;
}

}  // namespace platform
