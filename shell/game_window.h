// The one game window and its OpenGL context: opening it (with the full-screen mode and its
// windowed fall-back), the rest of start-up triggered in order, closing it again, and keeping the
// viewport and perspective in step with the client size. Used by the frame loop and the screens.
#pragma once

#include <cstdint>

#include "screens/camera.h"  // viewWidth, viewHeight and applyPerspective

extern uint8_t fullscreen;  // full screen is in force

// 1 when window, context, scene and sounds are ready; 0 after a failure shown to the player.
int openGameWindow(const char* title, int width, int height, int bits, uint8_t fullscreenRequest);
void closeGameWindow();
// Records the client size for the perspective's aspect, sets the viewport and the projection.
void resizeViewport(int width, int height);
