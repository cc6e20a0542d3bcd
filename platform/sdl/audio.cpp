// The audio device over SDL2: SDL_OpenAudioDevice at the mixing format with a period of
// AUDIO_PERIOD frames.
#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

struct Device {
    SDL_AudioDeviceID id = 0;
    int periodFrames = 0;
    AudioCallback callback = nullptr;
    void* user = nullptr;
};
Device device;

void SDLCALL pullFromMixer(void* opened, Uint8* stream, int length) {
    const Device& d = *static_cast<const Device*>(opened);
    d.callback(d.user, reinterpret_cast<int16_t*>(stream), length / (2 * AUDIO_CHANNELS));
}

}  // namespace

bool openAudioDevice(AudioCallback callback, void* user) {
    if (device.id != 0 || callback == nullptr) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    device.callback = callback;
    device.user = user;
    SDL_AudioSpec want{};
    want.freq = AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = AUDIO_CHANNELS;
    want.samples = AUDIO_PERIOD;
    want.callback = pullFromMixer;
    want.userdata = &device;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants behind the callback, so the
    // mixer always sees 44100 Hz 16-bit stereo in periods of AUDIO_PERIOD frames.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device.id = id;
    device.periodFrames = have.samples;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

int audioPeriodFrames() {
    return device.id != 0 ? device.periodFrames : 0;
}

void lockAudio() {
    if (device.id != 0) SDL_LockAudioDevice(device.id);
}

void unlockAudio() {
    if (device.id != 0) SDL_UnlockAudioDevice(device.id);
}

void closeAudioDevice() {
    if (device.id == 0) return;
    SDL_CloseAudioDevice(device.id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = Device{};
}

}  // namespace platform
