#include "render/bmp_image.h"

#include <bit>

#include "platform/data_file.h"

namespace {

constexpr size_t FILE_HEADER = 14;
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
constexpr uint32_t BI_BITFIELDS = 3;

uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// One colour channel of a packed pixel: the bits under its mask, widened to eight bits by
// repeating them (five bits 10110 give 10110101), or their top eight bits when there are more.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(uint32_t m)
        : mask(m), shift(m != 0 ? std::countr_zero(m) : 0), bits(std::popcount(m)) {}

    uint8_t of(uint32_t pixel) const {
        if (bits == 0) return 0;
        const uint32_t value = (pixel & mask) >> shift;
        if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
        uint32_t wide = 0;
        for (int filled = 0; filled < 8; filled += bits) wide = wide << bits | value;
        return static_cast<uint8_t>(wide >> (((8 + bits - 1) / bits) * bits - 8));
    }
};

// What the headers say, once every part they name is known to lie inside the file.
struct Layout {
    int32_t width = 0;
    int32_t rows = 0;
    bool topDown = false;
    int bits = 0;
    uint32_t compression = BI_RGB;
    uint32_t masks[3] = {0, 0, 0};  // red, green, blue
    std::vector<Rgb> palette;
    size_t pixelOffset = 0;
};

// The colour masks of a 16 or 32-bit picture: from the file for bit fields, else 5-5-5 and 8-8-8.
bool readMasks(const uint8_t* file, size_t size, uint32_t infoSize, Layout& out) {
    if (out.compression != BI_BITFIELDS) {
        const bool sixteen = out.bits == 16;
        out.masks[0] = sixteen ? 0x7C00u : 0x00FF0000u;
        out.masks[1] = sixteen ? 0x03E0u : 0x0000FF00u;
        out.masks[2] = sixteen ? 0x001Fu : 0x000000FFu;
        return true;
    }
    // The masks follow a 40-byte header; the longer headers hold them at the same place inside.
    const size_t at = FILE_HEADER + 40;
    if (size < at + 12 || (infoSize > 40 && infoSize < 52)) return false;
    for (int k = 0; k < 3; ++k) out.masks[k] = read32(file + at + 4 * static_cast<size_t>(k));
    return true;
}

bool readPalette(const uint8_t* file, size_t size, size_t at, bool core, uint32_t used,
                 Layout& out) {
    const size_t most = size_t{1} << out.bits;
    const size_t count = used == 0 ? most : used;
    if (count > most) return false;
    const size_t entry = core ? 3 : 4;
    if (at > size || count > (size - at) / entry) return false;
    out.palette.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* bgr = file + at + i * entry;
        out.palette[i] = Rgb{bgr[2], bgr[1], bgr[0]};
    }
    return true;
}

bool readLayout(const uint8_t* file, size_t size, Layout& out) {
    if (size < FILE_HEADER + 12 || file[0] != 'B' || file[1] != 'M') return false;
    const uint8_t* info = file + FILE_HEADER;
    const uint32_t infoSize = read32(info);
    const bool core = infoSize == 12;
    int64_t width = 0, height = 0;
    uint16_t planes = 0;
    uint32_t used = 0;
    if (core) {
        width = read16(info + 4);
        height = read16(info + 6);
        planes = read16(info + 8);
        out.bits = read16(info + 10);
    } else {
        if (infoSize < 40 || infoSize > 124 || size < FILE_HEADER + infoSize) return false;
        width = static_cast<int32_t>(read32(info + 4));
        height = static_cast<int32_t>(read32(info + 8));
        planes = read16(info + 12);
        out.bits = read16(info + 14);
        out.compression = read32(info + 16);
        used = read32(info + 32);
    }
    if (planes != 1 || width <= 0 || width > PICTURE_SIDE_LIMIT || height == 0 ||
        height > PICTURE_SIDE_LIMIT || height < -PICTURE_SIDE_LIMIT) {
        return false;
    }
    out.width = static_cast<int32_t>(width);
    out.rows = static_cast<int32_t>(height < 0 ? -height : height);
    out.topDown = height < 0;
    switch (out.compression) {
        case BI_RGB:
            if (out.bits != 1 && out.bits != 4 && out.bits != 8 && out.bits != 16 &&
                out.bits != 24 && out.bits != 32) {
                return false;
            }
            break;
        case BI_RLE8:
        case BI_RLE4:
            // Run-length rows are coded bottom-up only.
            if (out.bits != (out.compression == BI_RLE8 ? 8 : 4) || out.topDown) return false;
            break;
        case BI_BITFIELDS:
            if (out.bits != 16 && out.bits != 32) return false;
            break;
        default:
            return false;  // JPEG, PNG and the like inside a BMP
    }
    const size_t paletteAt = FILE_HEADER + infoSize;
    if (out.bits <= 8 && !readPalette(file, size, paletteAt, core, used, out)) return false;
    if ((out.bits == 16 || out.bits == 32) && !readMasks(file, size, infoSize, out)) return false;
    out.pixelOffset = read32(file + 10);
    return out.pixelOffset <= size;
}

