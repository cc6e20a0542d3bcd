// The null back end reads no pictures: headless programs and logic tests draw nothing, so every
// picture counts as one that cannot be read.
#include "platform/image.h"

namespace platform {

std::optional<Image> loadBmp(const char*) {
    return std::nullopt;
}
std::optional<Image> decodeBmp(const void*, size_t) {
    return std::nullopt;
}

}  // namespace platform
