// Writing 8-bit RGB and RGBA pictures as PNG files with no picture library: the game's screenshots,
// the art gallery's pages and the game's icons, on every system the game builds for.
#pragma once

#include <cstdint>
#include <vector>

// The PNG file's bytes for width x height pixels of `channels` bytes each (3: RGB, 4: RGBA),
// top row first; empty when the sizes are out of range or the pixels too few.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& pixels,
                               int channels);
// Writes width x height RGB pixels, top row first. False when the file cannot be written.
bool writePng(const char* path, int width, int height, const std::vector<uint8_t>& rgb);
