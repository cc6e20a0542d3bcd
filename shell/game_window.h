// The one game window and its OpenGL context: opening it (with the full-screen mode and its
// windowed fall-back), the rest of start-up triggered in order, closing it again, and keeping the
// viewport and perspective in step with the client size. Used by the frame loop and the screens.
#pragma once

#include <cstdint>

extern uint8_t fullscreen;  // full screen is in force
extern int viewWidth;       // client size last given to resizeViewport
extern int viewHeight;      // never below 1

// 1 when window, context, scene and sounds are ready; 0 after a failure shown to the player.
int openGameWindow(const char* title, int width, int height, int bits, uint8_t fullscreenRequest);
void closeGameWindow();
void resizeViewport(int width, int height);
// Multiplies the current matrix by the game's one perspective: 60 degrees, near 1, far 5000.
void applyPerspective();
