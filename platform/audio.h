// The audio device seam: one output device at the mixing format (44100 Hz, 16-bit signed,
// stereo) that pulls mixed samples from a callback on its own thread, a lock that keeps the
// callback out while the game changes what plays. Converting a sound file's samples into the
// mixing format is portable work (sound/pcm_convert.h). The sound bank is the only caller. The
// SDL back end opens a real device; the null back end opens none, so tests drive the mixer by
// hand.
#pragma once

#include <cstdint>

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

}  // namespace platform
