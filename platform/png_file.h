// Writing 8-bit RGB pictures as PNG files with no picture library: the game's screenshots and the
// art gallery's pages, on every system the game builds for.
#pragma once

#include <cstdint>
#include <vector>

// Writes width x height RGB pixels, top row first. False when the file cannot be written.
bool writePng(const char* path, int width, int height, const std::vector<uint8_t>& rgb);
