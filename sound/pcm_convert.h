// A sound file's PCM samples into the mixing format (44100 Hz, 16-bit signed, stereo), written
// once in portable code: the same file gives the same samples on every system, whatever audio
// device plays them. The sound bank converts every sound it loads; the WAV reader's tests and the
// sound benchmark use it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The longest sound the conversion makes: 2^23 frames, about 190 seconds at the mixing rate and
// 32 MiB of samples, so ten sounds never hold more than 320 MiB. The game's longest, the music,
// is 64 seconds (2.8 million frames).
constexpr size_t AUDIO_CONVERTED_FRAME_LIMIT = size_t{1} << 23;

// The length, in frames at the mixing rate rounded to the nearest, that convertToMixFormat gives
// `bytes` sample bytes in this format. Nothing for a format the conversion does not take or a
// length beyond AUDIO_CONVERTED_FRAME_LIMIT, which is decided before any work is done.
std::optional<uint64_t> mixFramesFor(size_t bytes, int rate, int channels, int bits);

// Converts PCM samples (`bits` 8 unsigned or 16 signed little-endian, 1 or 2 channels interleaved,
// `rate` frames per second) into the mixing format, replacing `out` with whole stereo frames: a
// mono sound plays on both sides, 8-bit samples are widened (128 is silence), and another rate
// is resampled by straight-line interpolation between neighbouring frames (the last frame held),
// to exactly mixFramesFor frames. False (and `out` empty) for a format it cannot convert, or when
// the converted sound would be longer than AUDIO_CONVERTED_FRAME_LIMIT frames.
bool convertToMixFormat(const uint8_t* data, size_t bytes, int rate, int channels, int bits,
                        std::vector<int16_t>& out);
