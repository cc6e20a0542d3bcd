// The one game window and its OpenGL context: opening it (full screen at the desktop's own
// resolution, full screen in the switched 640 x 480 display mode with its windowed fall-back, or
// a window the player can resize), switching between full screen and the window while the game
// runs, closing it again, and keeping the 4:3 picture, the viewport and the perspective in step
// with the drawable's size. Start-up (shell/startup.h) opens it first; the screens use the
// perspective.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "render/picture_view.h"
#include "shell/options.h"  // RenderSize

struct ViewSize;

// One part of the window that was made (the system window, its device context, the rendering
// context), released once: by release(), or by its destructor when it is still there.
class WindowPart {
  public:
    WindowPart() = default;
    explicit WindowPart(std::function<void()> release) : release_(std::move(release)) {}
    WindowPart(WindowPart&& other) noexcept : release_(std::exchange(other.release_, nullptr)) {}
    WindowPart& operator=(WindowPart&& other) noexcept {
        release();
        release_ = std::exchange(other.release_, nullptr);
        return *this;
    }
    ~WindowPart() { release(); }

    bool made() const { return static_cast<bool>(release_); }
    void release() {
        if (release_) std::exchange(release_, nullptr)();
    }

  private:
    std::function<void()> release_;
};

// What full screen is for this run, and whether the display mode is switched now.
struct FullScreenPlan {
    bool modeSwitch = false;
    bool modeSwitched = false;
    int width = 640, height = 480, bits = 32;
};

// The drawable and the picture's place in it.
struct WindowView {
    int width = 640;  // the drawable, in pixels
    int height = 480;
    PictureArea area;     // the 4:3 picture inside it
    bool scaled = false;  // drawn at 640 x 480 and scaled up to the area
};

// The game window's state, a part of the application object: what the window procedure records,
// how full screen is done, the picture's place and how it is drawn, and the parts of the window
// that were made. Its parts unwind the last made first when it goes, the display mode restored
// before them.
struct WindowState {
    uint8_t fullscreen = 1;  // full screen is in force (of either kind)
    uint8_t active = 1;      // 0 only while the window is minimised; frames are drawn while 1
    int mouseX = 0;  // the last mouse move, in the 640 x 480 picture's units (the camera drag)
    int mouseY = 0;

    FullScreenPlan plan;
    WindowView drawable;
    RenderSize renderSize = RenderSize::Auto;
    bool softwareRenderer = false;
    std::string rendererName;
    PictureScaler scaler;  // its textures go with the rendering context

    // In the order they are made.
    WindowPart systemWindow;
    WindowPart deviceContext;
    WindowPart context;

    WindowState() = default;
    WindowState(const WindowState&) = delete;
    WindowState& operator=(const WindowState&) = delete;
    ~WindowState();
};

// 1 when the window and its context are ready and current; 0 after a failure shown to the player
// (with what was made released again). width x height is the picture's size and the window's
// client size (doubled on a desktop 2560 pixels wide or more); `modeSwitch` makes full screen a
// display mode of that size and `bits`, asked about when the display refuses it. Records in the
// window state whether full screen is in force (of either kind), and the size the scene is drawn
// with in the view.
int openGameWindow(WindowState& window, ViewSize& view, const char* title, int width, int height,
                   int bits, uint8_t fullscreenRequest, bool modeSwitch);
// Restores the display mode and the cursor, then releases the window's parts, the last made first.
void closeGameWindow(WindowState& window);
// Full screen to the window and back (Alt+Enter, F11), the context, textures and game kept.
// 1 when switched; 0 when the window or the display mode refused and nothing changed.
int toggleFullscreen(WindowState& window);

// Takes the drawable's new size: places the picture in it, sets the viewport and the projection,
// and records in the view the size the scene is drawn with.
void resizeViewport(WindowState& window, ViewSize& view, int width, int height);

// How many pixels the scene is drawn with (RenderSize::Auto asks GL_RENDERER); call with the
// context current.
void setRenderSize(WindowState& window, ViewSize& view, RenderSize size);

// One line for --stats: the picture's size, the drawable's, how it is drawn, and the renderer.
std::string describePicture(const WindowState& window);

// Around each frame's drawing: the buffers cleared and the picture's viewport set first; the
// scaled-up picture put in place last, before the frame is read back or shown.
void beginPictureFrame(WindowState& window);
void finishPictureFrame(WindowState& window);
