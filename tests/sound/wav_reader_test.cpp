// The RIFF WAVE reader on crafted files (good, extensible, misplaced, missing, truncated and lying
// chunks) and on files written by sox, converted to the mixing format by the sound code.
#include "sound/wav_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/audio.h"
#include "sound/pcm_convert.h"
#include "tests/hostile_files.h"
#include "tests/sound/wav_bytes.h"
#include "tests/tool_made_file.h"

using namespace wavbytes;

namespace {

// Parses from a heap block of exactly the file's size, so the sanitizer sees any read past it.
int parse(const Bytes& file, WaveChunks& out) {
    const Bytes exact(file.begin(), file.end());
    return findWaveChunks(exact.empty() ? nullptr : exact.data(), exact.size(), out);
}

const Bytes fmtPcm = chunk("fmt ", format(1, 2, 22050, 16));
const Bytes data8 = chunk("data", samples16({1, -1, 2, -2}));

struct Case {
    const char* name;
    Bytes file;
    int found;
    uint16_t tag;
    uint16_t extra;
    size_t dataSize;
    bool playable;
};

const Case cases[] = {
    {"plain PCM", riff("WAVE", join({fmtPcm, data8})), 1, 1, 0, 8, true},
    {"18-byte format record",
     riff("WAVE", join({chunk("fmt ", format(1, 1, 8000, 8, 0)), data8})), 1, 1, 0, 8, true},
    {"extensible PCM keeps its first 18 bytes",
     riff("WAVE", join({chunk("fmt ", extensible(2, 48000, 16, 1)), data8})), 1, 0xFFFE, 22, 8,
     true},
    {"extensible float is read but not played",
     riff("WAVE", join({chunk("fmt ", extensible(2, 48000, 32, 3)), data8})), 1, 0xFFFE, 22, 8,
     false},
    {"odd-sized chunk between fmt and data is padded",
     riff("WAVE", join({fmtPcm, chunk("LIST", Bytes{1, 2, 3}), data8})), 1, 1, 0, 8, true},
    {"odd-sized data chunk",
     riff("WAVE", join({chunk("fmt ", format(1, 1, 11025, 8)), chunk("data", Bytes{128, 129, 130}),
                        chunk("cue ", Bytes{0, 0, 0, 0})})),
     1, 1, 0, 3, true},
    {"odd data at the very end without its pad byte",
     [] {
         Bytes f = riff("WAVE", join({chunk("fmt ", format(1, 1, 11025, 8)),
                                      chunk("data", Bytes{128, 129, 130})}));
         f.pop_back();
         return f;
     }(),
     1, 1, 0, 3, true},
    {"a chunk before the RIFF form is skipped", join({chunk("junk", Bytes{9, 9}),
                                                       riff("WAVE", join({fmtPcm, data8}))}),
     1, 1, 0, 8, true},
    {"RIFF size claiming more than the file", riff("WAVE", join({fmtPcm, data8}), 100000), 1, 1, 0,
     8, true},
    {"short old-style format record", riff("WAVE", join({chunk("fmt ", Bytes(14, 1)), data8})), 1,
     0x0101, 0, 8, false},
    {"compressed format is read but not played",
     riff("WAVE", join({chunk("fmt ", format(2, 1, 22050, 4, 32)), data8})), 1, 2, 32, 8, false},
    {"24-bit PCM is read but not played",
     riff("WAVE", join({chunk("fmt ", format(1, 2, 44100, 24)), chunk("data", Bytes(12, 0))})), 1,
     1, 0, 12, false},
    {"three channels are read but not played",
     riff("WAVE", join({chunk("fmt ", format(1, 3, 44100, 16)), chunk("data", Bytes(12, 0))})), 1,
     1, 0, 12, false},
    {"block alignment that does not match", riff("WAVE", join({[] {
                                                                    Bytes b = format(1, 2, 8000,
                                                                                     16);
                                                                    b[12] = 3;
                                                                    return chunk("fmt ", b);
                                                                }(),
                                                                data8})),
     1, 1, 0, 8, false},
    {"zero rate", riff("WAVE", join({chunk("fmt ", format(1, 1, 0, 16)), data8})), 1, 1, 0, 8,
     false},
    {"data before fmt is not found", riff("WAVE", join({data8, fmtPcm})), 0, 0, 0, 0, false},
    {"no fmt chunk", riff("WAVE", data8), 0, 0, 0, 0, false},
    {"no data chunk", riff("WAVE", fmtPcm), 0, 0, 0, 0, false},
    {"not a RIFF file", chunk("RIFX", join({id("WAVE"), fmtPcm, data8})), 0, 0, 0, 0, false},
    {"RIFF of another form", riff("AVI ", join({fmtPcm, data8})), 0, 0, 0, 0, false},
    {"empty file", Bytes{}, 0, 0, 0, 0, false},
    {"RIFF header cut inside the form type", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A'}, 0,
     0, 0, 0, false},
    {"data size lying past the end", riff("WAVE", join({fmtPcm, chunk("data", Bytes(8, 0), 1000)})),
     0, 0, 0, 0, false},
    {"data size at the 32-bit limit",
     riff("WAVE", join({fmtPcm, chunk("data", Bytes(8, 0), 0xFFFFFFFF)})), 0, 0, 0, 0, false},
    {"fmt size lying past the end", riff("WAVE", join({chunk("fmt ", Bytes(16, 0), 5000), data8})),
     0, 0, 0, 0, false},
    {"huge chunk size ends the search",
     riff("WAVE", join({fmtPcm, chunk("LIST", Bytes{1, 2}, 0xFFFFFFF0), data8})), 0, 0, 0, 0,
     false},
    {"RIFF size too small to hold the data chunk",
     riff("WAVE", join({fmtPcm, data8}), 4 + static_cast<int64_t>(fmtPcm.size())), 0, 0, 0, 0,
     false},
};

TEST(WaveReader, CraftedFiles) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveChunks chunks;
        ASSERT_EQ(parse(c.file, chunks), c.found);
        if (!c.found) continue;
        EXPECT_EQ(chunks.format.formatTag, c.tag);
        EXPECT_EQ(chunks.format.extraSize, c.extra);
        EXPECT_EQ(chunks.dataSize, c.dataSize);
        EXPECT_LE(chunks.dataOffset + chunks.dataSize, c.file.size());
        EXPECT_EQ(isPlayableFormat(chunks), c.playable);
    }
}

