/*
 * Builds the window in a fixed order (class, display mode, system window, device context, pixel
 * format, rendering context) and records what was made in WindowParts, so one closing path serves
 * a failed start, a normal end and the destructor. The functions share the caller's WindowState
 * and keep no state of their own. A new drawable size or render size goes through resizeViewport,
 * which fits the picture and fills the ViewSize before the perspective is set from it. Each frame
 * is drawn between beginPictureFrame and finishPictureFrame, which choose direct or scaled drawing
 * by the flag the layout left.
 */
#include "shell/game_window.h"

#include "platform/platform.h"
#include "render/opengl.h"
#include "screens/camera.h"

namespace {

// A desktop this wide gets a window twice the picture's size, so it is not a stamp on it.
constexpr int WIDE_DESKTOP = 2560;

void showError(const char* text, platform::Icon icon = platform::Icon::Exclamation) {
    platform::messageBox("ERROR", text, icon, platform::Buttons::Ok);
}

// Gives its caller no result: a part that would not go is reported, and closing carries on with
// the next.
void showShutdownError(const char* text) {
    platform::messageBox("SHUTDOWN ERROR", text, platform::Icon::Information,
                         platform::Buttons::Ok);
}

// Undo what was built, then tell the player: a full-screen mode is already restored when the
// message appears.
int failWith(WindowState& window, const char* text) {
    // Works at any stage of the opening: the release of a part not made yet does nothing, and the
    // display mode is restored only if it was switched.
    closeGameWindow(window);
    showError(text);
    return 0;
}

// The picture's place for the window.drawable as it is now, and the size the scene is drawn with:
// 640 x 480 scaled up where pixels are dear and the picture is bigger than that, else the real
// size.
void layOutPicture(WindowState& window, ViewSize& view) {
    window.drawable.area = fitPicture(window.drawable.width, window.drawable.height);
    // softwareRenderer is false until setRenderSize has asked for the renderer, so an Auto window
    // is first laid out at its own size.
    const bool small = window.renderSize == RenderSize::Small ||
                       (window.renderSize == RenderSize::Auto && window.softwareRenderer);
    // Scaling only goes upward: a 1440 x 1080 picture is scaled, but one at most 640 wide is drawn
    // at its own size even when small was asked for.
    window.drawable.scaled = small && window.drawable.area.width > 640;
    if (window.drawable.scaled) {
        view.width = 640;
        view.height = 480;
        // No offset here: the picture's place in the drawable counts only when finishPictureFrame
        // puts the scaled picture there.
        glViewport(0, 0, 640, 480);
    } else {
        view.width = window.drawable.area.width;
        view.height = window.drawable.area.height;
        glViewport(window.drawable.area.x, window.drawable.area.y, window.drawable.area.width,
                   window.drawable.area.height);
    }
}

// Goes by the plan, not by modeSwitched, so the display mode has to be changed before the window
// is given this mode.
platform::WindowMode fullScreenMode(const WindowState& window) {
    return window.plan.modeSwitch ? platform::WindowMode::ModeSwitch
                                  : platform::WindowMode::Desktop;
}

}  // namespace

WindowState::~WindowState() {
    // A window still open when its state goes (a test that left it open) is closed all the same.
    if (systemWindow.made() || deviceContext.made() || context.made() || plan.modeSwitched) {
        // After a normal close the parts are empty and modeSwitched is false, so nothing is closed
        // twice.
        closeGameWindow(*this);
    }
}

int openGameWindow(WindowState& window, ViewSize& view, const char* title, int width, int height,
                   int bits, uint8_t fullscreenRequest, bool modeSwitch) {
    window.fullscreen = fullscreenRequest;
    // Kept for the whole run: toggleFullscreen needs the same size and bits to switch the display
    // later.
    window.plan = FullScreenPlan{modeSwitch, false, width, height, bits};
    if (!platform::registerWindowClass()) {
        showError("Failed To Register The Window Class.");
        return 0;
    }
    if (window.fullscreen && modeSwitch) {
        if (platform::changeDisplayMode(width, height, bits)) {
            window.plan.modeSwitched = true;
        } else {
            platform::Answer answer =
                platform::messageBox("Quorr GL",
                                     "The Requested Fullscreen Mode Is Not Supported By\nYour "
                                     "Video Card. Use Windowed Mode Instead?",
                                     platform::Icon::Exclamation, platform::Buttons::YesNo);
            // A question nobody could see is taken as the window, so the game still runs.
            if (answer != platform::Answer::Yes && answer != platform::Answer::NotShown) {
                showError("Program Will Now Close.", platform::Icon::Stop);
                // Nothing is made yet and the cursor is still shown, so there is nothing to close.
                return 0;
            }
            // Only this start falls back: plan.modeSwitch stays set, so toggleFullscreen tries the
            // display mode again.
            window.fullscreen = 0;
        }
    }
    if (window.fullscreen) platform::showCursor(false);

    int framedWidth = width, framedHeight = height;
    int desktopWidth = 0, desktopHeight = 0;
    platform::desktopSize(desktopWidth, desktopHeight);
    // A 640 x 480 picture gets a 1280 x 960 window on a desktop 2560 wide, but a 640 x 480 one at
    // 2559.
    if (desktopWidth >= WIDE_DESKTOP) {
        framedWidth *= 2;
        framedHeight *= 2;
    }
    const platform::WindowMode mode =
        !window.fullscreen ? platform::WindowMode::Framed : fullScreenMode(window);
    // A switched display is width x height itself, so the doubled size must not be used for it.
    const bool switched = mode == platform::WindowMode::ModeSwitch;
    if (!platform::createWindow(title, switched ? width : framedWidth,
                                switched ? height : framedHeight, mode))
        return failWith(window, "Window Creation Error.");
    // Recorded as soon as it exists, so a failure in a later step takes it down through failWith.
    window.systemWindow = WindowPart([] {
        if (!platform::destroyWindow()) showShutdownError("Could Not Release hWnd.");
    });
    if (!platform::getDeviceContext()) return failWith(window, "Can't Create A GL Device Context.");
    window.deviceContext = WindowPart([] {
        if (!platform::releaseDeviceContext()) showShutdownError("Release Device Context Failed.");
    });
    if (!platform::choosePixelFormat(bits, 16))
        return failWith(window, "Can't Find A Suitable PixelFormat.");
    if (!platform::setPixelFormat()) return failWith(window, "Can't Set The PixelFormat.");
    if (!platform::createContext()) return failWith(window, "Can't Create A GL Rendering Context.");
    // The scaler goes first, while the context that owns its textures still exists. The captured
    // reference holds because WindowState can be neither copied nor moved, and the scaler is
    // declared before this part and so outlives it.
    window.context = WindowPart([&scaler = window.scaler] {
        scaler.release();
        if (!platform::releaseCurrent()) showShutdownError("Release Of DC And RC Failed.");
        if (!platform::deleteContext()) showShutdownError("Release Rendering Context Failed.");
    });
    if (!platform::makeCurrent())
        return failWith(window, "Can't Activate The GL Rendering Context.");

    platform::showWindow();
    int drawableWidth = 0, drawableHeight = 0;
    platform::drawableSize(drawableWidth, drawableHeight);
    // A side the platform gives no size for falls back to what the window was created with.
    if (drawableWidth <= 0) drawableWidth = switched ? width : framedWidth;
    if (drawableHeight <= 0) drawableHeight = switched ? height : framedHeight;
    // Makes OpenGL calls, so it has to wait until the context is current.
    resizeViewport(window, view, drawableWidth, drawableHeight);
    return 1;
}

