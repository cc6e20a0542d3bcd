// libFuzzer target: any bytes as a BMP file, through what loadTextures does short of OpenGL: the
// picture loader, then the check of the picture against a strict OpenGL 1.1 driver's limits and
// a modern one's. The loader gives a picture of the size it claims or nothing, never reading or
// writing outside a buffer; what fits the strict driver fits the modern one.
#include <cstdint>

#include "render/bmp_image.h"
#include "render/textures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto image = decodeBmp(data, size);
    if (!image) return 0;
    if (image->pixels.size() != static_cast<size_t>(image->width) * image->height * 3) {
        __builtin_trap();
    }
    const TextureLimits strict{64, false};
    const TextureLimits modern{16384, true};
    if (textureFits(image->width, image->height, strict) &&
        !textureFits(image->width, image->height, modern)) {
        __builtin_trap();
    }
    return 0;
}
