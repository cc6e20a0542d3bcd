// The bitmap font: 64 glyphs cut from the 8 x 8 font sheet (render/textures.h loads it), and
// drawText, which prints in the fixed 640 x 480 overlay over whatever the screen has drawn. Every
// screen prints its texts with it.
#pragma once

#include <cstdint>

// Character code to glyph number; codes 128 to 255 draw the blank glyph 0.
extern const uint8_t glyphIndex[128];
constexpr int GLYPH_COUNT = 64;
constexpr int TEXT_LIMIT = 512;  // characters of one drawText call; the rest is not printed

// Prints text with the lower left corner of its first glyph at (x, y) of the overlay, each glyph
// 32 x scale units square, in the current colour. Leaves lighting on, blending off (function
// source alpha, one) and the depth test on, with the font texture bound.
void drawText(int32_t x, int32_t y, const char* text, float scale);

// The overlay projection: left 0, right 640, bottom 0, top 480, near -100, far 100.
void loadOverlayProjection();
// Saves both matrices and puts the overlay projection and an identity model-view in place;
// popOverlay brings back what was there. Text and panels draw between the two.
void pushOverlay();
void popOverlay();
