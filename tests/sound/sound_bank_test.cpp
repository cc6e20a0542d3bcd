// The sound bank's rules on the null audio device, with the mixer driven by hand: what plays,
// overlaps, loops, stops and is reclaimed, and the exact samples that come out.
#include "sound/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sound/pcm_convert.h"
#include "tests/sound/wav_bytes.h"

using namespace wavbytes;

namespace {

// "c3.wav" for ("c", 3). Built by appending: g++ 12 at -O2 sees a false overlap (-Wrestrict) in
// a literal + std::string chain.
std::string numberedName(const char* prefix, int id) {
    std::string name = prefix;
    name.append(std::to_string(id)).append(".wav");
    return name;
}

class Bank : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(bank.initSound(), 1); }
    void TearDown() override { bank.releaseSounds(); }

    // Loads a mono 44100 Hz file of `frames` samples all equal to `value`.
    void loadConstant(int id, int16_t value, int frames) {
        const std::string file = scratch.write(
            numberedName("c", id),
            pcm16(1, 44100, std::vector<int16_t>(static_cast<size_t>(frames), value)));
        ASSERT_EQ(bank.loadWav(id, file.c_str()), 1);
    }

    // Mixes `frames` and returns the left channel.
    std::vector<int16_t> mix(int frames) {
        std::vector<int16_t> out(2 * static_cast<size_t>(frames));
        bank.mixer.mix(out.data(), frames);
        std::vector<int16_t> left;
        for (int f = 0; f < frames; ++f) {
            EXPECT_EQ(out[2 * f], out[2 * f + 1]) << "mono sounds play on both sides alike";
            left.push_back(out[2 * f]);
        }
        return left;
    }

    int poolInUse() const {
        int used = 0;
        for (int d : bank.duplicates) used += d >= 0;
        return used;
    }

    Scratch scratch{"glimmer_sound_bank"};
    SoundBank bank;
};

TEST_F(Bank, KnownInputGivesKnownOutput) {
    // A stereo file plays sample for sample; the 8-bit mono file is widened and doubled.
    const std::string stereo =
        scratch.write("s.wav", pcm16(2, 44100, {100, -100, 32767, -32768, 0, 5}));
    const std::string eight =
        scratch.write("e.wav", riff("WAVE", join({chunk("fmt ", format(1, 1, 44100, 8)),
                                                  chunk("data", Bytes{128, 255, 0, 129})})));
    ASSERT_EQ(bank.loadWav(SND_FLIP, stereo.c_str()), 1);
    ASSERT_EQ(bank.loadWav(SND_PUNCH, eight.c_str()), 1);

    ASSERT_EQ(bank.playSound(SND_FLIP, 0), 1);
    std::vector<int16_t> out(10);
    bank.mixer.mix(out.data(), 5);
    EXPECT_EQ(out, (std::vector<int16_t>{100, -100, 32767, -32768, 0, 5, 0, 0, 0, 0}));

    ASSERT_EQ(bank.playSound(SND_PUNCH, 0), 1);
    bank.mixer.mix(out.data(), 5);
    EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 127 * 256, 127 * 256, -128 * 256, -128 * 256, 256,
                                         256, 0, 0}));
}

// A mono file is held as one channel, half the stereo copy's memory, and mixes to the stereo
// frames its conversion gives, at the mixing rate and resampled from another, and so do the pool's
// copies of it.
TEST_F(Bank, AMonoSoundIsHeldOnceAndHeardAsItsStereoConversion) {
    const std::vector<int16_t> values = {300, -1200, 32767, -32768, 7, 0, -5, 12000};
    for (const uint32_t rate : {44100u, 22050u, 11025u}) {
        SCOPED_TRACE(rate);
        const Bytes file = pcm16(1, rate, values);
        const std::string path = scratch.write("m.wav", file);
        ASSERT_EQ(bank.loadWav(SND_PUNCH, path.c_str()), 1);
        std::vector<int16_t> stereo;
        ASSERT_TRUE(convertToMixFormat(file.data() + 44, 2 * values.size(), static_cast<int>(rate),
                                       1, 16, stereo));
        const size_t frames = stereo.size() / 2;
        EXPECT_EQ(bank.channels[SND_PUNCH], 1);
        EXPECT_EQ(bank.samples[SND_PUNCH].size(), frames);
        // mix() checks that both sides are alike and gives the left one.
        std::vector<int16_t> left, twice;
        for (size_t f = 0; f < frames; ++f) {
            left.push_back(stereo[2 * f]);
            twice.push_back(static_cast<int16_t>(std::clamp(2 * stereo[2 * f], -32768, 32767)));
        }

        ASSERT_EQ(bank.playSound(SND_PUNCH, 0), 1);
        EXPECT_EQ(mix(static_cast<int>(frames)), left);
        ASSERT_EQ(bank.playSound(SND_PUNCH, 0), 1);
        ASSERT_EQ(bank.playSound(SND_PUNCH, 0), 1);  // a copy from the pool beside it
        EXPECT_EQ(mix(static_cast<int>(frames)), twice);
    }
}

