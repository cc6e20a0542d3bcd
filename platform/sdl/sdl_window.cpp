// SDL2 back end of the window seam: the game window with its OpenGL 1.1 context, full screen at
// the desktop's resolution or in the switched display mode, the framed window the player can
// resize, and the message queue that turns SDL events into the window messages the shell's window
// procedure understands. Sizes and mouse positions are in the drawable's real pixels.
#include <SDL.h>

#include <deque>

#include "platform/platform.h"
#include "platform/sdl/ending_signals.h"
#include "platform/sdl/sdl_controller.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/x11_desktop_mode.h"
#include "platform/sdl/x11_errors.h"

namespace platform {
namespace {

struct SdlWindowState {
    bool videoStarted = false;
    bool modeAccepted = false;  // changeDisplayMode found the requested full-screen mode
    bool modeSwitched = false;  // the display shows that mode for the game's window now
    x11::DesktopMode desktop;   // the desktop's own mode, to come back to (X11 only)
    SDL_DisplayMode mode{};
    SDL_Window* window = nullptr;
    bool deviceContext = false;  // SDL has no separate device context; this tracks the step
    bool pixelFormatChosen = false;
    SDL_GLContext context = nullptr;
    int framedWidth = 640, framedHeight = 480;  // the framed window's size, for the way back
    std::deque<Message> queue;
    ControllerKeys controllerKeys;
};

SdlWindowState state;

uint32_t packWords(int low, int high) {
    return (static_cast<uint32_t>(low) & 0xFFFFu) | ((static_cast<uint32_t>(high) & 0xFFFFu) << 16);
}

void push(uint32_t message, uint32_t wParam, uint32_t lParam) {
    state.queue.push_back(Message{message, wParam, lParam});
}

bool windowMinimised() {
    return state.window && (SDL_GetWindowFlags(state.window) & SDL_WINDOW_MINIMIZED) != 0;
}

// A position in the window's points as a position in the drawable's pixels: the same on most
// desktops, twice as many on a desktop scaled by two.
void toPixels(int& x, int& y) {
    if (!state.window) return;
    int points = 0, pointsHigh = 0, pixels = 0, pixelsHigh = 0;
    SDL_GetWindowSize(state.window, &points, &pointsHigh);
    SDL_GL_GetDrawableSize(state.window, &pixels, &pixelsHigh);
    if (points > 0 && pixels != points)
        x = static_cast<int>(static_cast<long>(x) * pixels / points);
    if (pointsHigh > 0 && pixelsHigh != pointsHigh) {
        y = static_cast<int>(static_cast<long>(y) * pixelsHigh / pointsHigh);
    }
}

// The monitor the window is on (the first one before there is a window), in window units.
SDL_Rect monitorBounds() {
    const int display = state.window ? SDL_GetWindowDisplayIndex(state.window) : 0;
    SDL_Rect bounds{0, 0, 640, 480};
    SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds);
    return bounds;
}

void pushDrawableSize() {
    int w = 0, h = 0;
    drawableSize(w, h);
    push(MSG_SIZE, 0, packWords(w, h));
}

void translateWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            push(MSG_ACTIVATE, packWords(1, 0), 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            push(MSG_ACTIVATE, packWords(0, windowMinimised() ? 1 : 0), 0);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            push(MSG_ACTIVATE, packWords(0, 1), 0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            pushDrawableSize();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            push(MSG_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

void translateKey(const SDL_KeyboardEvent& e) {
    uint8_t vk = virtualKeyFor(e.keysym.sym, e.keysym.scancode);
    if (vk == 0) return;
    bool down = e.type == SDL_KEYDOWN;
    // ALT combinations and F10 are system keys, and so is ALT itself.
    bool system = (e.keysym.mod & KMOD_ALT) != 0 || vk == KEY_F10 || vk == KEY_MENU;
    uint32_t message =
        system ? (down ? MSG_SYSKEYDOWN : MSG_SYSKEYUP) : (down ? MSG_KEYDOWN : MSG_KEYUP);
    push(message, vk, e.repeat ? KEY_REPEAT_BIT : 0);
}

void pushKeyChanges(const KeyChange* changes, int count) {
    for (int i = 0; i < count; ++i) {
        push(changes[i].down ? MSG_KEYDOWN : MSG_KEYUP, changes[i].code, 0);
    }
}

// A controller plugged in (or found at start) is opened so its events arrive; one unplugged lets
// go of whatever it held.
void controllerDevice(const SDL_ControllerDeviceEvent& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        SDL_GameControllerOpen(e.which);
        return;
    }
    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.which)) {
        SDL_GameControllerClose(pad);
    }
    KeyChange released[256];
    pushKeyChanges(released, state.controllerKeys.releaseAll(released, 256));
}

void translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: {
            KeyChange changes[ControllerKeys::MAX_CHANGES];
            pushKeyChanges(changes, state.controllerKeys.translate(e, changes));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            controllerDevice(e.cdevice);
            break;
        case SDL_QUIT:
            push(MSG_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            translateWindowEvent(e.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            translateKey(e.key);
            break;
        case SDL_MOUSEMOTION: {
            int x = e.motion.x, y = e.motion.y;
            toPixels(x, y);
            push(MSG_MOUSEMOVE, 0, packWords(x, y));
            break;
        }
        default:
            break;
    }
}

// Without a display (DISPLAY unset) SDL falls back to a video driver that draws nowhere, and the
// game would load, play its music and run with no window to be seen. Such drivers are refused
// unless a test asks for them with GLIMMERHAUS_ALLOW_HEADLESS_VIDEO=1.
bool headlessVideoRefused() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;  // no video at all: creating the window fails anyway
    const char* allow = SDL_getenv("GLIMMERHAUS_ALLOW_HEADLESS_VIDEO");
    if (allow != nullptr && SDL_strcmp(allow, "1") == 0) return false;
    return SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
}

// The display mode goes back to the desktop's when the game's X connection is lost or its window
// destroyed, the only ways out on which the normal shut-down cannot run.
void lastWords() {
    if (state.modeSwitched) x11::restoreDesktopMode(state.desktop);
}

// Mesa's software renderer fills the pixels on as many threads as the machine has cores. For a
// 640 x 480 window, handing the work out and waiting for it costs more processor time than the
// threads save: drawing on the game's own thread costs least. A window larger than that (the
// desktop-sized full screen, with the picture scaled up) takes one filling thread beside the
// game's, which keeps the play frame inside its 30 ms where the game's thread alone does not.
// Chosen once, before the window's rendering is set up, and only when the player has not chosen
// a count (a hardware driver reads none).
void chooseSoftwareRendererThreads(int width, int height) {
    if (SDL_getenv("LP_NUM_THREADS") != nullptr) return;
    const bool small = static_cast<long>(width) * height <= 640L * 480L;
    SDL_setenv("LP_NUM_THREADS", small ? "0" : "1", 0);
}

}  // namespace

