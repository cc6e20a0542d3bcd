// The picture loader: reads a BMP file (any variant the back end understands: 24 and 32 bit,
// palettised 8, 4 and 1 bit, bottom-up and top-down) and hands it over as 24-bit RGB. The
// textures and the font of the renderer are its callers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    // width x height pixels of three bytes red, green, blue; rows packed without gaps, the
    // bottom row of the picture first.
    std::vector<uint8_t> pixels;
};

// The largest picture file read; the game's are under 1 MB.
constexpr size_t PICTURE_FILE_LIMIT = size_t{64} << 20;

// Nothing when the file cannot be read or converted, claims more than 8192 pixels a side, is not
// a regular file or is larger than PICTURE_FILE_LIMIT.
std::optional<Image> loadBmp(const char* path);
// The same for a BMP file already in memory.
std::optional<Image> decodeBmp(const void* data, size_t size);

}  // namespace platform
