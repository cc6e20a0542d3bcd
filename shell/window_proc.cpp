#include "shell/window_proc.h"

#include "shell/game_app.h"
#include "shell/game_window.h"

namespace {

uint32_t lowWord(uint32_t v) {
    return v & 0xFFFFu;
}
uint32_t highWord(uint32_t v) {
    return (v >> 16) & 0xFFFFu;
}

// Dragging with a modifier held turns and zooms the in-game camera by 0.2 per unit of the 640 x
// 480 picture, so a drag across the picture turns it as far at any window size. A stored
// position of 0 on an axis means no drag on that axis (the first move after start turns nothing).
void dragCamera(WindowState& window, PlaySession& session, int x, int y) {
    toPictureUnits(window.drawable.area, window.drawable.height, x, y);
    const KeyState& keys = session.keys;
    float dx = static_cast<float>(window.mouseX - x);
    float dy = static_cast<float>(window.mouseY - y);
    if (keys.keys[platform::KEY_SHIFT]) {
        if (window.mouseX != 0) session.cameraYaw += 0.2f * dx;
        if (window.mouseY != 0) session.cameraPitch += 0.2f * dy;
    }
    if (keys.keys[platform::KEY_CONTROL]) {
        if (window.mouseX != 0) session.cameraRoll += 0.2f * dx;
    }
    if (keys.keys[platform::KEY_OEM_5]) {
        if (window.mouseY != 0) session.cameraZoom += 0.2f * dy;
    }
    window.mouseX = x;
    window.mouseY = y;
}

}  // namespace

int32_t windowProc(GameApp& app, const platform::Message& m) {
    using namespace platform;
    switch (m.message) {
        case MSG_ACTIVATE:
            app.window.active = highWord(m.wParam) == 0 ? 1 : 0;
            return 0;
        case MSG_SYSCOMMAND:
            // Swallowing these keeps the screen saver and monitor power-off from starting.
            if (m.wParam == SYSCMD_SCREENSAVE || m.wParam == SYSCMD_MONITORPOWER) return 0;
            break;
        case MSG_CLOSE:
            postQuit(0);
            return 0;
        case MSG_SYSKEYDOWN:
            // Alt+Enter: full screen to window and back, in every screen.
            if (m.wParam == KEY_RETURN && (m.lParam & KEY_REPEAT_BIT) == 0) {
                toggleFullscreen(app.window);
                return 0;
            }
            break;
        case MSG_KEYDOWN:
            if (m.wParam == KEY_F11 && (m.lParam & KEY_REPEAT_BIT) == 0)
                toggleFullscreen(app.window);
            [[fallthrough]];
        case MSG_KEYUP:
            // Only the 256 key codes have flags; anything larger is dropped, not wrapped.
            if (m.wParam < 256) app.session.keys.keys[m.wParam] = m.message == MSG_KEYDOWN ? 1 : 0;
            return 0;
        case MSG_SIZE:
            resizeViewport(app.window, app.view, static_cast<int>(lowWord(m.lParam)),
                           static_cast<int>(highWord(m.lParam)));
            return 0;
        case MSG_MOUSEMOVE:
            dragCamera(app.window, app.session, static_cast<int>(lowWord(m.lParam)),
                       static_cast<int>(highWord(m.lParam)));
            break;
        default:
            break;
    }
    return defaultWindowProc(m);
}
