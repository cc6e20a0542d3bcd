// The picture decoder checks a BMP file's headers against its length: files whose palette, colour
// masks or rows lie past their end are refused, and run-length coded rows are read no further
// than the file goes, whatever the header claims.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/bmp_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

struct Header {
    int32_t width = 2, height = 2;
    uint16_t bits = 8;
    uint32_t compression = 0;  // BI_RGB
    uint32_t sizeImage = 0;
    uint32_t coloursUsed = 0;
};

// File header and 40-byte info header; `pixelOffset` 0 puts the rows right after `extra`.
Bytes bmp(const Header& h, const Bytes& extra, const Bytes& rows, uint32_t pixelOffset = 0) {
    Bytes b{'B', 'M'};
    const uint32_t offset = pixelOffset ? pixelOffset : static_cast<uint32_t>(54 + extra.size());
    put32(b, static_cast<uint32_t>(54 + extra.size() + rows.size()));
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(h.width));
    put32(b, static_cast<uint32_t>(h.height));
    put16(b, 1);
    put16(b, h.bits);
    put32(b, h.compression);
    put32(b, h.sizeImage);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, h.coloursUsed);
    put32(b, 0);
    b.insert(b.end(), extra.begin(), extra.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// Two palette entries, blue-green-red-reserved: 0 is red, 1 is blue.
const Bytes twoColours = {0, 0, 255, 0, 255, 0, 0, 0};
// 2 x 2 at 8 bits: rows of 2 bytes padded to 4, bottom row first.
const Bytes rows8 = {0, 1, 0, 0, 1, 0, 0, 0};
// The same picture run-length coded: two runs per row, end of line, end of picture.
const Bytes rle8 = {1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1};

TEST(BmpHeaders, LyingLayoutsAreRefusedAndRunLengthRowsStopAtTheFileEnd) {
    struct Case {
        const char* what;
        Bytes file;
        bool loads;
    };
    const Case cases[] = {
        {"a good 8-bit file", bmp({.coloursUsed = 2}, twoColours, rows8), true},
        {"palette claimed longer than the file", bmp({.coloursUsed = 200}, twoColours, {}), false},
        {"palette larger than the bit depth allows",
         bmp({.coloursUsed = 257}, Bytes(257 * 4, 0x80), rows8), false},
        {"rows cut short",
         bmp({.coloursUsed = 2}, twoColours, Bytes(rows8.begin(), rows8.end() - 1)), false},
        {"rows said to start past the end", bmp({.coloursUsed = 2}, twoColours, rows8, 4000),
         false},
        {"bit fields without room for their masks",
         bmp({.width = 1, .bits = 32, .compression = 3}, {}, {}, 10), false},
        {"run-length coded, size as it is",
         bmp({.compression = 1, .sizeImage = 14, .coloursUsed = 2}, twoColours, rle8), true},
        {"run-length coded, claiming a megabyte",
         bmp({.compression = 1, .sizeImage = 1u << 20, .coloursUsed = 2}, twoColours, rle8), true},
        {"run-length coded top-down",
         bmp({.height = -2, .compression = 1, .coloursUsed = 2}, twoColours, rle8), false},
        {"JPEG inside", bmp({.compression = 4}, {}, rows8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = decodeBmp(c.file.data(), c.file.size());
        ASSERT_EQ(image.has_value(), c.loads);
        if (!c.loads) continue;
        ASSERT_EQ(image->width, 2);
        ASSERT_EQ(image->height, 2);
        // Bottom row first: red, blue; top row: blue, red.
        const Bytes expected = {255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0};
        EXPECT_EQ(image->pixels, expected);
    }
}

}  // namespace
