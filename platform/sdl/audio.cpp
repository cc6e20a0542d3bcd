// The audio device over SDL2: SDL_OpenAudioDevice at the mixing format with a period of
// AUDIO_PERIOD frames, and the conversion of file samples through SDL_AudioStream.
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

// Silence fed after a sound so that the resampler lets go of the sound's own last frames.
constexpr size_t TAIL_FRAMES = 4096;

void SDLCALL pullFromMixer(void* opened, Uint8* stream, int length) {
    const Device& d = *static_cast<const Device*>(opened);
    d.callback(d.user, reinterpret_cast<int16_t*>(stream), length / (2 * AUDIO_CHANNELS));
}

// Appends what the stream has converted so far to `out`. False when SDL reports a failure (a
// negative count included) or `out` would grow past `room` samples.
bool takeConverted(SDL_AudioStream* stream, size_t room, std::vector<int16_t>& out) {
    const int available = SDL_AudioStreamAvailable(stream);
    if (available < 0) return false;
    const size_t samples = static_cast<size_t>(available) / sizeof(int16_t);
    if (samples == 0) return true;
    if (samples > room - out.size()) return false;
    const size_t have = out.size();
    out.resize(have + samples);
    const int got =
        SDL_AudioStreamGet(stream, out.data() + have, static_cast<int>(samples * sizeof(int16_t)));
    if (got < 0) return false;
    out.resize(have + static_cast<size_t>(got) / sizeof(int16_t));
    return true;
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
    if (bytes == 0) return true;
    // The length the sound will have at the mixing rate decides, before any work is done,
    // whether it can be converted at all.
    const uint64_t inFrames = bytes / frameBytes;
    if (inFrames > UINT64_MAX / AUDIO_RATE) return false;
    const uint64_t wanted =
        (inFrames * AUDIO_RATE + static_cast<uint64_t>(rate) / 2) / static_cast<uint64_t>(rate);
    if (wanted > AUDIO_CONVERTED_FRAME_LIMIT) return false;

    SDL_AudioStream* stream =
        SDL_NewAudioStream(bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(channels), rate,
                           AUDIO_S16SYS, AUDIO_CHANNELS, AUDIO_RATE);
    if (stream == nullptr) return false;
    // The resampler's own tail (below) comes out after the sound: room for it besides the sound.
    const uint64_t tailFrames =
        TAIL_FRAMES * static_cast<uint64_t>(AUDIO_RATE) / static_cast<uint64_t>(rate) + 1;
    const size_t room = static_cast<size_t>(wanted + tailFrames + AUDIO_RATE) * AUDIO_CHANNELS;
    out.reserve(static_cast<size_t>(wanted) * AUDIO_CHANNELS);

    // The samples go in a second's worth at a time (at most 65536 frames) and what came out is
    // taken after each piece: SDL sizes its work buffers from one piece in an int, which a whole
    // long file at a low rate overflows.
    const size_t pieceBytes = std::min<size_t>(static_cast<size_t>(rate), 65536) * frameBytes;
    bool ok = true;
    for (size_t at = 0; ok && at < bytes; at += pieceBytes) {
        const size_t piece = std::min(pieceBytes, bytes - at);
        ok = SDL_AudioStreamPut(stream, data + at, static_cast<int>(piece)) == 0 &&
             takeConverted(stream, room, out);
    }
    // SDL's resampler holds back the last few hundred input frames even when flushed, so a
    // stretch of silence follows the sound through it, a piece at a time until the sound's own
    // last frames are out, and is cut off again below.
    const size_t wantedSamples = static_cast<size_t>(wanted) * AUDIO_CHANNELS;
    const std::vector<uint8_t> silence(std::min(pieceBytes, TAIL_FRAMES * frameBytes),
                                       bits == 8 ? 0x80 : 0x00);
    for (size_t fed = 0; ok && fed < TAIL_FRAMES * frameBytes && out.size() < wantedSamples;
         fed += silence.size()) {
        ok = SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
             takeConverted(stream, room, out);
    }
    if (ok && out.size() < wantedSamples) {
        ok = SDL_AudioStreamFlush(stream) == 0 && takeConverted(stream, room, out);
    }
    SDL_FreeAudioStream(stream);
    if (!ok) {
        out = std::vector<int16_t>();
        return false;
    }
    const uint64_t whole = out.size() / AUDIO_CHANNELS;
    out.resize(static_cast<size_t>(std::min(whole, wanted)) * AUDIO_CHANNELS);
    return true;
}

}  // namespace platform
