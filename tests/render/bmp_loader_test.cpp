// The picture loader on BMP files written by ImageMagick in the variants a painter's program
// produces, plus one top-down file made from the 24-bit one: every variant comes back as the
// same RGB picture, bottom row first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/bmp_image.h"
#include "tests/hostile_files.h"
#include "tests/tool_check.h"
#include "tests/tool_made_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int W = 6, H = 4;  // rows of 18 bytes: BMP pads them, the loader must not

// The test picture: 24 distinct colours, row y = 0 at the top as in the PPM file.
void colourAt(int x, int y, uint8_t rgb[3]) {
    const int i = y * W + x;
    rgb[0] = static_cast<uint8_t>(i * 10);
    rgb[1] = static_cast<uint8_t>(255 - i * 10);
    rgb[2] = static_cast<uint8_t>((i * 7) % 256);
}

class BmpLoaderTest : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("glimmer_bmp_" + std::to_string(getpid()));
    void SetUp() override {
        if (std::string(GLIMMER_CONVERT).empty() && !fixtureFolder())
            GLIMMER_SKIP_WITHOUT("ImageMagick convert missing");
        fs::create_directories(dir);
        std::ofstream ppm(dir / "source.ppm");
        ppm << "P3\n" << W << ' ' << H << "\n255\n";
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                uint8_t c[3];
                colourAt(x, y, c);
                ppm << int(c[0]) << ' ' << int(c[1]) << ' ' << int(c[2]) << '\n';
            }
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `convert SOURCE OPTIONS FORMAT:OUT` where format ends `options` after its last space,
    // and returns OUT.
    std::string convert(const std::string& source, const std::string& options,
                        const std::string& name) {
        const size_t split = options.rfind(' ');
        const std::string out = (dir / name).string();
        const std::string command = std::string(GLIMMER_CONVERT) + " " + (dir / source).string() +
                                    " " + options.substr(0, split) + " " +
                                    options.substr(split + 1) + out;
        return toolMadeFile(command, out);
    }
};

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(BmpLoaderTest, EveryVariantGivesTheSamePictureBottomRowFirst) {
    struct Case {
        const char* what;
        const char* options;  // ImageMagick options and output format
        int tolerance;        // per channel
    };
    const Case cases[] = {
        {"24-bit", "-type TrueColor BMP3:", 0},
        {"32-bit with alpha (bit fields, V5 header)", "-alpha set BMP:", 0},
        {"8-bit palette", "-type Palette -compress None BMP3:", 0},
        {"8-bit palette, run-length coded", "-type Palette -compress RLE BMP3:", 0},
        {"16-bit 5-6-5", "-define bmp:subtype=RGB565 BMP:", 8},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out =
            convert("source.ppm", c.options, "variant" + std::to_string(index++) + ".bmp");
        const std::optional<Image> image = loadBmp(out.c_str());
        ASSERT_TRUE(image.has_value());
        ASSERT_EQ(image->width, W);
        ASSERT_EQ(image->height, H);
        ASSERT_EQ(image->pixels.size(), static_cast<size_t>(W * H * 3));
        for (int row = 0; row < H; ++row) {
            for (int x = 0; x < W; ++x) {
                uint8_t expected[3];
                colourAt(x, H - 1 - row, expected);  // first row handed over = bottom row
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(image->pixels[(row * W + x) * 3 + k], expected[k], c.tolerance)
                        << "pixel " << x << "," << row << " channel " << k;
                }
            }
        }
    }
}

