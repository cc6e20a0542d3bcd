// The null back end reads no pictures, and start-up stops without its two: in the shell's tests
// every picture file that opens loads as a small grey square instead. Linked ahead of the back
// end, these take the place of its loader.
#include <cstdio>

#include "platform/image.h"

namespace platform {

std::optional<Image> decodeBmp(const void*, size_t) {
    Image image;
    image.width = 8;
    image.height = 8;
    image.pixels.assign(8 * 8 * 3, 128);
    return image;
}

std::optional<Image> loadBmp(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return std::nullopt;
    std::fclose(file);
    return decodeBmp(nullptr, 0);
}

}  // namespace platform