TEST_F(Bank, SoundsSumAndClip) {
    struct Case {
        int16_t a, b, expected;
    };
    const Case cases[] = {
        {1000, 2345, 3345},
        {-1000, 300, -700},
        {20000, 20000, 32767},
        {-20000, -20000, -32768},
    };
    for (const Case& c : cases) {
        loadConstant(SND_EXP, c.a, 64);
        loadConstant(SND_LASER, c.b, 64);
        bank.playSound(SND_EXP, 0);
        bank.playSound(SND_LASER, 0);
        EXPECT_EQ(mix(1)[0], c.expected) << c.a << " + " << c.b;
    }
}

TEST_F(Bank, VolumeScalesTheSumBeforeClipping) {
    struct Case {
        int volume;
        int16_t a, b, expected;
    };
    const Case cases[] = {
        {100, 1000, 2345, 3345},     {50, 1000, 2345, 1672},    {0, 20000, 20000, 0},
        {50, 20000, 20000, 20000},  // the sum is scaled first, so it no longer clips
        {10, -20000, -20000, -4000}, {25, 30000, 30000, 15000}, {-5, 1000, 1000, 0},
        {250, 1000, 1000, 2000},  // outside 0..100: held to it
    };
    for (const Case& c : cases) {
        bank.mixer.setVolume(c.volume);
        loadConstant(SND_EXP, c.a, 64);
        loadConstant(SND_LASER, c.b, 64);
        bank.playSound(SND_EXP, 0);
        bank.playSound(SND_LASER, 0);
        EXPECT_EQ(mix(1)[0], c.expected) << c.volume << "%: " << c.a << " + " << c.b;
    }
}

