// The audio device on DirectSound: the default device at priority level, the primary buffer set
// to the mixing format (44100 Hz, 16-bit stereo), and one looping secondary buffer that a thread
// of ours keeps filled from the mixer, a period at a time, a fixed number of periods ahead of the
// play cursor.
#include "platform/audio.h"

#include <algorithm>
#include <cstring>

// <windows.h> first: the multimedia and DirectSound headers build on its types.
#include "platform/win32/win32_window.h"
// clang-format off
#include <mmsystem.h>
#include <mmreg.h>
#include <dsound.h>
// clang-format on

namespace platform {
namespace {

constexpr DWORD FRAME_BYTES = 2 * AUDIO_CHANNELS;
constexpr DWORD PERIOD_BYTES = AUDIO_PERIOD * FRAME_BYTES;
// The ring holds this many periods. The feeder tops it up, a whole period at a time, whenever
// less than one and a half periods (17 ms) are written in front of the play cursor: what the
// mixer makes is heard 17 to 29 ms later, and a feeder held up for a dozen milliseconds still
// finds sound left to play.
constexpr DWORD RING_PERIODS = 4;
constexpr DWORD AHEAD_BYTES = PERIOD_BYTES * 3 / 2;
constexpr DWORD RING_BYTES = RING_PERIODS * PERIOD_BYTES;

struct Device {
    IDirectSound* sound = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    IDirectSoundBuffer* ring = nullptr;
    HANDLE thread = nullptr;
    HANDLE stopEvent = nullptr;
    CRITICAL_SECTION lock{};
    bool lockMade = false;
    AudioCallback callback = nullptr;
    void* user = nullptr;
    DWORD written = 0;  // ring offset the next period goes to
    int16_t period[AUDIO_PERIOD * AUDIO_CHANNELS] = {};
};
Device device;

WAVEFORMATEX mixFormat() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = AUDIO_CHANNELS;
    format.nSamplesPerSec = AUDIO_RATE;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(FRAME_BYTES);
    format.nAvgBytesPerSec = AUDIO_RATE * FRAME_BYTES;
    format.cbSize = 0;
    return format;
}

template <typename T>
void release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

// Copies `bytes` into the ring at `offset`; a lost buffer is restored and tried once more.
void writeRing(DWORD offset, const void* bytes, DWORD size) {
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstSize = 0, secondSize = 0;
    HRESULT result = device.ring->Lock(offset, size, &first, &firstSize, &second, &secondSize, 0);
    if (result == DSERR_BUFFERLOST) {
        device.ring->Restore();
        result = device.ring->Lock(offset, size, &first, &firstSize, &second, &secondSize, 0);
    }
    if (FAILED(result)) return;
    std::memcpy(first, bytes, firstSize);
    if (second) std::memcpy(second, static_cast<const uint8_t*>(bytes) + firstSize, secondSize);
    device.ring->Unlock(first, firstSize, second, secondSize);
}

// Bytes written ahead of the play cursor, or RING_BYTES when the cursor cannot be read. When the
// cursor has overtaken what was written (the thread was held up), writing starts again at the
// period after the cursor.
DWORD bytesAhead() {
    DWORD play = 0, write = 0;
    if (FAILED(device.ring->GetCurrentPosition(&play, &write))) return RING_BYTES;
    const DWORD ahead = (device.written + RING_BYTES - play) % RING_BYTES;
    if (ahead <= AHEAD_BYTES + PERIOD_BYTES) return ahead;
    device.written = (play / PERIOD_BYTES + 1) % RING_PERIODS * PERIOD_BYTES;
    return (device.written + RING_BYTES - play) % RING_BYTES;
}

void fillPeriod() {
    EnterCriticalSection(&device.lock);
    device.callback(device.user, device.period, AUDIO_PERIOD);
    LeaveCriticalSection(&device.lock);
    writeRing(device.written, device.period, PERIOD_BYTES);
    device.written = (device.written + PERIOD_BYTES) % RING_BYTES;
}

DWORD WINAPI feed(void*) {
    // Wakes a few times per period.
    while (WaitForSingleObject(device.stopEvent, 3) == WAIT_TIMEOUT) {
        for (DWORD n = 0; n < RING_PERIODS && bytesAhead() < AHEAD_BYTES; ++n) fillPeriod();
    }
    return 0;
}

void closeEverything() {
    if (device.thread) {
        SetEvent(device.stopEvent);
        WaitForSingleObject(device.thread, INFINITE);
        CloseHandle(device.thread);
    }
    if (device.ring) device.ring->Stop();
    release(device.ring);
    release(device.primary);
    release(device.sound);
    if (device.stopEvent) CloseHandle(device.stopEvent);
    if (device.lockMade) DeleteCriticalSection(&device.lock);
    device.thread = nullptr;
    device.stopEvent = nullptr;
    device.lockMade = false;
    device.callback = nullptr;
    device.user = nullptr;
    device.written = 0;
}

bool openDevice() {
    if (FAILED(DirectSoundCreate(nullptr, &device.sound, nullptr))) return false;
    HWND window = gameWindowHandle();
    if (window == nullptr) window = GetDesktopWindow();
    if (FAILED(device.sound->SetCooperativeLevel(window, DSSCL_PRIORITY))) return false;

    DSBUFFERDESC primary{};
    primary.dwSize = sizeof primary;
    primary.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (FAILED(device.sound->CreateSoundBuffer(&primary, &device.primary, nullptr))) return false;
    WAVEFORMATEX format = mixFormat();
    device.primary->SetFormat(&format);  // the mixing format; a refusal leaves the device's own

    DSBUFFERDESC ring{};
    ring.dwSize = sizeof ring;
    // Keeps playing while another window has the focus; exact play cursor.
    ring.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
    ring.dwBufferBytes = RING_BYTES;
    ring.lpwfxFormat = &format;
    if (FAILED(device.sound->CreateSoundBuffer(&ring, &device.ring, nullptr))) return false;

    // Start from silence, mixed periods queued ahead, then play.
    const int16_t silence[AUDIO_PERIOD * AUDIO_CHANNELS] = {};
    for (DWORD p = 0; p < RING_PERIODS; ++p) writeRing(p * PERIOD_BYTES, silence, PERIOD_BYTES);
    fillPeriod();
    fillPeriod();
    if (FAILED(device.ring->Play(0, 0, DSBPLAY_LOOPING))) return false;

    device.stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (device.stopEvent == nullptr) return false;
    device.thread = CreateThread(nullptr, 0, feed, nullptr, 0, nullptr);
    if (device.thread == nullptr) return false;
    SetThreadPriority(device.thread, THREAD_PRIORITY_TIME_CRITICAL);
    return true;
}

}  // namespace

bool openAudioDevice(AudioCallback callback, void* user) {
    if (device.sound != nullptr || callback == nullptr) return false;
    device.callback = callback;
    device.user = user;
    InitializeCriticalSection(&device.lock);
    device.lockMade = true;
    if (!openDevice()) {
        closeEverything();
        return false;
    }
    return true;
}

int audioPeriodFrames() {
    return device.sound != nullptr ? static_cast<int>(AUDIO_PERIOD) : 0;
}

void lockAudio() {
    if (device.lockMade) EnterCriticalSection(&device.lock);
}

void unlockAudio() {
    if (device.lockMade) LeaveCriticalSection(&device.lock);
}

void closeAudioDevice() {
    if (device.sound == nullptr) return;
    closeEverything();
}

}  // namespace platform