// A row of palette indices or packed pixels into RGB, checked against the palette.
bool decodeRow(const Layout& layout, const uint8_t* row, Rgb* out) {
    const Channel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]);
    for (int32_t x = 0; x < layout.width; ++x) {
        const size_t at = static_cast<size_t>(x);
        switch (layout.bits) {
            case 1:
            case 4:
            case 8: {
                const int perByte = 8 / layout.bits;
                const uint8_t byte = row[at / static_cast<size_t>(perByte)];
                const int slot = x % perByte;
                const unsigned index =
                    (byte >> (8 - layout.bits * (slot + 1))) & ((1u << layout.bits) - 1);
                if (index >= layout.palette.size()) return false;
                out[x] = layout.palette[index];
                break;
            }
            case 16:
            case 32: {
                const uint32_t pixel =
                    layout.bits == 16 ? read16(row + 2 * at) : read32(row + 4 * at);
                out[x] = Rgb{red.of(pixel), green.of(pixel), blue.of(pixel)};
                break;
            }
            default: {  // 24: blue, green, red
                const uint8_t* bgr = row + 3 * at;
                out[x] = Rgb{bgr[2], bgr[1], bgr[0]};
                break;
            }
        }
    }
    return true;
}

// Run-length coded palette indices, bottom row first, into `indices` (width x rows, 0 where the
// codes skip). False when the codes end before their end mark or name a square past the palette.
bool decodeRuns(const Layout& layout, const uint8_t* at, const uint8_t* end,
                std::vector<uint8_t>& indices) {
    const bool four = layout.compression == BI_RLE4;
    const size_t width = static_cast<size_t>(layout.width);
    const size_t rows = static_cast<size_t>(layout.rows);
    indices.assign(width * rows, 0);
    size_t x = 0, y = 0;
    auto put = [&](unsigned index) {
        if (index >= layout.palette.size()) return false;
        // Pixels past the row's end or above the top row are dropped.
        if (x < width && y < rows) indices[y * width + x] = static_cast<uint8_t>(index);
        ++x;
        return true;
    };
    while (end - at >= 2) {
        const uint8_t count = at[0], value = at[1];
        at += 2;
        if (count > 0) {  // a run of one value (two alternating nibbles when four bits)
            for (unsigned i = 0; i < count; ++i) {
                const unsigned index = four ? (i % 2 == 0 ? value >> 4 : value & 0xF) : value;
                if (!put(index)) return false;
            }
            continue;
        }
        if (value == 0) {  // end of the row
            x = 0;
            ++y;
        } else if (value == 1) {  // end of the picture
            return true;
        } else if (value == 2) {  // move right and up
            if (end - at < 2) return false;
            x += at[0];
            y += at[1];
            at += 2;
        } else {  // `value` indices as they stand, padded to a whole number of 16-bit words
            const size_t bytes = four ? (static_cast<size_t>(value) + 1) / 2 : value;
            const size_t padded = (bytes + 1) / 2 * 2;
            if (static_cast<size_t>(end - at) < padded) return false;
            for (unsigned i = 0; i < value; ++i) {
                const uint8_t byte = at[four ? i / 2 : i];
                const unsigned index = four ? (i % 2 == 0 ? byte >> 4 : byte & 0xF) : byte;
                if (!put(index)) return false;
            }
            at += padded;
        }
    }
    return false;
}

}  // namespace

std::optional<Image> decodeBmp(const void* data, size_t size) {
    const auto* file = static_cast<const uint8_t*>(data);
    Layout layout;
    if (file == nullptr || size > PICTURE_FILE_LIMIT || !readLayout(file, size, layout)) {
        return std::nullopt;
    }
    const size_t width = static_cast<size_t>(layout.width);
    const size_t rows = static_cast<size_t>(layout.rows);
    Image image;
    image.width = layout.width;
    image.height = layout.rows;
    image.pixels.resize(width * rows * 3);
    std::vector<Rgb> line(width);
    auto store = [&](size_t row) {  // `row` counted from the bottom
        uint8_t* out = image.pixels.data() + row * width * 3;
        for (size_t x = 0; x < width; ++x) {
            out[3 * x] = line[x].r;
            out[3 * x + 1] = line[x].g;
            out[3 * x + 2] = line[x].b;
        }
    };

    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4) {
        // The coded rows end where the file ends, whatever the header says their size is.
        std::vector<uint8_t> indices;
        if (!decodeRuns(layout, file + layout.pixelOffset, file + size, indices)) {
            return std::nullopt;
        }
        for (size_t y = 0; y < rows; ++y) {
            for (size_t x = 0; x < width; ++x) line[x] = layout.palette[indices[y * width + x]];
            store(y);
        }
        return image;
    }

    const size_t stride = (width * static_cast<size_t>(layout.bits) + 31) / 32 * 4;
    if (stride * rows > size - layout.pixelOffset) return std::nullopt;  // rows cut short
    for (size_t r = 0; r < rows; ++r) {
        if (!decodeRow(layout, file + layout.pixelOffset + r * stride, line.data())) {
            return std::nullopt;
        }
        store(layout.topDown ? rows - 1 - r : r);
    }
    return image;
}

std::optional<Image> loadBmp(const char* path) {
    std::vector<uint8_t> bytes;
    if (platform::readDataFile(path, PICTURE_FILE_LIMIT, bytes) != platform::DataFileStatus::Read) {
        return std::nullopt;
    }
    return decodeBmp(bytes.data(), bytes.size());
}
