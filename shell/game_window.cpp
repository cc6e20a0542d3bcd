#include "shell/game_window.h"

#include "platform/platform.h"
#include "render/opengl.h"

uint8_t fullscreen = 1;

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
int failWith(const char* text) {
    closeGameWindow();
    showError(text);
    return 0;
}

}  // namespace

int openGameWindow(const char* title, int width, int height, int bits, uint8_t fullscreenRequest) {
    fullscreen = fullscreenRequest;
    if (!platform::registerWindowClass()) {
        showError("Failed To Register The Window Class.");
        return 0;
    }
    if (fullscreen && !platform::changeDisplayMode(width, height, bits)) {
        platform::Answer answer =
            platform::messageBox("Quorr GL",
                                 "The Requested Fullscreen Mode Is Not Supported By\nYour Video "
                                 "Card. Use Windowed Mode Instead?",
                                 platform::Icon::Exclamation, platform::Buttons::YesNo);
        if (answer != platform::Answer::Yes) {
            showError("Program Will Now Close.", platform::Icon::Stop);
            return 0;
        }
        fullscreen = 0;
    }
    if (fullscreen) platform::showCursor(false);

    if (!platform::createWindow(title, width, height, fullscreen != 0))
        return failWith("Window Creation Error.");
    haveWindow = true;
    if (!platform::getDeviceContext()) return failWith("Can't Create A GL Device Context.");
    haveDeviceContext = true;
    if (!platform::choosePixelFormat(bits, 16))
        return failWith("Can't Find A Suitable PixelFormat.");
    if (!platform::setPixelFormat()) return failWith("Can't Set The PixelFormat.");
    if (!platform::createContext()) return failWith("Can't Create A GL Rendering Context.");
    haveContext = true;
    if (!platform::makeCurrent()) return failWith("Can't Activate The GL Rendering Context.");

    platform::showWindow();
    resizeViewport(width, height);
    return 1;
}

void closeGameWindow() {
    if (fullscreen) {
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

void resizeViewport(int width, int height) {
    if (height == 0) height = 1;  // no division by zero in the aspect
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    viewWidth = width;
    viewHeight = height;
    applyPerspective();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
