// The ten sounds the build generates: they load on the null device as well as on a real one (so
// headless runs start like the game), have the formats and lengths the game expects, never touch
// full scale, keep their mix (blasts on top, the menu's sounds under them, the music under both),
// leave the mixer room for the loudest pile-up, and come out byte for byte the same from a second
// run of the generator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "sound/sound_bank.h"
#include "sound/wav_reader.h"
#include "tests/sound/wav_bytes.h"
#include "tools/sounds/synth.h"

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

// The bank with every game sound loaded, as the mixer plays them (stereo, 44100 Hz).
class LoadedSounds : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int id = 0; id < SOUND_COUNT; ++id) {
            paths_[id] = dataPath(id);
            files_[id] = paths_[id].c_str();
        }
        bank_.streamMusic = false;  // the music's samples are looked at whole here
        ASSERT_EQ(startSoundBank(bank_, files_), nullptr);
    }
    void TearDown() override { bank_.releaseSounds(); }

    synth::Loudness loudness(SoundId id) const {
        const std::vector<int16_t>& v = bank_.samples[id];
        // A mono sound is kept as one channel and heard on both sides.
        const size_t step = static_cast<size_t>(bank_.channels[id]);
        synth::Signal left(v.size() / step), right(v.size() / step);
        for (size_t f = 0; f < left.size(); ++f) {
            left[f] = v[step * f] / 32768.0;
            right[f] = v[step * f + step - 1] / 32768.0;
        }
        return synth::measureLoudness({&left, &right});
    }
    int peak(SoundId id) const {
        int top = 0;
        for (int16_t v : bank_.samples[id]) top = std::max(top, std::abs(static_cast<int>(v)));
        return top;
    }

    SoundBank bank_;

  private:
    std::string paths_[SOUND_COUNT];
    const char* files_[SOUND_COUNT];
};

TEST_F(LoadedSounds, StartUpOnTheNullDevice) {
    EXPECT_EQ(bank_.soundStatus(SND_MUSIC), 5);
    // The engine loop joins without a click: the sample after its last is its first again.
    bank_.keepLooping(SND_MACHINE);
    const std::vector<int16_t>& engine = bank_.samples[SND_MACHINE];
    const size_t step = static_cast<size_t>(bank_.channels[SND_MACHINE]);
    const size_t frames = engine.size() / step;
    EXPECT_LT(std::abs(engine[0] - engine[step * (frames - 1)]), 1500);
}

TEST_F(LoadedSounds, KeepTheirMixByRole) {
    // How loud a sound is heard: its loudest 400 ms, or for the music, which plays all the
    // time, its integrated loudness.
    auto heard = [this](SoundId id, bool whole) {
        const synth::Loudness l = loudness(id);
        return whole ? l.integrated : l.loudest400ms;
    };
    struct Case {
        SoundId louder, quieter;
        bool quieterWhole;
        double marginDb;
    };
    const Case cases[] = {
        {SND_EXPBIG, SND_EXP, false, 1.0},      // the keg blast is the loudest
        {SND_EXP, SND_FLIP, false, 3.0},        // the blasts well over the menu's sounds
        {SND_EXP, SND_PUNCH, false, 3.0},       //
        {SND_EXP, SND_LASER, false, 0.75},      // and a little over the beam, drags and alarm
        {SND_EXP, SND_METALDRAG, false, 0.75},  //
        {SND_EXP, SND_WOODDRAG, false, 0.75},   //
        {SND_EXP, SND_ALARM, false, 0.75},      //
        {SND_EXP, SND_MACHINE, false, 3.0},     // the engine runs long: well under them
        {SND_FLIP, SND_MUSIC, true, 0.5},       // the music under the menu's sounds
        {SND_PUNCH, SND_MUSIC, true, 0.5},      //
        {SND_EXP, SND_MUSIC, false, 1.0},       // and its loudest moment under a blast
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << soundFiles[c.louder] << " over " << soundFiles[c.quieter]);
        EXPECT_GE(heard(c.louder, false), heard(c.quieter, c.quieterWhole) + c.marginDb);
    }
}

TEST_F(LoadedSounds, TheLoudestPileUpDoesNotClipInTheMixer) {
    // Two kegs going off in one step and a crate at the same moment, over the music's loudest
    // sample: the mixer adds them and would clip anything past full scale.
    const int sum = peak(SND_MUSIC) + 2 * peak(SND_EXPBIG) + peak(SND_EXP);
    EXPECT_LE(sum, 32767);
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
