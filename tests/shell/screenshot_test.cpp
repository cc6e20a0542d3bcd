// The screenshot writer: every picture it writes reads back through libpng as the same pixels,
// also when its rows need more than one stored block; what it cannot write it says so.
#include "shell/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string scratchFile(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("glimmer-shot-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

std::vector<uint8_t> pattern(int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>((i * 7919u) >> 3);
    return rgb;
}

TEST(Screenshot, PicturesReadBackAsTheSamePixels) {
    struct Case {
        int width, height;
    };
    // 1 x 1; a few rows; 200 x 120 needs two stored blocks (72120 bytes of rows); a full frame.
    const Case cases[] = {{1, 1}, {3, 2}, {200, 120}, {640, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string path = scratchFile("roundtrip.png");
        const std::vector<uint8_t> rgb = pattern(c.width, c.height);
        ASSERT_TRUE(writePng(path.c_str(), c.width, c.height, rgb));

        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
        EXPECT_EQ(image.width, static_cast<png_uint_32>(c.width));
        EXPECT_EQ(image.height, static_cast<png_uint_32>(c.height));
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr))
            << image.message;
        png_image_free(&image);
        EXPECT_EQ(back, rgb);
        std::remove(path.c_str());
    }
}

TEST(Screenshot, WhatCannotBeWrittenIsRefused) {
    const std::vector<uint8_t> rgb = pattern(4, 4);
    const std::string path = scratchFile("refused.png");
    EXPECT_FALSE(writePng(path.c_str(), 0, 4, rgb));
    EXPECT_FALSE(writePng(path.c_str(), 4, -1, rgb));
    EXPECT_FALSE(writePng(path.c_str(), 5, 4, rgb));  // fewer pixels than the size claims
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(writePng("/nonexistent-folder/shot.png", 4, 4, rgb));
}

}  // namespace
