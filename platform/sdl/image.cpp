// The picture loader on SDL's BMP reader: SDL reads the file in whatever variant it has, converts
// it to packed RGB bytes, and the rows are then copied out bottom row first.
#include "platform/image.h"

#include <SDL.h>

#include <cstring>

namespace platform {
namespace {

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
    return fromSurface(SDL_LoadBMP(path));
}

std::optional<Image> decodeBmp(const void* data, size_t size) {
    if (size > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) return std::nullopt;
    return fromSurface(SDL_LoadBMP_RW(stream, 1));
}

}  // namespace platform