TEST_F(BmpLoaderTest, FewColourPalettesAndTopDownFiles) {
    // 4 x 2 pictures, top row first: two colours give a 1-bit file, three a 4-bit one.
    struct Case {
        const char* what;
        const char* ppm;
        int bits;
        uint8_t bottom[4][3];  // the bottom row, as the loader hands it over first
    };
    const Case cases[] = {
        {"1-bit",
         "P3 4 2 255  0 0 0  255 255 255  255 255 255  255 255 255   255 255 255  255 255 255  255 "
         "255 255  0 0 0",
         1,
         {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {0, 0, 0}}},
        {"4-bit",
         "P3 4 2 255  255 0 0  0 0 0  255 255 255  0 0 0   0 0 0  255 0 0  255 255 255  255 0 0",
         4,
         {{0, 0, 0}, {255, 0, 0}, {255, 255, 255}, {255, 0, 0}}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = "few" + std::to_string(index) + ".ppm";
        std::ofstream(dir / source) << c.ppm << "\n";
        const std::string out = convert(
            source, "-type Palette -compress None BMP3:", "few" + std::to_string(index++) + ".bmp");
        const std::vector<uint8_t> file = readFile(out);
        ASSERT_GT(file.size(), 30u);
        ASSERT_EQ(file[28], c.bits) << "ImageMagick wrote another depth";
        const auto image = loadBmp(out.c_str());
        ASSERT_TRUE(image.has_value());
        ASSERT_EQ(image->width, 4);
        ASSERT_EQ(image->height, 2);
        for (int x = 0; x < 4; ++x) {
            for (int k = 0; k < 3; ++k) EXPECT_EQ(image->pixels[x * 3 + k], c.bottom[x][k]) << x;
        }
    }

    // Top-down: the 24-bit file with its height negated and its rows in the other order.
    const std::string bottomUp = convert("source.ppm", "-type TrueColor BMP3:", "up.bmp");
    std::vector<uint8_t> bytes = readFile(bottomUp);
    ASSERT_GE(bytes.size(), 54u);
    uint32_t offset;
    int32_t height;
    std::memcpy(&offset, &bytes[10], 4);
    std::memcpy(&height, &bytes[22], 4);
    ASSERT_EQ(height, H);
    const size_t stride = (W * 3 + 3) / 4 * 4;
    std::vector<uint8_t> flipped = bytes;
    for (int row = 0; row < H; ++row) {
        std::memcpy(&flipped[offset + row * stride], &bytes[offset + (H - 1 - row) * stride],
                    stride);
    }
    const int32_t negative = -H;
    std::memcpy(&flipped[22], &negative, 4);
    const auto up = decodeBmp(bytes.data(), bytes.size());
    const auto down = decodeBmp(flipped.data(), flipped.size());
    ASSERT_TRUE(up.has_value());
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(up->pixels, down->pixels);
}

TEST(BmpLoader, UnreadableInputGivesNothing) {
    const std::string notBmp = "definitely not a picture";
    std::vector<uint8_t> truncated(60, 0);
    truncated[0] = 'B';
    truncated[1] = 'M';
    struct Case {
        const char* what;
        const void* data;
        size_t size;
    };
    // Tiny files whose headers claim enormous pictures: refused before anything is allocated.
    const uint8_t oldHeaderHuge[] = {'B',  'M',  0x2b, 0xb5, 0x0b, 0x0a, 0xff, 0x0a, 0xff,
                                     0xa3, 0xff, 0,    0,    0,    0x0c, 0,    0,    0,
                                     0xff, 0x7f, 0xff, 0xff, 0x01, 0,    0x18, 0};
    std::vector<uint8_t> wide(70, 0);
    const uint8_t wideHeader[] = {'B',  'M', 70,   0,    0,    0, 0, 0, 0,    0,
                                  54,   0,   0,    0,    40,   0, 0, 0, 0xa0, 0x86,
                                  0x01, 0,   0xa0, 0x86, 0x01, 0, 1, 0, 24,   0};
    std::copy(std::begin(wideHeader), std::end(wideHeader), wide.begin());
    const Case cases[] = {
        {"text", notBmp.data(), notBmp.size()},
        {"a header and nothing else", truncated.data(), truncated.size()},
        {"empty", notBmp.data(), 0},
        {"old header claiming 32767 x 65535", oldHeaderHuge, sizeof oldHeaderHuge},
        {"header claiming 100000 x 100000", wide.data(), wide.size()},
        {"old header cut inside its sizes", oldHeaderHuge, 21},
        {"new header cut inside its sizes", wide.data(), 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(decodeBmp(c.data, c.size).has_value());
    }
    EXPECT_FALSE(loadBmp("/nonexistent/picture.bmp").has_value());
}

// A FIFO, a link to /dev/zero or a folder in place of a picture, or a file larger than any
// picture of the game (a good 1 x 1 picture followed by zeros), gives nothing and blocks nothing.
TEST(BmpLoader, OnlyRegularFilesWithinTheLimitAreRead) {
    const uint8_t onePixel[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0,
                                0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0, 0, 0, 0,
                                0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 9,  8, 7, 0};
    ASSERT_TRUE(decodeBmp(onePixel, sizeof onePixel).has_value());
    const std::string path =
        (fs::temp_directory_path() / ("glimmer_bmp_odd_" + std::to_string(getpid()))).string();
    std::vector<hostile::Named> kinds(std::begin(hostile::kinds), std::end(hostile::kinds));
    kinds.push_back({hostile::Kind::Oversized, "a file one byte over the limit"});
    for (const hostile::Named& k : kinds) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(hostile::make(k.kind, path, PICTURE_FILE_LIMIT + 1,
                                  std::string(std::begin(onePixel), std::end(onePixel))));
        EXPECT_EQ(hostile::inChild([&] { return loadBmp(path.c_str()).has_value(); }), 0);
    }
    fs::remove_all(path);
}

}  // namespace