bool registerWindowClass() {
    if (state.videoStarted) return true;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // Game controllers are a bonus: without the subsystem the keyboard still plays the game.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The screen saver and monitor power-off stay away while the game runs.
    SDL_DisableScreenSaver();
    x11::watchErrors(lastWords);
    catchEndingSignals();
    state.videoStarted = true;
    return true;
}

bool changeDisplayMode(int width, int height, int bits) {
    state.modeAccepted = false;
    const char* forced = SDL_getenv("GLIMMERHAUS_FULLSCREEN");
    if (forced && SDL_strcmp(forced, "refuse") == 0) return false;
    SDL_DisplayMode want{};
    want.format = bits >= 24 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
    want.w = width;
    want.h = height;
    SDL_DisplayMode found{};
    if (!SDL_GetClosestDisplayMode(0, &want, &found)) return false;
    // 32-bit colour means 24 colour bits plus padding, as display drivers report it.
    int foundBits = static_cast<int>(SDL_BITSPERPIXEL(found.format));
    if (found.w != width || found.h != height || foundBits < (bits >= 24 ? 24 : bits)) return false;
    state.mode = found;
    state.modeAccepted = true;
    SDL_DisplayMode current{};
    if (x11::watching() && SDL_GetCurrentDisplayMode(0, &current) == 0) {
        state.desktop =
            x11::desktopModeBefore({current.w, current.h, current.refresh_rate}, width, height);
    }
    return true;
}

// SDL puts back the mode the display had when SDL started, which is not the desktop's when
// another game had switched it; the noted desktop mode is put back after it.
void leaveSwitchedMode() {
    if (!state.modeSwitched) return;
    state.modeSwitched = false;
    if (x11::watching()) x11::restoreDesktopMode(state.desktop);
}

void restoreDisplayMode() {
    if (state.window) SDL_SetWindowFullscreen(state.window, 0);
    leaveSwitchedMode();
    state.modeAccepted = false;
}

