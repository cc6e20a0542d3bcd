// The audio device over SDL2: SDL_OpenAudioDevice at the mixing format with a period of
// AUDIO_PERIOD frames, and the conversion of file samples through SDL_AudioStream.
#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

struct Device {
    SDL_AudioDeviceID id = 0;
    int periodFrames = 0;
    AudioCallback callback = nullptr;
    void* user = nullptr;
};
Device device;

// Silence fed after a sound so that the resampler lets go of the sound's own last frames.
constexpr size_t TAIL_FRAMES = 4096;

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

bool convertToMixFormat(const uint8_t* data, size_t bytes, int rate, int channels, int bits,
                        std::vector<int16_t>& out) {
    out.clear();
    if ((bits != 8 && bits != 16) || (channels != 1 && channels != 2) || rate <= 0) return false;
    const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
    bytes -= bytes % frameBytes;
    if (bytes > static_cast<size_t>(INT_MAX / 2)) return false;  // SDL counts bytes in an int
    if (bytes == 0) return true;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(channels), rate,
                           AUDIO_S16SYS, AUDIO_CHANNELS, AUDIO_RATE);
    if (stream == nullptr) return false;
    // SDL's resampler holds back the last few hundred input frames even when flushed, so a
    // stretch of silence follows the sound through it and is cut off again below.
    const std::vector<uint8_t> silence(TAIL_FRAMES * frameBytes, bits == 8 ? 0x80 : 0x00);
    bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 &&
              SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        const int available = SDL_AudioStreamAvailable(stream);
        out.resize(static_cast<size_t>(available) / sizeof(int16_t));
        const int got = available > 0 ? SDL_AudioStreamGet(stream, out.data(), available) : 0;
        ok = got >= 0;
        const uint64_t inFrames = bytes / frameBytes;
        const uint64_t wanted =
            (inFrames * AUDIO_RATE + static_cast<uint64_t>(rate) / 2) / static_cast<uint64_t>(rate);
        const uint64_t whole =
            ok ? static_cast<uint64_t>(got) / (sizeof(int16_t) * AUDIO_CHANNELS) : 0;
        out.resize(static_cast<size_t>(std::min(whole, wanted)) * AUDIO_CHANNELS);
    }
    SDL_FreeAudioStream(stream);
    if (!ok) out.clear();
    return ok;
}

}  // namespace platform
