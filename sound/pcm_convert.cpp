/*
 * Turns raw 8- or 16-bit PCM into 16-bit stereo at the mixing rate with integer arithmetic alone.
 * mixFramesFor refuses unsuitable formats and settles the output length first, so
 * convertToMixFormat can size its output once and fill it frame by frame, reading the input
 * through sampleAt. Nothing is kept between calls.
 */
#include "sound/pcm_convert.h"

#include "platform/audio.h"

namespace {

// Sample `channel` of input frame `frame` as a 16-bit value.
int32_t sampleAt(const uint8_t* data, size_t frame, int channel, int channels, int bits) {
    const size_t index = frame * static_cast<size_t>(channels) + static_cast<size_t>(channel);
    // Bytes 0, 128 and 255 become -32768, 0 and 32512.
    if (bits == 8) return (static_cast<int32_t>(data[index]) - 128) * 256;
    // Joined byte by byte, so neither the host's byte order nor the data's alignment matters.
    const auto low = static_cast<uint16_t>(data[2 * index]);
    const auto high = static_cast<uint16_t>(data[2 * index + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
}

}  // namespace

std::optional<uint64_t> mixFramesFor(size_t bytes, int rate, int channels, int bits) {
    if ((bits != 8 && bits != 16) || (channels != 1 && channels != 2) || rate <= 0) {
        return std::nullopt;
    }
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo are 2 frames.
    const uint64_t inFrames =
        bytes / (static_cast<size_t>(channels) * static_cast<size_t>(bits / 8));
    if (inFrames > UINT64_MAX / platform::AUDIO_RATE) return std::nullopt;
    // Half the rate rounds to the nearest: 5 frames at 48000 Hz give 244500 / 48000 = 5, where
    // plain division would give 4.
    const uint64_t frames = (inFrames * platform::AUDIO_RATE + static_cast<uint64_t>(rate) / 2) /
                            static_cast<uint64_t>(rate);
    if (frames > AUDIO_CONVERTED_FRAME_LIMIT) return std::nullopt;
    return frames;
}

bool convertToMixFormat(const uint8_t* data, size_t bytes, int rate, int channels, int bits,
                        std::vector<int16_t>& out) {
    out.clear();
    const std::optional<uint64_t> length = mixFramesFor(bytes, rate, channels, bits);
    if (!length) return false;
    const size_t frames = static_cast<size_t>(*length);
    const size_t inFrames = bytes / (static_cast<size_t>(channels) * static_cast<size_t>(bits / 8));
    // Too few bytes for one frame still count as success, so a caller that needs sound must check
    // for an empty `out`.
    if (inFrames == 0) return true;
    out.resize(frames * platform::AUDIO_CHANNELS);
    const uint64_t mixRate = platform::AUDIO_RATE;
    for (size_t f = 0; f < frames; ++f) {
        // Output frame f lies at input frame f * rate / 44100: `at` plus `part` / 44100 of the way
        // to the next one. The exact fraction keeps a same-rate sound sample for sample.
        const uint64_t position = static_cast<uint64_t>(f) * static_cast<uint64_t>(rate);
        // At 22050 Hz, output frame 3 has position 66150: `at` is 1 and `part` 22050, halfway
        // between input frames 1 and 2.
        const size_t at = static_cast<size_t>(position / mixRate);
        const int64_t part = static_cast<int64_t>(position % mixRate);
        const size_t here = at < inFrames ? at : inFrames - 1;
        // The last frame is its own neighbour, which makes the step zero and holds its value.
        const size_t next = here + 1 < inFrames ? here + 1 : here;
        for (int c = 0; c < platform::AUDIO_CHANNELS; ++c) {
            const int source = channels == 2 ? c : 0;
            const int64_t a = sampleAt(data, here, source, channels, bits);
            const int64_t b = sampleAt(data, next, source, channels, bits);
            // The step rounded to the nearest, halves away from zero.
            const int64_t step = (b - a) * part;
            // Integer division truncates towards zero, so the half takes the sign of the step:
            // -22050 becomes -44100 / 44100 = -1.
            const int64_t half = static_cast<int64_t>(mixRate) / 2;
            const int64_t rounded =
                (step >= 0 ? step + half : step - half) / static_cast<int64_t>(mixRate);
            const int64_t value = a + rounded;
            out[f * platform::AUDIO_CHANNELS + static_cast<size_t>(c)] =
                static_cast<int16_t>(value);
        }
    }
    return true;
}
