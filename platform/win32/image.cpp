// The picture loader on GDI: the file is read whole, its headers are checked against its length,
// and GDI converts the picture (any bit depth, palettes, run-length coding, bit fields, top-down
// rows) into a 24-bit DIB section, whose rows are handed over bottom row first as RGB.
#include "platform/image.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/data_file.h"
#include "platform/win32/win32_window.h"

namespace platform {
namespace {

constexpr int64_t SIDE_LIMIT = 8192;

constexpr size_t FILE_HEADER = 14;

uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Where the parts of a BMP file lie, once every one of them is known to be inside the file.
struct Layout {
    size_t infoBytes = 0;  // header, colour masks and palette, as GDI reads them
    size_t pixelOffset = 0;
    size_t pixelBytes = 0;
    int32_t width = 0;
    int32_t height = 0;  // negative: rows top-down
    bool core = false;   // the old 12-byte header with 3-byte palette entries
};

bool findLayout(const uint8_t* file, size_t size, Layout& out) {
    if (size < FILE_HEADER + 12 || file[0] != 'B' || file[1] != 'M') return false;
    const uint8_t* info = file + FILE_HEADER;
    const uint32_t infoSize = read32(info);
    const size_t pixelOffset = read32(file + 10);
    int64_t width, height;
    uint16_t planes, bits;
    uint32_t compression = BI_RGB, coloursUsed = 0;
    out.core = infoSize == 12;
    if (out.core) {
        width = read16(info + 4);
        height = read16(info + 6);
        planes = read16(info + 8);
        bits = read16(info + 10);
    } else {
        if (infoSize < 40 || infoSize > 124 || size < FILE_HEADER + infoSize) return false;
        width = static_cast<int32_t>(read32(info + 4));
        height = static_cast<int32_t>(read32(info + 8));
        planes = read16(info + 12);
        bits = read16(info + 14);
        compression = read32(info + 16);
        coloursUsed = read32(info + 32);
    }
    if (planes != 1 || width <= 0 || width > SIDE_LIMIT || height == 0 || height > SIDE_LIMIT ||
        height < -SIDE_LIMIT) {
        return false;
    }
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    switch (compression) {
        case BI_RGB:
            if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
                return false;
            break;
        case BI_RLE8:
        case BI_RLE4:
            if (bits != (compression == BI_RLE8 ? 8 : 4) || height < 0) return false;
            break;
        case BI_BITFIELDS:
            if (bits != 16 && bits != 32) return false;
            break;
        default:
            return false;  // JPEG, PNG and the like inside a BMP
    }
    size_t palette = 0;
    if (bits <= 8) {
        const size_t most = size_t{1} << bits;
        palette = coloursUsed == 0 ? most : coloursUsed;
        if (palette > most) return false;
    }
    // The three colour masks follow a 40-byte header; the longer headers hold them inside.
    const size_t masks = compression == BI_BITFIELDS && infoSize == 40 ? 12 : 0;
    const size_t infoBytes = infoSize + masks + palette * (out.core ? 3 : 4);
    if (FILE_HEADER + infoBytes > size || pixelOffset > size) return false;
    const size_t rows = static_cast<size_t>(height < 0 ? -height : height);
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    size_t pixelBytes = stride * rows;
    if (rle) {
        // The coded rows end where the file ends, whatever the header says.
        pixelBytes = size - pixelOffset;
    } else if (pixelBytes > size - pixelOffset) {
        return false;
    }
    out.infoBytes = infoBytes;
    out.pixelOffset = pixelOffset;
    out.pixelBytes = pixelBytes;
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    return true;
}

// The headers of a checked file, copied into memory GDI may read freely, with the run-length
// coded size bounded by the file.
std::unique_ptr<uint8_t[]> headerCopy(const uint8_t* file, const Layout& layout) {
    auto copy = std::make_unique<uint8_t[]>(layout.infoBytes);
    std::memcpy(copy.get(), file + FILE_HEADER, layout.infoBytes);
    if (!layout.core) {
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(copy.get());
        if (header->biCompression == BI_RLE8 || header->biCompression == BI_RLE4)
            header->biSizeImage = static_cast<DWORD>(layout.pixelBytes);
    }
    return copy;
}

}  // namespace

std::optional<Image> decodeBmp(const void* data, size_t size) {
    const auto* file = static_cast<const uint8_t*>(data);
    Layout layout;
    if (data == nullptr || size > PICTURE_FILE_LIMIT || !findLayout(file, size, layout))
        return std::nullopt;
    const std::unique_ptr<uint8_t[]> info = headerCopy(file, layout);
    // The rows may not start on an aligned address in the caller's bytes; GDI gets its own copy.
    auto pixels = std::make_unique<uint8_t[]>(layout.pixelBytes + 1);
    std::memcpy(pixels.get(), file + layout.pixelOffset, layout.pixelBytes);

    const int32_t rows = layout.height < 0 ? -layout.height : layout.height;
    BITMAPINFO target{};
    target.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    target.bmiHeader.biWidth = layout.width;
    target.bmiHeader.biHeight = rows;  // bottom row first, as the picture is handed over
    target.bmiHeader.biPlanes = 1;
    target.bmiHeader.biBitCount = 24;
    target.bmiHeader.biCompression = BI_RGB;
    void* targetBits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &targetBits, nullptr, 0);
    if (section == nullptr) return std::nullopt;
    HDC memory = CreateCompatibleDC(nullptr);
    const int converted =
        memory ? SetDIBits(memory, section, 0, static_cast<UINT>(rows), pixels.get(),
                           reinterpret_cast<const BITMAPINFO*>(info.get()), DIB_RGB_COLORS)
               : 0;
    std::optional<Image> image;
    if (converted == rows) {
        GdiFlush();
        image.emplace();
        image->width = layout.width;
        image->height = rows;
        const size_t row = static_cast<size_t>(layout.width) * 3;
        const size_t stride = (row + 3) / 4 * 4;
        image->pixels.resize(row * static_cast<size_t>(rows));
        const auto* source = static_cast<const uint8_t*>(targetBits);
        for (size_t y = 0; y < static_cast<size_t>(rows); ++y) {
            for (size_t x = 0; x < static_cast<size_t>(layout.width); ++x) {
                const uint8_t* bgr = source + y * stride + x * 3;
                uint8_t* rgb = image->pixels.data() + y * row + x * 3;
                rgb[0] = bgr[2];
                rgb[1] = bgr[1];
                rgb[2] = bgr[0];
            }
        }
    }
    if (memory) DeleteDC(memory);
    DeleteObject(section);
    return image;
}

std::optional<Image> loadBmp(const char* path) {
    std::vector<uint8_t> bytes;
    if (readDataFile(path, PICTURE_FILE_LIMIT, bytes) != DataFileStatus::Read) return std::nullopt;
    return decodeBmp(bytes.data(), bytes.size());
}

}  // namespace platform
