// libFuzzer target: any bytes as a BMP file. The loader gives a picture of the size it claims
// or nothing, and never reads or writes outside a buffer.
#include <cstdint>

#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto image = platform::decodeBmp(data, size);
    if (image && image->pixels.size() != static_cast<size_t>(image->width) * image->height * 3) {
        __builtin_trap();
    }
    return 0;
}
