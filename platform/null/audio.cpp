// The null audio device: it opens without hardware and never calls back, so tests and headless
// runs drive the mixer themselves.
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

}  // namespace platform
