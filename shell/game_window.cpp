#include "shell/game_window.h"

#include "platform/platform.h"
#include "render/opengl.h"
#include "shell/game_app.h"

namespace {

// Which of the window's parts exist, so closing releases exactly what was made.
bool haveWindow = false;
bool haveDeviceContext = false;
bool haveContext = false;

// What full screen is for this run, and whether the display mode is switched now.
struct FullScreenPlan {
    bool modeSwitch = false;
    bool modeSwitched = false;
    int width = 640, height = 480, bits = 32;
};
FullScreenPlan plan;

WindowView drawable;
RenderSize renderSize = RenderSize::Auto;
bool softwareRenderer = false;
std::string rendererName;
PictureScaler scaler;

// A desktop this wide gets a window twice the picture's size, so it is not a stamp on it.
constexpr int WIDE_DESKTOP = 2560;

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

// The picture's place for the drawable as it is now, and the size the scene is drawn with: 640 x
// 480 scaled up where pixels are dear and the picture is bigger than that, else the real size.
void layOutPicture(ViewSize& view) {
    drawable.area = fitPicture(drawable.width, drawable.height);
    const bool small =
        renderSize == RenderSize::Small || (renderSize == RenderSize::Auto && softwareRenderer);
    drawable.scaled = small && drawable.area.width > 640;
    if (drawable.scaled) {
        view.width = 640;
        view.height = 480;
        glViewport(0, 0, 640, 480);
    } else {
        view.width = drawable.area.width;
        view.height = drawable.area.height;
        glViewport(drawable.area.x, drawable.area.y, drawable.area.width, drawable.area.height);
    }
}

platform::WindowMode fullScreenMode() {
    return plan.modeSwitch ? platform::WindowMode::ModeSwitch : platform::WindowMode::Desktop;
}

}  // namespace

int openGameWindow(WindowState& window, ViewSize& view, const char* title, int width, int height,
                   int bits, uint8_t fullscreenRequest, bool modeSwitch) {
    window.fullscreen = fullscreenRequest;
    plan = FullScreenPlan{modeSwitch, false, width, height, bits};
    if (!platform::registerWindowClass()) {
        showError("Failed To Register The Window Class.");
        return 0;
    }
    if (window.fullscreen && modeSwitch) {
        if (platform::changeDisplayMode(width, height, bits)) {
            plan.modeSwitched = true;
        } else {
            platform::Answer answer =
                platform::messageBox("Quorr GL",
                                     "The Requested Fullscreen Mode Is Not Supported By\nYour "
                                     "Video Card. Use Windowed Mode Instead?",
                                     platform::Icon::Exclamation, platform::Buttons::YesNo);
            // A question nobody could see is taken as the window, so the game still runs.
            if (answer != platform::Answer::Yes && answer != platform::Answer::NotShown) {
                showError("Program Will Now Close.", platform::Icon::Stop);
                return 0;
            }
            window.fullscreen = 0;
        }
    }
    if (window.fullscreen) platform::showCursor(false);

    int framedWidth = width, framedHeight = height;
    int desktopWidth = 0, desktopHeight = 0;
    platform::desktopSize(desktopWidth, desktopHeight);
    if (desktopWidth >= WIDE_DESKTOP) {
        framedWidth *= 2;
        framedHeight *= 2;
    }
    const platform::WindowMode mode =
        !window.fullscreen ? platform::WindowMode::Framed : fullScreenMode();
    const bool switched = mode == platform::WindowMode::ModeSwitch;
    if (!platform::createWindow(title, switched ? width : framedWidth,
                                switched ? height : framedHeight, mode))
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
    int drawableWidth = 0, drawableHeight = 0;
    platform::drawableSize(drawableWidth, drawableHeight);
    if (drawableWidth <= 0) drawableWidth = switched ? width : framedWidth;
    if (drawableHeight <= 0) drawableHeight = switched ? height : framedHeight;
    resizeViewport(view, drawableWidth, drawableHeight);
    return 1;
}

void closeGameWindow(const WindowState& window) {
    if (plan.modeSwitched) {
        platform::restoreDisplayMode();
        plan.modeSwitched = false;
    }
    if (window.fullscreen) platform::showCursor(true);
    if (haveContext) {
        scaler.release();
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

int toggleFullscreen(WindowState& window) {
    if (!haveWindow) return 0;
    if (window.fullscreen) {
        if (plan.modeSwitched) {
            platform::restoreDisplayMode();
            plan.modeSwitched = false;
        }
        if (!platform::setWindowMode(platform::WindowMode::Framed)) return 0;
        window.fullscreen = 0;
        platform::showCursor(true);
        return 1;
    }
    if (plan.modeSwitch) {
        // Refused now: the game stays in its window, without a question in the middle of play.
        if (!platform::changeDisplayMode(plan.width, plan.height, plan.bits)) return 0;
        plan.modeSwitched = true;
    }
    if (!platform::setWindowMode(fullScreenMode())) {
        if (plan.modeSwitched) platform::restoreDisplayMode();
        plan.modeSwitched = false;
        return 0;
    }
    window.fullscreen = 1;
    platform::showCursor(false);
    return 1;
}

void resizeViewport(ViewSize& view, int width, int height) {
    if (height == 0) height = 1;  // no division by zero in the aspect
    drawable.width = width;
    drawable.height = height;
    layOutPicture(view);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    applyPerspective(view);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setRenderSize(ViewSize& view, RenderSize size) {
    renderSize = size;
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererName = name != nullptr ? name : "";
    softwareRenderer = isSoftwareRenderer(name);
    resizeViewport(view, drawable.width, drawable.height);
}

const WindowView& windowView() {
    return drawable;
}

std::string describePicture() {
    const std::string area =
        std::to_string(drawable.area.width) + " x " + std::to_string(drawable.area.height);
    return "picture: " + area + " in a " + std::to_string(drawable.width) + " x " +
           std::to_string(drawable.height) + " window, drawn " +
           (drawable.scaled ? "at 640 x 480 and scaled up" : "at its own size") + " (" +
           rendererName + ")";
}

void beginPictureFrame() {
    if (drawable.scaled) {
        scaler.beginFrame();
        return;
    }
    glViewport(drawable.area.x, drawable.area.y, drawable.area.width, drawable.area.height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // the bars with the picture
}

void finishPictureFrame() {
    if (drawable.scaled) scaler.present(drawable.width, drawable.height, drawable.area);
}

void resetGameWindow() {
    plan = FullScreenPlan{};
    drawable = WindowView{};
    renderSize = RenderSize::Auto;
    softwareRenderer = false;
    rendererName.clear();
}
