// Flat elements over the finished picture of the game screen, in drawText's 640 x 480 overlay:
// the darkening panel under the head-up display, the banners and the uncle's dialog, and the
// rocking emblem beside the dialog. Both leave lighting on, blending off and the depth test on,
// and keep the caller's colour and matrices.
#pragma once

#include <cstdint>

struct World;

// The full-screen backdrop every screen draws first: the backdrop picture on an opaque white
// quad with normal (0, 0, 1) at the far end of the overlay's depth range (z = -100), lit by the
// scene light. Leaves the overlay projection and the model-view translation in place; the
// screen sets its own view next.
void drawBackdrop();

// Halves the brightness of the rectangle from (x, y) to (x + width, y + height). Leaves the blend
// function at (source alpha, source alpha) and texture 0 bound.
void drawPanel(int32_t x, int32_t y, int32_t width, int32_t height);

// Draws the emblem model standing up, its origin at (x, y), enlarged by scale, added onto the
// picture; it swings by 2 x sin(0.2 x spinAngle) degrees with the world's spinAngle. Leaves
// back-face culling on and the blend function at (one, one).
void drawEmblem(const World& world, int32_t x, int32_t y, float scale);
