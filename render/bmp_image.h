// The game's pictures: BMP files decoded in portable code, so the same bytes give the same
// picture on every system and no back end decodes anything. Every variant a painter's program
// writes is read: the old 12-byte header and the 40- to 124-byte ones; 1, 4 and 8 bits with a
// palette (8 and 4 also run-length coded); 16 and 32 bits with or without colour masks; 24 bits;
// bottom-up and top-down rows. The textures and the font (render/text.h) are its callers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    // width x height pixels of three bytes red, green, blue; rows packed without gaps, the
    // bottom row of the picture first.
    std::vector<uint8_t> pixels;
};

// The largest picture file read; the game's are under 1 MB.
constexpr size_t PICTURE_FILE_LIMIT = size_t{64} << 20;
// The largest side a picture may claim; the game's are 256 at most.
constexpr int32_t PICTURE_SIDE_LIMIT = 8192;

// Nothing when the bytes are no BMP picture the decoder takes: a header that lies about where the
// palette, the masks or the rows lie, rows cut short, a palette index past the palette's end, run-
// length codes that run past the end of the file before their end mark, compression of another
// kind (JPEG, PNG), or a side beyond PICTURE_SIDE_LIMIT.
std::optional<Image> decodeBmp(const void* data, size_t size);
// The same for a file, read only when it is a regular file of at most PICTURE_FILE_LIMIT bytes.
std::optional<Image> loadBmp(const char* path);
