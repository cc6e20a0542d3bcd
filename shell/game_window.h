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
#include "shell/options.h"  // RenderSize

struct ViewSize;
struct WindowState;

// 1 when the window and its context are ready and current; 0 after a failure shown to the player
// (with what was made released again). width x height is the picture's size and the window's
// client size (doubled on a desktop 2560 pixels wide or more); `modeSwitch` makes full screen a
// display mode of that size and `bits`, asked about when the display refuses it. Records in the
// window state whether full screen is in force (of either kind), and the size the scene is drawn
// with in the view.
int openGameWindow(WindowState& window, ViewSize& view, const char* title, int width, int height,
                   int bits, uint8_t fullscreenRequest, bool modeSwitch);
void closeGameWindow(const WindowState& window);
// Full screen to the window and back (Alt+Enter, F11), the context, textures and game kept.
// 1 when switched; 0 when the window or the display mode refused and nothing changed.
int toggleFullscreen(WindowState& window);

// Takes the drawable's new size: places the picture in it, sets the viewport and the projection,
// and records in the view the size the scene is drawn with.
void resizeViewport(ViewSize& view, int width, int height);

// How many pixels the scene is drawn with (RenderSize::Auto asks GL_RENDERER); call with the
// context current.
void setRenderSize(ViewSize& view, RenderSize size);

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