TEST(WaveReader, FormatRecordAndSamplesComeFromTheFile) {
    const Bytes file = riff("WAVE", join({fmtPcm, chunk("LIST", Bytes{7}), data8}));
    WaveChunks chunks;
    ASSERT_EQ(parse(file, chunks), 1);
    EXPECT_EQ(chunks.format.channels, 2);
    EXPECT_EQ(chunks.format.samplesPerSec, 22050u);
    EXPECT_EQ(chunks.format.avgBytesPerSec, 88200u);
    EXPECT_EQ(chunks.format.blockAlign, 4);
    EXPECT_EQ(chunks.format.bitsPerSample, 16);
    const Bytes expected = samples16({1, -1, 2, -2});
    EXPECT_EQ(Bytes(file.begin() + static_cast<long>(chunks.dataOffset),
                    file.begin() + static_cast<long>(chunks.dataOffset + chunks.dataSize)),
              expected);
}

// Every cut of a good file, at each chunk boundary and every byte between, fails cleanly: the
// data chunk comes last and loses bytes whatever is cut.
TEST(WaveReader, EveryTruncationFails) {
    const Bytes file = riff("WAVE", join({fmtPcm, chunk("LIST", Bytes{1, 2, 3}), data8}));
    for (size_t length = 0; length < file.size(); ++length) {
        SCOPED_TRACE(length);
        WaveChunks chunks;
        EXPECT_EQ(parse(Bytes(file.begin(), file.begin() + static_cast<long>(length)), chunks), 0);
    }
}

TEST(WaveReader, MissingFileFails) {
    std::vector<uint8_t> bytes;
    WaveChunks chunks;
    EXPECT_EQ(readWaveFile("/nonexistent/folder/sound.wav", bytes, chunks), 0);
    EXPECT_EQ(readWaveFile(nullptr, bytes, chunks), 0);
}

