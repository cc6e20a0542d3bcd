// The game's icon: the uncle's emblem on a transparent ground, as PNG pictures for the desktop's
// icon theme and as one Windows .ico file holding several sizes. Made at build time by
// glimmer-make-art --icons; the same bytes every run.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/art/paint.h"

namespace art {

// The sizes of the desktop's icon folders (share/icons/hicolor/NxN/apps) and of the .ico file.
inline constexpr int desktopIconSizes[] = {48, 64, 128, 256};
inline constexpr int windowsIconSizes[] = {16, 32, 48, 64, 128, 256};

// size x size RGBA bytes, top row first: the emblem drawn four times larger and averaged down,
// opaque inside the medallion and transparent outside it.
std::vector<uint8_t> iconPixels(Typeface& font, int size);
// The icon as a PNG file's bytes.
std::vector<uint8_t> iconPng(Typeface& font, int size);
// A .ico file whose images are PNG pictures (as Windows takes them since Vista), one per size.
std::vector<uint8_t> iconFile(Typeface& font, const std::vector<int>& sizes);

}  // namespace art