void showCursor(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool createWindow(const char* title, int width, int height, WindowMode mode) {
    if (headlessVideoRefused()) return false;
    // The pixel format is fixed for the game: double-buffered RGBA with a 16-bit depth buffer, on
    // an OpenGL 1.1 compatibility context. X11 picks the window's visual from these at creation.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);

    // The real pixels of a scaled desktop, so text and edges stay sharp.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = 0, y = 0, w = width, h = height;
    switch (mode) {
        case WindowMode::Framed:
            flags |= SDL_WINDOW_RESIZABLE;
            break;
        case WindowMode::Desktop: {
            // Borderless and as big as the monitor from the start, so it covers it even where no
            // window manager acts on the full-screen request.
            flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_Rect bounds = monitorBounds();
            x = bounds.x;
            y = bounds.y;
            w = bounds.w;
            h = bounds.h;
            break;
        }
        case WindowMode::ModeSwitch:
            flags |= SDL_WINDOW_FULLSCREEN;
            break;
    }
    state.framedWidth = width;
    state.framedHeight = height;
    chooseSoftwareRendererThreads(w, h);
    state.window = SDL_CreateWindow(title, x, y, w, h, flags);
    if (!state.window) return false;
    if (mode == WindowMode::ModeSwitch && state.modeAccepted) {
        SDL_SetWindowDisplayMode(state.window, &state.mode);
        state.modeSwitched = true;
    }
    return true;
}

bool setWindowMode(WindowMode mode) {
    if (!state.window) return false;
    int result = 0;
    switch (mode) {
        case WindowMode::Framed:
            result = SDL_SetWindowFullscreen(state.window, 0);
            SDL_SetWindowBordered(state.window, SDL_TRUE);
            SDL_SetWindowResizable(state.window, SDL_TRUE);
            SDL_SetWindowSize(state.window, state.framedWidth, state.framedHeight);
            SDL_SetWindowPosition(state.window, 0, 0);
            leaveSwitchedMode();
            break;
        case WindowMode::Desktop: {
            // The framed window's size is kept for the way back.
            SDL_GetWindowSize(state.window, &state.framedWidth, &state.framedHeight);
            const SDL_Rect bounds = monitorBounds();
            SDL_SetWindowBordered(state.window, SDL_FALSE);
            SDL_SetWindowPosition(state.window, bounds.x, bounds.y);
            SDL_SetWindowSize(state.window, bounds.w, bounds.h);
            result = SDL_SetWindowFullscreen(state.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            leaveSwitchedMode();
            break;
        }
        case WindowMode::ModeSwitch:
            if (!state.modeAccepted) return false;
            SDL_GetWindowSize(state.window, &state.framedWidth, &state.framedHeight);
            SDL_SetWindowDisplayMode(state.window, &state.mode);
            result = SDL_SetWindowFullscreen(state.window, SDL_WINDOW_FULLSCREEN);
            state.modeSwitched = result == 0;
            break;
    }
    // The shell hears of the new size even where the system sends no size event of its own.
    pushDrawableSize();
    return result == 0;
}

void desktopSize(int& width, int& height) {
    SDL_DisplayMode desktop{};
    if (state.videoStarted && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 &&
        desktop.h > 0) {
        width = desktop.w;
        height = desktop.h;
        return;
    }
    width = 640;
    height = 480;
}

void drawableSize(int& width, int& height) {
    width = 0;
    height = 0;
    if (state.window) SDL_GL_GetDrawableSize(state.window, &width, &height);
}

bool getDeviceContext() {
    state.deviceContext = state.window != nullptr;
    return state.deviceContext;
}

bool choosePixelFormat(int colourBits, int depthBits) {
    // Only the game's own format is offered: 32-bit colour (or less) and a 16-bit depth buffer.
    state.pixelFormatChosen =
        state.deviceContext && colourBits > 0 && colourBits <= 32 && depthBits == 16;
    return state.pixelFormatChosen;
}

bool setPixelFormat() {
    return state.pixelFormatChosen;
}

bool createContext() {
    if (!state.window) return false;
    // The X server may refuse the context only once the request has reached it (an indirect
    // context it cannot make): that too is a context that could not be created.
    const int errors = x11::errorCount();
    state.context = SDL_GL_CreateContext(state.window);
    if (state.context && !x11::noErrorsSince(state.window, errors)) {
        SDL_GL_DeleteContext(state.context);
        state.context = nullptr;
    }
    return state.context != nullptr;
}

bool makeCurrent() {
    const int errors = x11::errorCount();
    return state.context && SDL_GL_MakeCurrent(state.window, state.context) == 0 &&
           x11::noErrorsSince(state.window, errors);
}

bool releaseCurrent() {
    return SDL_GL_MakeCurrent(state.window, nullptr) == 0;
}

bool deleteContext() {
    if (!state.context) return false;
    SDL_GL_DeleteContext(state.context);
    state.context = nullptr;
    return true;
}

bool releaseDeviceContext() {
    bool had = state.deviceContext;
    state.deviceContext = false;
    state.pixelFormatChosen = false;
    return had;
}

bool destroyWindow() {
    if (!state.window) return false;
    SDL_DestroyWindow(state.window);
    state.window = nullptr;
    return true;
}

void showWindow() {
    if (!state.window) return;
    x11::gameRunning();
    SDL_ShowWindow(state.window);
    SDL_RaiseWindow(state.window);
}

void setSwapWait(bool wait) {
    if (state.context) SDL_GL_SetSwapInterval(wait ? 1 : 0);
}

void swapBuffers() {
    if (state.window) SDL_GL_SwapWindow(state.window);
}

bool peekMessage(Message& out) {
    if (state.queue.empty() && state.videoStarted) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) translate(e);
    }
    if (takeEndingSignal() != 0) push(MSG_CLOSE, 0, 0);

    if (state.queue.empty()) return false;
    out = state.queue.front();
    state.queue.pop_front();
    return true;
}

void postQuit(int exitCode) {
    push(MSG_QUIT, static_cast<uint32_t>(exitCode), 0);
}

int32_t defaultWindowProc(const Message&) {
    return 0;
}

}  // namespace platform
