// The two pictures (the font sheet and the backdrop) and the bitmap font: 64 glyph display lists
// cut from the 8 x 8 font sheet, and drawText, which prints in the fixed 640 x 480 overlay over
// whatever the screen has drawn. Every screen prints its texts with it.
#pragma once

#include <cstdint>

// The pictures, in load order.
extern const char textureFileNames[2][50];  // "data/font.bmp", "data/background.bmp"

extern uint32_t fontTexture;        // OpenGL texture of the font sheet
extern uint32_t backgroundTexture;  // OpenGL texture of the backdrop
extern uint32_t fontBase;           // list fontBase + g draws glyph g (0 to 63)

// Character code to glyph number; codes 128 to 255 draw the blank glyph 0.
extern const uint8_t glyphIndex[128];
constexpr int GLYPH_COUNT = 64;
constexpr int TEXT_LIMIT = 512;  // characters of one drawText call; the rest is not printed

// What the driver takes as a texture: sides up to maxSide, and sides that are not powers of two
// only from OpenGL 2.0 on (or with the extension that brought them). OpenGL 1.1 promises 64.
struct TextureLimits {
    int32_t maxSide = 64;
    bool anySide = false;
};
// The current rendering context's limits.
TextureLimits driverTextureLimits();
// Whether a picture of that size can be a texture within the limits; loadTextures asks this of
// both pictures before it uploads either. Needs no rendering context.
bool textureFits(int32_t width, int32_t height, const TextureLimits& limits);

// Loads both pictures and uploads them (rendering context current). 1, or 0 with nothing
// uploaded when either cannot be read, does not fit the driver's limits, or is refused by the
// driver when uploaded.
int loadTextures();
// Compiles the 64 glyph lists; after loadTextures.
void buildFont();
// Deletes the 64 glyph lists.
void killFont();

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
