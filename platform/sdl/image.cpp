// The picture loader on SDL's BMP reader: SDL reads the file in whatever variant it has, converts
// it to packed RGB bytes, and the rows are then copied out bottom row first.
#include "platform/image.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/data_file.h"

namespace platform {
namespace {

// SDL allocates the picture its header claims before it finds out that the file is too short
// for it, so a 70-byte file can ask for gigabytes. The two size fields are looked at first and a
// picture larger than this on a side is refused; SDL reads everything else.
constexpr int64_t SIDE_LIMIT = 8192;

bool claimsSaneSize(const uint8_t* header, size_t size) {
    if (size < 2 || header[0] != 'B' || header[1] != 'M') return true;  // SDL rejects these
    auto read32 = [&](size_t at) {
        return static_cast<int32_t>(static_cast<uint32_t>(header[at]) |
                                    static_cast<uint32_t>(header[at + 1]) << 8 |
                                    static_cast<uint32_t>(header[at + 2]) << 16 |
                                    static_cast<uint32_t>(header[at + 3]) << 24);
    };
    auto read16 = [&](size_t at) {
        return static_cast<uint16_t>(header[at] | header[at + 1] << 8);
    };
    // A file too short to hold its own size fields is refused here: SDL would read the missing
    // bytes as whatever its buffer held and allocate for that.
    if (size < 18) return false;
    const int32_t infoSize = read32(14);
    // The old 12-byte header has unsigned 16-bit sizes, which can still claim 65535 a side.
    const bool oldHeader = infoSize == 12;
    if (size < (oldHeader ? 22u : 26u)) return false;
    const int64_t width = oldHeader ? read16(18) : read32(18);
    const int64_t height = oldHeader ? read16(20) : read32(22);
    return width <= SIDE_LIMIT && width >= -SIDE_LIMIT && height <= SIDE_LIMIT &&
           height >= -SIDE_LIMIT;
}

std::optional<Image> fromSurface(SDL_Surface* loaded) {
    if (loaded == nullptr) return std::nullopt;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (rgb == nullptr) return std::nullopt;

    std::optional<Image> image;
    if (rgb->w > 0 && rgb->h > 0 && SDL_LockSurface(rgb) == 0) {
        image.emplace();
        image->width = rgb->w;
        image->height = rgb->h;
        const size_t row = static_cast<size_t>(rgb->w) * 3;
        image->pixels.resize(row * static_cast<size_t>(rgb->h));
        const auto* source = static_cast<const uint8_t*>(rgb->pixels);
        // SDL keeps the top row first; the picture is handed over bottom row first.
        for (int y = 0; y < rgb->h; ++y) {
            std::memcpy(image->pixels.data() + row * static_cast<size_t>(rgb->h - 1 - y),
                        source + static_cast<size_t>(rgb->pitch) * static_cast<size_t>(y), row);
        }
        SDL_UnlockSurface(rgb);
    }
    SDL_FreeSurface(rgb);
    return image;
}

}  // namespace

std::optional<Image> loadBmp(const char* path) {
    // The file is read bounded, and only when it is a regular file, before SDL sees any of it.
    std::vector<uint8_t> bytes;
    if (readDataFile(path, PICTURE_FILE_LIMIT, bytes) != DataFileStatus::Read) return std::nullopt;
    return decodeBmp(bytes.data(), bytes.size());
}

std::optional<Image> decodeBmp(const void* data, size_t size) {
    if (size > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    if (!claimsSaneSize(static_cast<const uint8_t*>(data), size)) return std::nullopt;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) return std::nullopt;
    return fromSurface(SDL_LoadBMP_RW(stream, 1));
}

}  // namespace platform
