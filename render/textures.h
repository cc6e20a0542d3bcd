// The game's two pictures as OpenGL textures: the font sheet and the backdrop, read from the data
// folder, checked against what the driver takes and uploaded together at start-up. The font
// (render/text.h) and the backdrop (render/overlay.h) draw with them.
#pragma once

#include <cstdint>

// The pictures, in load order.
extern const char textureFileNames[2][50];  // "data/font.bmp", "data/background.bmp"

extern uint32_t fontTexture;        // OpenGL texture of the font sheet
extern uint32_t backgroundTexture;  // OpenGL texture of the backdrop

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
