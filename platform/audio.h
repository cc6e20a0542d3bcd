// The audio device seam: one output device at the mixing format (44100 Hz, 16-bit signed,
// stereo) that pulls mixed samples from a callback on its own thread, a lock that keeps the
// callback out while the game changes what plays, and the conversion of a sound file's samples
// into the mixing format. The sound bank is the only caller. The SDL back end opens a real device;
// the null back end opens none, so tests drive the mixer by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

enum : int {
    AUDIO_RATE = 44100,      // frames per second of the device
    AUDIO_CHANNELS = 2,      // interleaved left, right
    AUDIO_PERIOD = 512,      // callback period the SDL back end asks for (about 11.6 ms)
    AUDIO_PERIOD_MAX = 1024  // longest period any back end may use (about 23 ms)
};

// Fills `frames` stereo frames (2 * frames samples) at `out`. Runs on the audio thread with the
// audio lock held.
using AudioCallback = void (*)(void* user, int16_t* out, int frames);

// Opens the default output device and starts pulling from `callback`. False when there is no
// device or one is already open.
bool openAudioDevice(AudioCallback callback, void* user);
// Frames per callback of the open device (0 when none is open).
int audioPeriodFrames();
// While locked the callback does not run; lock and unlock pair up on the game thread.
void lockAudio();
void unlockAudio();
// Stops the callback and closes the device; nothing happens when none is open.
void closeAudioDevice();

// The longest sound the conversion makes: 2^23 frames, about 190 seconds at the mixing rate and
// 32 MiB of samples, so ten sounds never hold more than 320 MiB. The game's longest, the music,
// is 64 seconds (2.8 million frames).
constexpr size_t AUDIO_CONVERTED_FRAME_LIMIT = size_t{1} << 23;

// The length, in frames at the mixing rate rounded to the nearest, that convertToMixFormat gives
// `bytes` sample bytes in this format: every back end converts to exactly this length. Nothing
// for a format the conversion does not take or a length beyond AUDIO_CONVERTED_FRAME_LIMIT, which
// is decided before any work is done.
inline std::optional<uint64_t> mixFramesFor(size_t bytes, int rate, int channels, int bits) {
    if ((bits != 8 && bits != 16) || (channels != 1 && channels != 2) || rate <= 0) {
        return std::nullopt;
    }
    const uint64_t inFrames =
        bytes / (static_cast<size_t>(channels) * static_cast<size_t>(bits / 8));
    if (inFrames > UINT64_MAX / AUDIO_RATE) return std::nullopt;
    const uint64_t frames =
        (inFrames * AUDIO_RATE + static_cast<uint64_t>(rate) / 2) / static_cast<uint64_t>(rate);
    if (frames > AUDIO_CONVERTED_FRAME_LIMIT) return std::nullopt;
    return frames;
}

// Converts PCM samples (`bits` 8 unsigned or 16 signed little-endian, 1 or 2 channels interleaved,
// `rate` frames per second) into the mixing format, replacing `out` with whole stereo frames.
// False for a format it cannot convert, or when the converted sound would be longer than
// AUDIO_CONVERTED_FRAME_LIMIT frames.
bool convertToMixFormat(const uint8_t* data, size_t bytes, int rate, int channels, int bits,
                        std::vector<int16_t>& out);

}  // namespace platform
