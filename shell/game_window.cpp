#include "shell/game_window.h"

#include "platform/platform.h"
#include "render/opengl.h"
#include "shell/game_app.h"

namespace {

// Which of the window's parts exist, so closing releases exactly what was made.
bool haveWindow = false;
bool haveDeviceContext = false;
bool haveContext = false;

void showError(const char* text, platform::Icon icon = platform::Icon::Exclamation) {
    platform::messageBox("ERROR", text, icon, platform::Buttons::Ok);
}

void showShutdownError(const char* text) {
    platform::messageBox("SHUTDOWN ERROR", text, platform::Icon::Information,
                         platform::Buttons::Ok);
}

// Undo what was built, then tell the player: a full-screen mode is already restored when the
// message appears.
int failWith(const WindowState& window, const char* text) {
    closeGameWindow(window);
    showError(text);
    return 0;
}

}  // namespace

int openGameWindow(WindowState& window, ViewSize& view, const char* title, int width, int height,
                   int bits, uint8_t fullscreenRequest) {
    window.fullscreen = fullscreenRequest;
    if (!platform::registerWindowClass()) {
        showError("Failed To Register The Window Class.");
        return 0;
    }
    if (window.fullscreen && !platform::changeDisplayMode(width, height, bits)) {
        platform::Answer answer =
            platform::messageBox("Quorr GL",
                                 "The Requested Fullscreen Mode Is Not Supported By\nYour Video "
                                 "Card. Use Windowed Mode Instead?",
                                 platform::Icon::Exclamation, platform::Buttons::YesNo);
        if (answer != platform::Answer::Yes) {
            showError("Program Will Now Close.", platform::Icon::Stop);
            return 0;
        }
        window.fullscreen = 0;
    }
    if (window.fullscreen) platform::showCursor(false);

    if (!platform::createWindow(title, width, height, window.fullscreen != 0))
        return failWith(window, "Window Creation Error.");
    haveWindow = true;
    if (!platform::getDeviceContext()) return failWith(window, "Can't Create A GL Device Context.");
    haveDeviceContext = true;
    if (!platform::choosePixelFormat(bits, 16))
        return failWith(window, "Can't Find A Suitable PixelFormat.");
    if (!platform::setPixelFormat()) return failWith(window, "Can't Set The PixelFormat.");
    if (!platform::createContext()) return failWith(window, "Can't Create A GL Rendering Context.");
    haveContext = true;
    if (!platform::makeCurrent())
        return failWith(window, "Can't Activate The GL Rendering Context.");

    platform::showWindow();
    resizeViewport(view, width, height);
    return 1;
}

void closeGameWindow(const WindowState& window) {
    if (window.fullscreen) {
        platform::restoreDisplayMode();
        platform::showCursor(true);
    }
    if (haveContext) {
        if (!platform::releaseCurrent()) showShutdownError("Release Of DC And RC Failed.");
        if (!platform::deleteContext()) showShutdownError("Release Rendering Context Failed.");
        haveContext = false;
    }
    if (haveDeviceContext) {
        if (!platform::releaseDeviceContext()) showShutdownError("Release Device Context Failed.");
        haveDeviceContext = false;
    }
    if (haveWindow) {
        if (!platform::destroyWindow()) showShutdownError("Could Not Release hWnd.");
        haveWindow = false;
    }
}

void resizeViewport(ViewSize& view, int width, int height) {
    if (height == 0) height = 1;  // no division by zero in the aspect
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    view.width = width;
    view.height = height;
    applyPerspective(view);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