// A FIFO, a link to /dev/zero or a folder in place of a sound, or a well-formed file larger than
// any sound of the game, is refused without blocking and without reading it whole.
TEST(WaveReader, OnlyRegularFilesWithinTheLimitAreRead) {
    const Scratch scratch("glimmer_wav_reader_hostile");
    const std::string path = scratch.path("sound.wav");
    const uint64_t oversized = WAVE_FILE_LIMIT + 1;
    const Bytes header =
        riff("WAVE", join({fmtPcm, chunk("data", Bytes{}, static_cast<int64_t>(oversized - 44))}),
             static_cast<int64_t>(oversized - 8));
    std::vector<hostile::Named> kinds(std::begin(hostile::kinds), std::end(hostile::kinds));
    kinds.push_back({hostile::Kind::Oversized, "a whole file one byte over the limit"});
    for (const hostile::Named& k : kinds) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(
            hostile::make(k.kind, path, oversized, std::string(header.begin(), header.end())));
        EXPECT_EQ(hostile::inChild([&] {
                      std::vector<uint8_t> bytes;
                      WaveChunks chunks;
                      return readWaveFile(path.c_str(), bytes, chunks);
                  }),
                  0);
    }
}

// The conversion on lengths and rates far from the game's own: long sounds at low rates convert
// in full, a sound longer than the conversion's limit at the mixing rate is refused before any
// work (a 13 MB file at 1000 Hz once overflowed SDL's buffers), and formats it cannot take fail.
TEST(MixConversion, LongAndLowRateSoundsConvertOrAreRefused) {
    struct Conversion {
        const char* what;
        int rate;
        int bits;
        int channels;
        size_t bytes;
        bool converts;
    };
    // Input frames at 1000 Hz that come to one frame more than the limit at 44100 Hz.
    const size_t overLimitAt1000 = (AUDIO_CONVERTED_FRAME_LIMIT + 1) * 1000 / 44100 + 1;
    const Conversion conversions[] = {
        {"one second at the mixing rate", 44100, 16, 2, 44100 * 4, true},
        {"a part frame is dropped", 44100, 16, 2, 4 * 10 + 3, true},
        {"100 s of 8-bit mono at 1000 Hz", 1000, 8, 1, 100000, true},
        {"37.5 s of 8-bit mono at 8000 Hz", 8000, 8, 1, 300000, true},
        {"two seconds of 16-bit stereo at 192000 Hz", 192000, 16, 2, 192000 * 4 * 2, true},
        {"16-bit mono at 1 Hz", 1, 16, 1, 6, true},
        {"1.5 MB of 8-bit mono at 1000 Hz, 66 million frames at the mixing rate", 1000, 8, 1,
         1500000, false},
        {"13 MB of 8-bit mono at 1000 Hz", 1000, 8, 1, 13000000, false},
        {"96 MB of 8-bit mono at 8000 Hz", 8000, 8, 1, 96000000, false},
        {"one frame over the limit", 1000, 8, 1, overLimitAt1000, false},
        {"no rate", 0, 16, 2, 400, false},
        {"24-bit", 44100, 24, 2, 600, false},
        {"three channels", 44100, 16, 3, 600, false},
    };
    for (const Conversion& c : conversions) {
        SCOPED_TRACE(c.what);
        // A steady level, so what comes out is known: +0.5 of full scale in both formats.
        std::vector<uint8_t> input(c.bytes);
        for (size_t i = 0; i < input.size(); ++i) {
            input[i] = c.bits == 8 ? 0xC0 : (i % 2 == 0 ? 0x00 : 0x40);
        }
        std::vector<int16_t> out(5, 1);
        ASSERT_EQ(convertToMixFormat(input.data(), input.size(), c.rate, c.channels, c.bits, out),
                  c.converts);
        if (!c.converts) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        const uint64_t frames = c.bytes / static_cast<size_t>(c.channels * c.bits / 8);
        const uint64_t expected =
            (frames * 44100 + static_cast<uint64_t>(c.rate) / 2) / static_cast<uint64_t>(c.rate);
        ASSERT_EQ(out.size(), expected * 2);
        // Away from the ends, where the resampler fades in and out, every sample is the level
        // (a sound of a few frames is all ends).
        if (frames < 1000) continue;
        for (size_t i = out.size() / 4; i < out.size() * 3 / 4; ++i) {
            ASSERT_NEAR(out[i], 16384, 200) << "sample " << i;
        }
    }
}

