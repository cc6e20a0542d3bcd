#include "tools/art/icons.h"

#include <algorithm>
#include <cmath>

#include "platform/png_file.h"
#include "tools/art/pictures.h"

namespace art {
namespace {

uint8_t byteOf(float v) {
    return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f));
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFFu);
    put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> iconPixels(Typeface& font, int size) {
    constexpr int fine = 4;
    const Picture emblem = makeEmblemPicture(font, size * fine).shrunk(fine);
    // The medallion's outline is the icon's edge: what lies outside its disc is see-through.
    Picture outline(size * fine, size * fine);
    const float k = fl(size * fine) / 128;
    outline.disc(64 * k, 64 * k, 62 * k, {1, 1, 1});
    const Picture cover = outline.shrunk(fine);
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = size - 1; y >= 0; --y) {  // the picture's y runs up, the file's rows down
        for (int x = 0; x < size; ++x) {
            const float a = cover.at(x, y).r;
            // The emblem is black outside the disc: an edge pixel's colour is the medallion's
            // share of it, so undo that share and let the alpha carry it.
            const Colour c = a > 0.0f ? emblem.at(x, y) * (1.0f / a) : Colour{};
            rgba.insert(rgba.end(), {byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(a)});
        }
    }
    return rgba;
}

std::vector<uint8_t> iconPng(Typeface& font, int size) {
    return encodePng(size, size, iconPixels(font, size), 4);
}

std::vector<uint8_t> iconFile(Typeface& font, const std::vector<int>& sizes) {
    std::vector<std::vector<uint8_t>> images;
    for (int size : sizes) images.push_back(iconPng(font, size));
    // ICONDIR, then one ICONDIRENTRY per image, then the images; 256 is written as 0.
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<uint32_t>(images.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const uint8_t side = static_cast<uint8_t>(sizes[i] >= 256 ? 0 : sizes[i]);
        out.insert(out.end(), {side, side, 0, 0});  // width, height, no palette, reserved
        put16(out, 1);                              // colour planes
        put16(out, 32);                             // bits per pixel
        put32(out, static_cast<uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::vector<uint8_t>& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace art