void closeGameWindow(WindowState& window) {
    // Clearing the flag keeps a second call from restoring the mode again.
    if (window.plan.modeSwitched) {
        platform::restoreDisplayMode();
        window.plan.modeSwitched = false;
    }
    if (window.fullscreen) platform::showCursor(true);
    // The parts go the last made first.
    window.context.release();
    // The rendering context was made from the device context, and that from the window, so each
    // goes before what it rests on.
    window.deviceContext.release();
    window.systemWindow.release();
}

int toggleFullscreen(WindowState& window) {
    if (!window.systemWindow.made()) return 0;
    if (window.fullscreen) {
        if (window.plan.modeSwitched) {
            platform::restoreDisplayMode();
            window.plan.modeSwitched = false;
        }
        if (!platform::setWindowMode(platform::WindowMode::Framed)) return 0;
        window.fullscreen = 0;
        platform::showCursor(true);
        return 1;
    }
    if (window.plan.modeSwitch) {
        // Refused now: the game stays in its window, without a question in the middle of play.
        if (!platform::changeDisplayMode(window.plan.width, window.plan.height, window.plan.bits))
            return 0;
        window.plan.modeSwitched = true;
    }
    // The display is switched before the window is fitted to it; if the window refuses, the mode
    // is put back and fullscreen stays 0.
    if (!platform::setWindowMode(fullScreenMode(window))) {
        if (window.plan.modeSwitched) platform::restoreDisplayMode();
        window.plan.modeSwitched = false;
        return 0;
    }
    window.fullscreen = 1;
    platform::showCursor(false);
    return 1;
}

void resizeViewport(WindowState& window, ViewSize& view, int width, int height) {
    if (height == 0) height = 1;  // no division by zero in the aspect
    window.drawable.width = width;
    window.drawable.height = height;
    // Has to come before applyPerspective, which is given the view size set here.
    layOutPicture(window, view);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    applyPerspective(view);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setRenderSize(WindowState& window, ViewSize& view, RenderSize size) {
    window.renderSize = size;
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Copied, so describePicture can name the renderer later without asking OpenGL; empty when
    // there was no answer.
    window.rendererName = name != nullptr ? name : "";
    window.softwareRenderer = isSoftwareRenderer(name);
    // The drawable is unchanged, but the layout depends on renderSize and softwareRenderer, so it
    // is done again once both are set.
    resizeViewport(window, view, window.drawable.width, window.drawable.height);
}

std::string describePicture(const WindowState& window) {
    const std::string area = std::to_string(window.drawable.area.width) + " x " +
                             std::to_string(window.drawable.area.height);
    return "picture: " + area + " in a " + std::to_string(window.drawable.width) + " x " +
           std::to_string(window.drawable.height) + " window, drawn " +
           (window.drawable.scaled ? "at 640 x 480 and scaled up" : "at its own size") + " (" +
           window.rendererName + ")";
}

void beginPictureFrame(WindowState& window) {
    if (window.drawable.scaled) {
        window.scaler.beginFrame();
        return;
    }
    glViewport(window.drawable.area.x, window.drawable.area.y, window.drawable.area.width,
               window.drawable.area.height);
    // glClear is not limited by the viewport, so the whole drawable is wiped and no old pixels
    // stay beside the picture.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // the bars with the picture
}

// A picture drawn at its own size is already in place, so only the scaled one needs work here.
void finishPictureFrame(WindowState& window) {
    if (window.drawable.scaled)
        window.scaler.present(window.drawable.width, window.drawable.height, window.drawable.area);
}
