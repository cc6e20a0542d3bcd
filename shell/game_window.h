// The one game window and its OpenGL context: opening it (full screen at the desktop's own
// resolution, full screen in the switched 640 x 480 display mode with its windowed fall-back, or
// a window the player can resize), switching between full screen and the window while the game
// runs, closing it again, and keeping the 4:3 picture, the viewport and the perspective in step
// with the drawable's size. Start-up (shell/startup.h) opens it first; the screens use the
// perspective.
#pragma once

#include <cstdint>
#include <string>

#include "render/picture_view.h"
#include "screens/camera.h"  // viewWidth, viewHeight and applyPerspective
#include "shell/options.h"   // RenderSize

extern uint8_t fullscreen;  // full screen is in force (of either kind)

// 1 when the window and its context are ready and current; 0 after a failure shown to the player
// (with what was made released again). width x height is the picture's size and the window's
// client size (doubled on a desktop 2560 pixels wide or more); `modeSwitch` makes full screen a
// display mode of that size and `bits`, asked about when the display refuses it.
int openGameWindow(const char* title, int width, int height, int bits, uint8_t fullscreenRequest,
                   bool modeSwitch);
void closeGameWindow();
// Full screen to the window and back (Alt+Enter, F11), the context, textures and game kept.
// 1 when switched; 0 when the window or the display mode refused and nothing changed.
int toggleFullscreen();

// Takes the drawable's new size: places the picture in it, sets the viewport and the projection.
void resizeViewport(int width, int height);

// How many pixels the scene is drawn with (RenderSize::Auto asks GL_RENDERER); call with the
// context current.
void setRenderSize(RenderSize size);

// The drawable and the picture's place in it.
struct WindowView {
    int width = 640;  // the drawable, in pixels
    int height = 480;
    PictureArea area;     // the 4:3 picture inside it
    bool scaled = false;  // drawn at 640 x 480 and scaled up to the area
};
const WindowView& windowView();
// One line for --stats: the picture's size, the drawable's, how it is drawn, and the renderer.
std::string describePicture();

// Around each frame's drawing: the buffers cleared and the picture's viewport set first; the
// scaled-up picture put in place last, before the frame is read back or shown.
void beginPictureFrame();
void finishPictureFrame();

// Start values of the window's state (tests).
void resetGameWindow();