// Files written by sox: what the reader finds, and what the conversion makes of the
// playable ones (44100 Hz stereo, the tone's pitch kept).
struct SoxCase {
    const char* name;
    const char* options;
    bool playable;
    uint16_t tag;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
};

const SoxCase soxCases[] = {
    {"8-bit mono 8000 Hz", "-r 8000 -c 1 -b 8 -e unsigned-integer", true, 1, 1, 8000, 8},
    {"16-bit mono 22050 Hz", "-r 22050 -c 1 -b 16", true, 1, 1, 22050, 16},
    {"16-bit stereo 44100 Hz", "-r 44100 -c 2 -b 16", true, 1, 2, 44100, 16},
    {"16-bit stereo 48000 Hz", "-r 48000 -c 2 -b 16", true, 1, 2, 48000, 16},
    {"8-bit stereo 11025 Hz", "-r 11025 -c 2 -b 8 -e unsigned-integer", true, 1, 2, 11025, 8},
    {"24-bit stereo", "-r 44100 -c 2 -b 24", false, 0xFFFE, 2, 44100, 24},
    {"32-bit float", "-r 44100 -c 1 -b 32 -e floating-point", false, 3, 1, 44100, 32},
    {"IMA ADPCM", "-r 22050 -c 1 -e ima-adpcm", false, 0x11, 1, 22050, 4},
    {"u-law", "-r 8000 -c 1 -e u-law", false, 7, 1, 8000, 8},
    {"four channels", "-r 44100 -c 4 -b 16", false, 0xFFFE, 4, 44100, 16},
};

// Sign changes of the left channel: twice the tone's frequency per second of sound.
int zeroCrossings(const std::vector<int16_t>& stereo) {
    int crossings = 0;
    for (size_t i = 2; i < stereo.size(); i += 2) {
        if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++crossings;
    }
    return crossings;
}

TEST(WaveReader, FilesWrittenBySox) {
    if (!fixtureFolder()) {
        ASSERT_EQ(std::system("sox --version > /dev/null 2>&1"), 0)
            << "sox is missing: install the packages listed in scripts/packages/sound.txt";
    }
    const Scratch scratch("glimmer_wav_reader_sox");
    int index = 0;
    for (const SoxCase& c : soxCases) {
        SCOPED_TRACE(c.name);
        const std::string made = scratch.path("tone" + std::to_string(index++) + ".wav");
        const std::string command =
            std::string("sox -q -n ") + c.options + " " + made + " synth 0.5 sine 441 gain -3";
        const std::string file = toolMadeFile(command, made);
        std::vector<uint8_t> bytes;
        WaveChunks chunks;
        ASSERT_EQ(readWaveFile(file.c_str(), bytes, chunks), 1);
        EXPECT_EQ(chunks.format.formatTag, c.tag);
        EXPECT_EQ(chunks.format.channels, c.channels);
        EXPECT_EQ(chunks.format.samplesPerSec, c.rate);
        EXPECT_EQ(chunks.format.bitsPerSample, c.bits);
        ASSERT_EQ(isPlayableFormat(chunks), c.playable);
        if (!c.playable) continue;
        EXPECT_EQ(chunks.dataSize, c.rate / 2 * chunks.format.blockAlign);

        std::vector<int16_t> mixed;
        ASSERT_TRUE(convertToMixFormat(bytes.data() + chunks.dataOffset, chunks.dataSize,
                                       static_cast<int>(c.rate), c.channels, c.bits, mixed));
        const double frames = static_cast<double>(mixed.size()) / 2;
        EXPECT_NEAR(frames, 22050, 22050 * 0.01);
        // 441 Hz for half a second crosses zero about 441 times whatever the file's rate.
        EXPECT_NEAR(zeroCrossings(mixed), 441, 6);
        int16_t loudest = 0;
        for (int16_t v : mixed)
            loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(v)));
        // -3 dB of full scale: about 23200.
        EXPECT_NEAR(loudest, 23197, 1200);
    }
}

}  // namespace
