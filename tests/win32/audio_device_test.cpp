// The DirectSound device: it pulls whole periods from the callback on its own thread, keeps the
// callback out while locked, and is ahead of the play cursor by no more than the SDL back end's
// worst period. Under Wine, DirectSound plays into the test's ALSA null device.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/audio.h"
#include "platform/win32/win32_window.h"

namespace {

struct Pulls {
    std::atomic<int> calls{0};
    std::atomic<int> badPeriods{0};
    std::atomic<bool> locked{false};
    std::atomic<int> callsWhileLocked{0};
};

void pull(void* user, int16_t* out, int frames) {
    auto& p = *static_cast<Pulls*>(user);
    if (frames != platform::AUDIO_PERIOD) ++p.badPeriods;
    if (p.locked) ++p.callsWhileLocked;
    for (int i = 0; i < frames * platform::AUDIO_CHANNELS; ++i) out[i] = static_cast<int16_t>(i);
    ++p.calls;
}

bool waitForCalls(const Pulls& p, int calls) {
    for (int i = 0; i < 2000 && p.calls < calls; ++i) Sleep(5);  // up to 10 s on a busy machine
    return p.calls >= calls;
}

TEST(DirectSoundDevice, PullsPeriodsOnItsOwnThreadAndHonoursTheLock) {
    Pulls pulls;
    ASSERT_TRUE(platform::openAudioDevice(pull, &pulls)) << "DirectSound did not open";
    EXPECT_FALSE(platform::openAudioDevice(pull, &pulls)) << "a second device opened";
    EXPECT_EQ(platform::audioPeriodFrames(), platform::AUDIO_PERIOD);
    ASSERT_TRUE(waitForCalls(pulls, 20));

    platform::lockAudio();
    pulls.locked = true;
    const int before = pulls.calls;
    Sleep(60);  // several periods' worth of time
    pulls.locked = false;
    EXPECT_EQ(pulls.calls, before) << "the callback ran while the lock was held";
    platform::unlockAudio();
    EXPECT_TRUE(waitForCalls(pulls, before + 4)) << "the callback did not come back after unlock";

    platform::closeAudioDevice();
    const int afterClose = pulls.calls;
    Sleep(60);
    EXPECT_EQ(pulls.calls, afterClose) << "the callback ran after close";
    EXPECT_EQ(pulls.badPeriods, 0);
    EXPECT_EQ(pulls.callsWhileLocked, 0);
    EXPECT_EQ(platform::audioPeriodFrames(), 0);
}

TEST(DirectSoundDevice, ReopensAfterClose) {
    Pulls pulls;
    ASSERT_TRUE(platform::openAudioDevice(pull, &pulls));
    platform::closeAudioDevice();
    ASSERT_TRUE(platform::openAudioDevice(pull, &pulls));
    EXPECT_TRUE(waitForCalls(pulls, 8));
    platform::closeAudioDevice();
    EXPECT_FALSE(platform::openAudioDevice(nullptr, nullptr));
}

}  // namespace
