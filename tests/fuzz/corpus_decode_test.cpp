// The pictures and sounds of the committed fuzz corpus, decoded by the game's own portable code on
// the null back end, against what ImageMagick and sox make of the same bytes: every picture pixel
// for pixel; every playable sound sample for sample where the mixing rate meets the file's own
// frames, and at exactly the length the rate gives; the formats the mixer cannot play refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/bmp_image.h"
#include "sound/pcm_convert.h"
#include "sound/sound_bank.h"
#include "sound/wav_reader.h"
#include "tests/tool_check.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a tool writes for `file`: runs `tool ARGUMENTS` with IN and OUT put in, returns OUT's bytes.
std::vector<uint8_t> toolOutput(const std::string& tool, const std::string& arguments,
                                const fs::path& file) {
    const fs::path out = fs::temp_directory_path() / ("glimmer_corpus_" + std::to_string(getpid()));
    std::string command = tool + " " + arguments;
    command.replace(command.find("IN"), 2, "'" + file.string() + "'");
    command.replace(command.find("OUT"), 3, "'" + out.string() + "'");
    command += " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<uint8_t> bytes = readAll(out);
    fs::remove(out);
    return bytes;
}

enum class Kind { Picture, Sound };

struct Case {
    const char* file;  // in the corpus folder
    Kind kind;
    bool decodes;  // false: refused (a sound format the mixer cannot play)
    int rate;      // a sound's own frames per second
};

const Case cases[] = {
    {"fuzz_bmp/rgb24-6x4.bmp", Kind::Picture, true, 0},
    {"fuzz_bmp/rgb24-6x4-top-down.bmp", Kind::Picture, true, 0},
    {"fuzz_bmp/rgba32-6x4.bmp", Kind::Picture, true, 0},
    {"fuzz_bmp/pal8-6x4.bmp", Kind::Picture, true, 0},
    {"fuzz_bmp/pal4-6x4.bmp", Kind::Picture, true, 0},
    {"fuzz_bmp/mono1-6x4.bmp", Kind::Picture, true, 0},
    {"fuzz_bmp/old-header-6x4.bmp", Kind::Picture, true, 0},
    {"wav_reader_fuzz/game-flip.wav", Kind::Sound, true, 44100},
    {"wav_reader_fuzz/mono8-1000hz.wav", Kind::Sound, true, 1000},
    {"wav_reader_fuzz/mono16-11025hz-extensible-list.wav", Kind::Sound, true, 11025},
    {"wav_reader_fuzz/stereo16-22050hz.wav", Kind::Sound, true, 22050},
    {"wav_reader_fuzz/stereo16-48000hz-pcm.wav", Kind::Sound, true, 48000},
    {"wav_reader_fuzz/stereo24-extensible.wav", Kind::Sound, false, 44100},
    {"wav_reader_fuzz/adpcm-8000hz.wav", Kind::Sound, false, 8000},
};

void checkPicture(const fs::path& path) {
    const std::vector<uint8_t> bytes = readAll(path);
    const std::optional<Image> image = decodeBmp(bytes.data(), bytes.size());
    ASSERT_TRUE(image.has_value());
    // ImageMagick's RGB bytes, top row first.
    const std::vector<uint8_t> expected = toolOutput(GLIMMER_CONVERT, "IN -depth 8 rgb:OUT", path);
    const size_t row = static_cast<size_t>(image->width) * 3;
    ASSERT_EQ(expected.size(), row * static_cast<size_t>(image->height));
    for (int32_t y = 0; y < image->height; ++y) {
        const size_t fromTop = static_cast<size_t>(image->height - 1 - y);
        const std::vector<uint8_t> mine(
            image->pixels.begin() + static_cast<ptrdiff_t>(row * y),
            image->pixels.begin() + static_cast<ptrdiff_t>(row * (y + 1)));
        const std::vector<uint8_t> theirs(
            expected.begin() + static_cast<ptrdiff_t>(row * fromTop),
            expected.begin() + static_cast<ptrdiff_t>(row * (fromTop + 1)));
        EXPECT_EQ(mine, theirs) << "row " << y << " from the bottom";
    }
}

void checkSound(const fs::path& path, const Case& c) {
    std::vector<uint8_t> bytes;
    WaveChunks chunks;
    ASSERT_EQ(readWaveFile(path.string().c_str(), bytes, chunks), 1);
    std::vector<int16_t> mixed;
    ASSERT_EQ(convertWaveSamples(bytes.data(), chunks, mixed), c.decodes ? 1 : 0);
    if (!c.decodes) return;
    // sox's 16-bit stereo at the file's own rate: the frames the mixing rate is measured against.
    const std::vector<uint8_t> raw =
        toolOutput(GLIMMER_SOX, "IN -t raw -e signed -b 16 -c 2 -L OUT", path);
    const size_t inFrames = raw.size() / 4;
    ASSERT_GT(inFrames, 0u);
    const uint64_t frames = (uint64_t{inFrames} * 44100 + static_cast<uint64_t>(c.rate) / 2) /
                            static_cast<uint64_t>(c.rate);
    ASSERT_EQ(mixed.size(), frames * 2);
    int met = 0;
    for (uint64_t f = 0; f < frames; ++f) {
        const uint64_t position = f * static_cast<uint64_t>(c.rate);
        if (position % 44100 != 0 || position / 44100 >= inFrames) continue;
        const size_t at = static_cast<size_t>(position / 44100) * 4;
        for (int k = 0; k < 2; ++k) {
            const auto theirs = static_cast<int16_t>(raw[at + 2 * k] | raw[at + 2 * k + 1] << 8);
            ASSERT_EQ(mixed[f * 2 + static_cast<size_t>(k)], theirs) << "frame " << f;
        }
        ++met;
    }
    EXPECT_GT(met, 0) << "no mixing frame meets a frame of the file";
}

TEST(CorpusDecode, PicturesAndSoundsComeOutAsImageMagickAndSoxReadThem) {
    if (std::string(GLIMMER_CONVERT).empty() || std::string(GLIMMER_SOX).empty()) {
        GLIMMER_SKIP_WITHOUT("ImageMagick's convert or sox missing");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = fs::path(GLIMMER_CORPUS_DIR) / c.file;
        ASSERT_TRUE(fs::is_regular_file(path));
        if (c.kind == Kind::Picture) {
            checkPicture(path);
        } else {
            checkSound(path, c);
        }
    }
}

}  // namespace