TEST_F(Bank, OnceThenLoopedStatusAndSamples) {
    const std::string ramp = scratch.write("r.wav", pcm16(1, 44100, {1, 2, 3, 4}));
    ASSERT_EQ(bank.loadWav(SND_MACHINE, ramp.c_str()), 1);
    EXPECT_EQ(bank.soundStatus(SND_MACHINE), 0);

    ASSERT_EQ(bank.playSound(SND_MACHINE, 0), 1);
    EXPECT_EQ(bank.soundStatus(SND_MACHINE), 1);
    EXPECT_EQ(mix(6), (std::vector<int16_t>{1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(bank.soundStatus(SND_MACHINE), 0);

    // A finished sound plays again from its start on its own buffer.
    ASSERT_EQ(bank.playSound(SND_MACHINE, 1), 1);
    EXPECT_EQ(bank.soundStatus(SND_MACHINE), 5);
    EXPECT_EQ(mix(10), (std::vector<int16_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2}));
    EXPECT_EQ(poolInUse(), 0);
}

TEST_F(Bank, OverlappingRequestsPlayOnDuplicates) {
    // Two explosions a frame apart: the second starts from the top while the first plays on.
    const std::string ramp = scratch.write("r.wav", pcm16(1, 44100, {10, 20, 30, 40, 50}));
    ASSERT_EQ(bank.loadWav(SND_EXP, ramp.c_str()), 1);
    ASSERT_EQ(bank.playSound(SND_EXP, 0), 1);
    EXPECT_EQ(mix(2), (std::vector<int16_t>{10, 20}));
    ASSERT_EQ(bank.playSound(SND_EXP, 0), 1);
    EXPECT_EQ(poolInUse(), 1);
    EXPECT_EQ(mix(5), (std::vector<int16_t>{30 + 10, 40 + 20, 50 + 30, 40, 50}));
    EXPECT_EQ(bank.soundStatus(SND_EXP), 0);
    // The duplicates share the slot's samples rather than copying them.
    EXPECT_EQ(bank.mixer.status(bank.duplicates[0]), 0);
}

TEST_F(Bank, FullPoolDropsTheRequestUntilACopyFinishes) {
    loadConstant(SND_FLIP, 1, 10);      // short
    loadConstant(SND_EXPBIG, 1, 1000);  // long
    ASSERT_EQ(bank.playSound(SND_FLIP, 0), 1);
    ASSERT_EQ(bank.playSound(SND_FLIP, 0), 1);  // pool entry 0
    ASSERT_EQ(bank.playSound(SND_EXPBIG, 0), 1);
    for (int i = 1; i < DUPLICATE_POOL_SIZE; ++i) ASSERT_EQ(bank.playSound(SND_EXPBIG, 0), 1);
    EXPECT_EQ(poolInUse(), DUPLICATE_POOL_SIZE);
    const int oldest = bank.duplicates[0];

    // 27 voices sound at once; a further request is dropped and cuts nothing off.
    EXPECT_EQ(bank.playSound(SND_EXPBIG, 0), 0);
    EXPECT_EQ(mix(1)[0], 27);

    // Once the short copy has finished, the next request reclaims its entry, the lowest.
    mix(20);
    EXPECT_EQ(bank.duplicates[0], oldest) << "finished copies wait for the next request";
    ASSERT_EQ(bank.playSound(SND_EXPBIG, 0), 1);
    EXPECT_EQ(poolInUse(), DUPLICATE_POOL_SIZE);
    EXPECT_EQ(bank.duplicateOf[0], SND_EXPBIG);
    EXPECT_EQ(mix(1)[0], 26);  // 1 own + 24 copies of the long sound, and the new copy
}

TEST_F(Bank, ACopyOnMixerBufferZeroIsKeptReclaimedAndReleasedLikeAnyOther) {
    loadConstant(SND_FLIP, 1, 10);   // mixer buffer 0 ...
    loadConstant(SND_EXP, 100, 50);  // ... and 1
    const std::string missing = scratch.path("missing.wav");
    ASSERT_EQ(bank.loadWav(SND_FLIP, missing.c_str()), 0);  // gives buffer 0 back
    ASSERT_EQ(bank.playSound(SND_EXP, 0), 1);
    ASSERT_EQ(bank.playSound(SND_EXP, 0), 1);
    ASSERT_EQ(bank.duplicates[0], 0);
    ASSERT_EQ(bank.playSound(SND_EXP, 0), 1);  // entry 0 is taken: the next copy goes to 1
    EXPECT_EQ(bank.duplicates[0], 0);
    EXPECT_EQ(bank.duplicates[1], 2);
    EXPECT_EQ(poolInUse(), 2);
    EXPECT_EQ(mix(1)[0], 300);

    mix(60);  // everything has finished
    ASSERT_EQ(bank.playSound(SND_EXP, 0), 1);
    ASSERT_EQ(bank.playSound(SND_EXP, 0), 1);  // reclaims both finished copies first
    EXPECT_EQ(poolInUse(), 1);
    EXPECT_EQ(bank.duplicates[0], 0);
    EXPECT_EQ(mix(1)[0], 200);

    // Loaded anew, the slot takes its copy on buffer 0 down with its old samples.
    loadConstant(SND_EXP, 7, 50);
    EXPECT_EQ(poolInUse(), 0);
    EXPECT_EQ(mix(1)[0], 0);
    ASSERT_EQ(bank.playSound(SND_EXP, 0), 1);
    ASSERT_EQ(bank.playSound(SND_EXP, 0), 1);
    EXPECT_EQ(mix(1)[0], 14);

    bank.releaseSounds();
    for (int buffer = 0; buffer < Mixer::CAPACITY; ++buffer) {
        EXPECT_EQ(bank.mixer.status(buffer), -1) << "buffer " << buffer;
    }
}

TEST(MixerBuffers, IdsEndJustBelowTheCapacity) {
    // On the heap, so that the sanitizers see a step past the buffer table.
    const auto mixer = std::make_unique<Mixer>();
    const std::vector<int16_t> samples = {1, 1, 2, 2, 3, 3};
    for (int id = 0; id < Mixer::CAPACITY; ++id) {
        const int made =
            id == 1 ? mixer->duplicateBuffer(0) : mixer->createBuffer(samples.data(), 3);
        ASSERT_EQ(made, id);
    }
    EXPECT_EQ(mixer->createBuffer(samples.data(), 3), -1);
    EXPECT_EQ(mixer->duplicateBuffer(0), -1);
    for (int id : {-1, Mixer::CAPACITY}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(mixer->status(id), -1);
        EXPECT_EQ(mixer->position(id), 0u);
        EXPECT_FALSE(mixer->play(id, true));
        EXPECT_FALSE(mixer->stop(id));
        EXPECT_FALSE(mixer->setPosition(id, 0));
        EXPECT_FALSE(mixer->duplicateBuffer(id) >= 0);
        EXPECT_FALSE(mixer->releaseBuffer(id));
    }
    // The copy of buffer 0 plays the same samples on its own; the last buffer plays too.
    ASSERT_TRUE(mixer->setPosition(1, 1));
    ASSERT_TRUE(mixer->play(1, false));
    ASSERT_TRUE(mixer->play(Mixer::CAPACITY - 1, false));
    std::vector<int16_t> out(8);
    mixer->mix(out.data(), 4);
    EXPECT_EQ(out, (std::vector<int16_t>{3, 3, 5, 5, 3, 3, 0, 0}));
    ASSERT_TRUE(mixer->releaseBuffer(Mixer::CAPACITY - 1));
    EXPECT_EQ(mixer->createBuffer(samples.data(), 3), Mixer::CAPACITY - 1);
}

TEST_F(Bank, KeepLoopingLeavesALoopAlone) {
    const std::string ramp = scratch.write("r.wav", pcm16(1, 44100, {1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(bank.loadWav(SND_ALARM, ramp.c_str()), 1);
    ASSERT_EQ(bank.keepLooping(SND_ALARM), 1);
    EXPECT_EQ(mix(4), (std::vector<int16_t>{1, 2, 3, 4}));
    ASSERT_EQ(bank.keepLooping(SND_ALARM), 1);  // every frame while the heat lasts
    ASSERT_EQ(bank.playSound(SND_ALARM, 1), 1);
    EXPECT_EQ(mix(4), (std::vector<int16_t>{5, 6, 1, 2}));
    EXPECT_EQ(poolInUse(), 0);

    // After a stop the next request starts the loop from the beginning.
    ASSERT_EQ(bank.stopSound(SND_ALARM), 1);
    EXPECT_EQ(bank.soundStatus(SND_ALARM), 0);
    EXPECT_EQ(mix(2), (std::vector<int16_t>{0, 0}));
    ASSERT_EQ(bank.keepLooping(SND_ALARM), 1);
    EXPECT_EQ(mix(3), (std::vector<int16_t>{1, 2, 3}));
}

TEST_F(Bank, KeepLoopingTurnsASoundPlayingOnceIntoALoopWithoutACopy) {
    const std::string ramp = scratch.write("r.wav", pcm16(1, 44100, {1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(bank.loadWav(SND_MACHINE, ramp.c_str()), 1);
    ASSERT_EQ(bank.playSound(SND_MACHINE, 0), 1);
    EXPECT_EQ(mix(2), (std::vector<int16_t>{1, 2}));
    for (int frame = 0; frame < 30; ++frame) ASSERT_EQ(bank.keepLooping(SND_MACHINE), 1);
    EXPECT_EQ(poolInUse(), 0);
    EXPECT_EQ(bank.soundStatus(SND_MACHINE), MIX_STATUS_PLAYING | MIX_STATUS_LOOPING);
    // The slot carries on where it was and now wraps round instead of stopping.
    EXPECT_EQ(mix(8), (std::vector<int16_t>{3, 4, 5, 6, 1, 2, 3, 4}));
}

TEST_F(Bank, StopRewindsTheSlotButNotItsDuplicates) {
    const std::string ramp = scratch.write("r.wav", pcm16(1, 44100, {1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(bank.loadWav(SND_METALDRAG, ramp.c_str()), 1);
    bank.playSound(SND_METALDRAG, 0);
    mix(2);
    bank.playSound(SND_METALDRAG, 0);  // a second push while the first scrape plays
    EXPECT_EQ(mix(2), (std::vector<int16_t>{3 + 1, 4 + 2}));

    ASSERT_EQ(bank.stopSound(SND_METALDRAG), 1);
    EXPECT_EQ(bank.soundStatus(SND_METALDRAG), 0);
    EXPECT_EQ(bank.mixer.position(bank.sounds[SND_METALDRAG]), 0u);
    EXPECT_EQ(bank.mixer.status(bank.duplicates[0]), MIX_STATUS_PLAYING);
    EXPECT_EQ(mix(3), (std::vector<int16_t>{3, 4, 5}));

    // Played again, the slot starts over from the top, beside its copy.
    bank.playSound(SND_METALDRAG, 0);
    EXPECT_EQ(mix(4), (std::vector<int16_t>{1 + 6, 2 + 7, 3 + 8, 4}));
}

TEST_F(Bank, EmptySlotsAndBadIdsDoNothing) {
    for (int id : {static_cast<int>(SND_MUSIC), -1, SOUND_COUNT}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(bank.playSound(id, 0), 0);
        EXPECT_EQ(bank.playSound(id, 1), 0);
        EXPECT_EQ(bank.playDuplicate(id), 0);
        EXPECT_EQ(bank.keepLooping(id), 0);
        EXPECT_EQ(bank.stopSound(id), 0);
        EXPECT_EQ(bank.soundStatus(id), -1);
    }
    EXPECT_EQ(bank.loadWav(-1, "x.wav"), 0);
    EXPECT_EQ(bank.loadWav(SOUND_COUNT, "x.wav"), 0);
}

TEST_F(Bank, FilesThatDoNotLoadLeaveTheSlotEmpty) {
    const Bytes fmt = chunk("fmt ", format(1, 1, 44100, 16));
    const Bytes data = chunk("data", samples16({1, 2}));
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"data before fmt", riff("WAVE", join({data, fmt}))},
        {"no data", riff("WAVE", fmt)},
        {"compressed", riff("WAVE", join({chunk("fmt ", format(2, 1, 44100, 4, 0)), data}))},
        {"24-bit", riff("WAVE", join({chunk("fmt ", format(1, 1, 44100, 24)), data}))},
        {"32-bit", riff("WAVE", join({chunk("fmt ", format(1, 1, 44100, 32)), data}))},
        {"three channels", riff("WAVE", join({chunk("fmt ", format(1, 3, 44100, 16)),
                                              chunk("data", samples16({1, 2, 3}))}))},
        {"extensible float",
         riff("WAVE", join({chunk("fmt ", extensible(1, 44100, 32, 3)), data}))},
        {"no whole frame", riff("WAVE", join({chunk("fmt ", format(1, 2, 44100, 16)),
                                              chunk("data", samples16({1}))}))},
        {"truncated data", riff("WAVE", join({fmt, chunk("data", samples16({1, 2}), 40)}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadConstant(SND_WOODDRAG, 7, 4);
        const std::string file = scratch.write("bad.wav", c.file);
        EXPECT_EQ(bank.loadWav(SND_WOODDRAG, file.c_str()), 0);
        EXPECT_EQ(bank.soundStatus(SND_WOODDRAG), -1);
        EXPECT_EQ(bank.playSound(SND_WOODDRAG, 0), 0);
    }
    EXPECT_EQ(bank.loadWav(SND_WOODDRAG, scratch.path("missing.wav").c_str()), 0);
    // Extensible PCM plays like plain PCM.
    const std::string ext = scratch.write(
        "ext.wav", riff("WAVE", join({chunk("fmt ", extensible(1, 44100, 16, 1)), data})));
    ASSERT_EQ(bank.loadWav(SND_WOODDRAG, ext.c_str()), 1);
    bank.playSound(SND_WOODDRAG, 0);
    EXPECT_EQ(mix(3), (std::vector<int16_t>{1, 2, 0}));
}

TEST_F(Bank, ReloadingASlotStopsTheCopiesOfItsOldSamples) {
    loadConstant(SND_EXP, 5, 100);
    bank.playSound(SND_EXP, 0);
    bank.playSound(SND_EXP, 0);
    EXPECT_EQ(mix(1)[0], 10);
    loadConstant(SND_EXP, 3, 100);
    EXPECT_EQ(poolInUse(), 0);
    EXPECT_EQ(mix(1)[0], 0);
    bank.playSound(SND_EXP, 0);
    EXPECT_EQ(mix(1)[0], 3);
}

TEST_F(Bank, ReleaseEmptiesEverything) {
    loadConstant(SND_EXP, 5, 100);
    loadConstant(SND_MUSIC, 2, 100);
    bank.playSound(SND_MUSIC, 1);
    bank.playSound(SND_EXP, 0);
    bank.playSound(SND_EXP, 0);
    EXPECT_EQ(bank.releaseSounds(), 1);
    EXPECT_FALSE(bank.device);
    EXPECT_EQ(poolInUse(), 0);
    for (int id = 0; id < SOUND_COUNT; ++id) EXPECT_EQ(bank.soundStatus(id), -1);
    EXPECT_EQ(mix(1)[0], 0);
    EXPECT_EQ(bank.loadWav(SND_EXP, scratch.path("c3.wav").c_str()), 0) << "no device any more";
    // The device can be opened again afterwards.
    EXPECT_EQ(bank.initSound(), 1);
}

// Start-up: the device, the ten files in order, the music looping; and the two messages.
class StartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int id = 0; id < SOUND_COUNT; ++id) {
            paths[id] = scratch.write(numberedName("s", id),
                                      pcm16(1, 44100, std::vector<int16_t>(64, 100)));
        }
    }
    void TearDown() override { bank.releaseSounds(); }
    const char* const* files() {
        for (int id = 0; id < SOUND_COUNT; ++id) names[id] = paths[id].c_str();
        return names;
    }

    Scratch scratch{"glimmer_sound_startup"};
    std::string paths[SOUND_COUNT];
    const char* names[SOUND_COUNT] = {};
    SoundBank bank;
};

TEST_F(StartUp, LoadsEverySoundAndLoopsTheMusic) {
    EXPECT_EQ(startSoundBank(bank, files()), nullptr);
    for (int id = 0; id < SOUND_COUNT; ++id) {
        EXPECT_EQ(bank.soundStatus(id), id == SND_MUSIC ? 5 : 0) << id;
    }
}

TEST_F(StartUp, StopsAtTheFirstFileThatFails) {
    struct Case {
        const char* name;
        Bytes file;  // empty: the file is missing
    };
    const Case cases[] = {
        {"missing", {}},
        {"data before fmt", riff("WAVE", join({chunk("data", samples16({1, 2})),
                                               chunk("fmt ", format(1, 1, 44100, 16))}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paths[SND_EXP] =
            c.file.empty() ? scratch.path("absent.wav") : scratch.write("b.wav", c.file);
        EXPECT_STREQ(startSoundBank(bank, files()), "Error opening file");
        for (int id = 0; id < SOUND_COUNT; ++id) {
            EXPECT_EQ(bank.soundStatus(id), id < SND_EXP ? 0 : -1) << "slot " << id;
        }
        bank.releaseSounds();
    }
}

TEST_F(StartUp, NoDeviceNoSounds) {
    SoundBank holder;  // the one device is taken
    ASSERT_EQ(holder.initSound(), 1);
    EXPECT_STREQ(startSoundBank(bank, files()), "Dsound Initialization Failed.");
    EXPECT_EQ(bank.soundStatus(SND_FLIP), -1);
    holder.releaseSounds();
}

}  // namespace

// The music streamed from its file through the mixer, with the stream topped up by hand once a
// period as its feeder would: what comes out is the whole sound's frames, in order, across the
// loop point and after a seek, while only the ring's worth is held.
class Streamed : public ::testing::Test {
  protected:
    static constexpr int FRAMES = 100000;  // three rings' worth and more
    static constexpr int PERIOD = 512;

    void SetUp() override {
        std::vector<int16_t> values;
        for (int f = 0; f < FRAMES; ++f) {
            values.push_back(static_cast<int16_t>(f * 7 % 30011 - 15000));
            values.push_back(static_cast<int16_t>(-(f * 3 % 20011)));
        }
        file = scratch.write("music.wav", pcm16(2, 44100, values));
        whole = values;
    }
    // Mixes `frames` a period at a time, filling the stream before each.
    std::vector<int16_t> play(SampleStream& stream, int frames) {
        std::vector<int16_t> out(2 * static_cast<size_t>(frames));
        for (int at = 0; at < frames; at += PERIOD) {
            stream.fill();
            mixer.mix(out.data() + 2 * at, std::min(PERIOD, frames - at));
        }
        return out;
    }
    // The whole sound's frames from `first` on, `frames` of them, looping round.
    std::vector<int16_t> expected(int first, int frames) const {
        std::vector<int16_t> out;
        for (int f = 0; f < frames; ++f) {
            const size_t at = static_cast<size_t>((first + f) % FRAMES) * 2;
            out.push_back(whole[at]);
            out.push_back(whole[at + 1]);
        }
        return out;
    }

    Scratch scratch{"glimmer_stream"};
    std::string file;
    std::vector<int16_t> whole;
    Mixer mixer;
    SoundBank bankUnderTest;
};

TEST_F(Streamed, FramesEqualTheFilesAcrossTheLoopAndAfterASeek) {
    SampleStream stream;
    ASSERT_TRUE(stream.open(file.c_str(), false));
    EXPECT_EQ(stream.frames(), static_cast<uint32_t>(FRAMES));
    const int buffer = mixer.createStreamBuffer(&stream);
    ASSERT_GE(buffer, 0);
    EXPECT_EQ(mixer.duplicateBuffer(buffer), -1) << "a stream plays in one place";
    ASSERT_TRUE(mixer.play(buffer, true));
    // Two and a half passes: the loop point twice, the ring refilled many times.
    const int played = FRAMES * 5 / 2;
    EXPECT_EQ(play(stream, played), expected(0, played));
    EXPECT_EQ(mixer.position(buffer), static_cast<uint32_t>(played % FRAMES));
    // Back to the start, as stopping the sound does, then to a frame of its middle.
    ASSERT_TRUE(mixer.setPosition(buffer, 0));
    stream.fill();
    EXPECT_EQ(play(stream, 40000), expected(0, 40000));
    ASSERT_TRUE(mixer.setPosition(buffer, 77777));
    stream.fill();
    EXPECT_EQ(play(stream, 30000), expected(77777, 30000)) << "across the loop point again";
}

TEST_F(Streamed, AFileThatGoesAwayWhilePlayingEndsTheMusicQuietly) {
    SampleStream stream;
    ASSERT_TRUE(stream.open(file.c_str(), false));
    const int buffer = mixer.createStreamBuffer(&stream);
    ASSERT_TRUE(mixer.play(buffer, true));
    EXPECT_EQ(play(stream, 10000), expected(0, 10000));
    std::filesystem::remove(file);
    // What the ring already held still plays (at most a ring's worth, at least all but the
    // last period's); then silence, and the buffer keeps its time.
    const int ring = static_cast<int>(SampleStream::RING_FRAMES);
    const std::vector<int16_t> after = play(stream, 3 * ring);
    const std::vector<int16_t> wanted = expected(10000, 3 * ring);
    size_t same = 0;
    while (same < after.size() && after[same] == wanted[same]) ++same;
    same -= same % 2;
    EXPECT_LE(same, 2 * static_cast<size_t>(ring));
    EXPECT_GE(same, 2 * static_cast<size_t>(ring - PERIOD));
    EXPECT_TRUE(std::all_of(after.begin() + static_cast<long>(same), after.end(),
                            [](int16_t v) { return v == 0; }));
    EXPECT_EQ(mixer.status(buffer), MIX_STATUS_PLAYING | MIX_STATUS_LOOPING);
}

TEST_F(Streamed, TheBankStreamsTheMusicAndRefusesWhatCannotPlay) {
    ASSERT_EQ(bankUnderTest.initSound(), 1);
    ASSERT_EQ(bankUnderTest.loadWav(SND_MUSIC, file.c_str()), 1);
    EXPECT_TRUE(bankUnderTest.music.isOpen());
    EXPECT_TRUE(bankUnderTest.samples[SND_MUSIC].empty()) << "no whole copy in memory";
    EXPECT_EQ(bankUnderTest.playSound(SND_MUSIC, 1), 1);
    EXPECT_EQ(bankUnderTest.soundStatus(SND_MUSIC), 5);

    // Another rate needs the whole sound converted at once: the bank holds it whole instead.
    const std::string slow = scratch.write("slow.wav", pcm16(1, 22050, {1, 2, 3, 4}));
    EXPECT_FALSE(SampleStream().open(slow.c_str(), false));
    // A data chunk that claims more than the file holds streams no more than it loads.
    const std::string cut =
        scratch.write("cut.wav", riff("WAVE", join({chunk("fmt ", format(1, 2, 44100, 16)),
                                                    chunk("data", samples16({1, 2}), 400000)})));
    for (const std::string& path : {cut, scratch.path("none.wav")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(bankUnderTest.loadWav(SND_MUSIC, path.c_str()), 0);
        EXPECT_EQ(bankUnderTest.soundStatus(SND_MUSIC), -1);
        EXPECT_FALSE(bankUnderTest.music.isOpen());
    }
    bankUnderTest.releaseSounds();
}
