// The ten sounds the build generates: they load on the null device as well as on a real one (so
// headless runs start like the game), have the formats and lengths the game expects, never touch
// full scale, and come out byte for byte the same from a second run of the generator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "sound/sound_bank.h"
#include "sound/wav_reader.h"
#include "tests/sound/wav_bytes.h"

namespace {

std::string dataPath(int id) {
    return std::string(GLIMMER_DATA_DIR "/") + (soundFiles[id] + 5);
}

struct Expected {
    SoundId id;
    uint16_t channels;
    double minSeconds, maxSeconds;
};

const Expected expected[] = {
    {SND_FLIP, 1, 0.03, 0.2},    {SND_PUNCH, 1, 0.1, 0.6},     {SND_MACHINE, 1, 0.9, 1.1},
    {SND_EXP, 1, 0.8, 1.3},      {SND_EXPBIG, 1, 1.3, 3.0},    {SND_MUSIC, 2, 30.0, 120.0},
    {SND_LASER, 1, 0.1, 0.6},    {SND_METALDRAG, 1, 0.5, 0.8}, {SND_ALARM, 1, 0.4, 2.0},
    {SND_WOODDRAG, 1, 0.4, 1.0},
};

TEST(GameSounds, FormatsLengthsAndHeadroom) {
    for (const Expected& e : expected) {
        SCOPED_TRACE(soundFiles[e.id]);
        std::vector<uint8_t> bytes;
        WaveChunks chunks;
        ASSERT_EQ(readWaveFile(dataPath(e.id).c_str(), bytes, chunks), 1);
        ASSERT_TRUE(isPlayableFormat(chunks));
        EXPECT_EQ(chunks.format.channels, e.channels);
        EXPECT_EQ(chunks.format.bitsPerSample, 16);
        EXPECT_EQ(chunks.format.samplesPerSec, 44100u);
        const double seconds = static_cast<double>(chunks.dataSize) /
                               static_cast<double>(chunks.format.avgBytesPerSec);
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        int peak = 0;
        for (size_t i = chunks.dataOffset; i + 1 < chunks.dataOffset + chunks.dataSize; i += 2) {
            const int v = static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8);
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_LT(peak, 32000) << "no sound may clip";
        EXPECT_GT(peak, 3000) << "and none may be near silent";
    }
}

TEST(GameSounds, StartUpOnTheNullDevice) {
    std::string paths[SOUND_COUNT];
    const char* files[SOUND_COUNT];
    for (int id = 0; id < SOUND_COUNT; ++id) {
        paths[id] = dataPath(id);
        files[id] = paths[id].c_str();
    }
    SoundBank bank;
    EXPECT_EQ(startSoundBank(bank, files), nullptr);
    EXPECT_EQ(bank.soundStatus(SND_MUSIC), 5);
    // The engine loop joins without a click: the sample after its last is its first again.
    bank.keepLooping(SND_MACHINE);
    const std::vector<int16_t>& engine = bank.samples[SND_MACHINE];
    const size_t frames = engine.size() / 2;
    EXPECT_LT(std::abs(engine[0] - engine[2 * (frames - 1)]), 1500);
    bank.releaseSounds();
}

TEST(GameSounds, TheGeneratorIsDeterministic) {
    const wavbytes::Scratch scratch("glimmer_sound_data");
    const std::string command = std::string(GLIMMER_SOUND_GENERATOR " ") + scratch.path("");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int id = 0; id < SOUND_COUNT; ++id) {
        SCOPED_TRACE(soundFiles[id]);
        auto read = [](const std::string& path) {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
        };
        const std::string built = read(dataPath(id));
        const std::string again = read(scratch.path(soundFiles[id] + 5));
        ASSERT_FALSE(built.empty());
        EXPECT_TRUE(built == again);
    }
}

}  // namespace
