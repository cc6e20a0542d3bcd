// The one game window and its OpenGL context: opening it (with the full-screen mode and its
// windowed fall-back), closing it again, and keeping the viewport and perspective in step with
// the client size. Start-up (shell/startup.h) opens it first; the screens use the perspective.
#pragma once

#include <cstdint>

struct ViewSize;
struct WindowState;

// 1 when the window and its context are ready and current; 0 after a failure shown to the player
// (with what was made released again). Records in the window state whether full screen is in
// force, and the client size in the view.
int openGameWindow(WindowState& window, ViewSize& view, const char* title, int width, int height,
                   int bits, uint8_t fullscreenRequest);
void closeGameWindow(const WindowState& window);
// Records the client size for the perspective's aspect, sets the viewport and the projection.
void resizeViewport(ViewSize& view, int width, int height);
