// The bank on a real SDL audio device (the `disk` driver, which writes what the device plays to a
// file): the game's ten generated sounds load, the music loops, and its samples reach the device
// while the game thread keeps playing and stopping effects.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "sound/sound_bank.h"
#include "tests/sound/wav_bytes.h"

namespace {

std::vector<std::string> dataFiles() {
    std::vector<std::string> files;
    for (const char* name : soundFiles) {
        files.push_back(std::string(GLIMMER_DATA_DIR "/") + (name + 5));  // drop "data/"
    }
    return files;
}

// Waits until the device has pulled `periods` callbacks, or gives up after a generous while.
bool waitForPeriods(const SoundBank& bank, uint64_t periods) {
    const uint64_t start = bank.mixer.periods();
    for (int i = 0; i < 2000; ++i) {
        if (bank.mixer.periods() >= start + periods) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class Device : public ::testing::Test {
  protected:
    void SetUp() override {
        output = scratch.path("device.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }
    void TearDown() override { bank.releaseSounds(); }

    wavbytes::Scratch scratch{"glimmer_sound_device"};
    std::string output;
    SoundBank bank;
};

TEST_F(Device, MusicReachesTheDevice) {
    const std::vector<std::string> paths = dataFiles();
    const char* files[SOUND_COUNT];
    for (int id = 0; id < SOUND_COUNT; ++id) files[id] = paths[id].c_str();
    ASSERT_EQ(startSoundBank(bank, files), nullptr) << "driver: disk, data: " GLIMMER_DATA_DIR;
    EXPECT_EQ(bank.soundStatus(SND_MUSIC), 5);
    // What the device played while the files were still loading was silence: skip it, and the
    // period that may have been in flight when the music started.
    const size_t skip = static_cast<size_t>(std::filesystem::file_size(output)) +
                        4 * static_cast<size_t>(platform::audioPeriodFrames());
    EXPECT_LE(platform::audioPeriodFrames(), platform::AUDIO_PERIOD_MAX);
    EXPECT_GT(platform::audioPeriodFrames(), 0);

    // The game thread plays, loops and stops effects while the device pulls on its own thread.
    for (int frame = 0; frame < 40; ++frame) {
        bank.playSound(frame % 2 ? SND_EXP : SND_LASER, 0);
        bank.keepLooping(SND_MACHINE);
        if (frame % 7 == 0) bank.stopSound(SND_MACHINE);
        bank.soundStatus(SND_EXP);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(waitForPeriods(bank, 12));
    bank.releaseSounds();

    std::ifstream raw(output, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(raw)),
                            std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), skip);
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<long>(skip));
    const size_t frames = bytes.size() / 4;
    ASSERT_GE(frames, 12u * static_cast<size_t>(platform::AUDIO_PERIOD) / 2);
    double sum = 0;
    size_t nonZero = 0;
    size_t wide = 0;  // frames whose sides differ: only the stereo music makes them
    const int16_t* samples = reinterpret_cast<const int16_t*>(bytes.data());
    for (size_t f = 0; f < frames; ++f) {
        for (size_t c = 0; c < 2; ++c) {
            const double v = samples[2 * f + c];
            sum += v * v;
            nonZero += v != 0;
        }
        wide += samples[2 * f] != samples[2 * f + 1];
    }
    const double rmsDb =
        20 * std::log10(std::sqrt(sum / (2.0 * static_cast<double>(frames))) / 32768.0);
    EXPECT_GT(nonZero, frames) << "most samples carry sound";
    EXPECT_GT(wide, frames / 2) << "the music is among them";
    EXPECT_GT(rmsDb, -40.0) << "the music and effects are audible, not a trickle";
}

TEST(DeviceStartUp, WithoutADriverStartUpFails) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SoundBank bank;
    EXPECT_STREQ(startSoundBank(bank), "Dsound Initialization Failed.");
    EXPECT_FALSE(bank.device);
    bank.releaseSounds();
}

}  // namespace
