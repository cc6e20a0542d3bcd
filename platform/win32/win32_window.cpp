// Win32 back end of the window seam: the window class "OpenGL", the game window with its own
// device context (a popup over the monitor at the desktop's resolution, a popup in the switched
// display mode, or a framed window the player can resize), the WGL pixel format and rendering
// context, and the message queue. The process is per-monitor DPI aware, so the window's pixels
// are the screen's own on a scaled desktop. The system's window procedure lives here: it does what
// must be done before it returns (a close request leaves the window standing, the screen saver and
// monitor power-off requests are swallowed) and keeps a copy of each message for the shell's window
// procedure, which the frame loop hands it on the same turn. A game controller's buttons join the
// queue as key messages.
#include "platform/win32/win32_window.h"

#include <deque>

#include "platform/platform.h"
#include "platform/win32/controller.h"

namespace platform {
namespace {

constexpr const char* CLASS_NAME = "OpenGL";

struct Win32WindowState {
    HINSTANCE instance = nullptr;
    bool classRegistered = false;
    HWND window = nullptr;
    HDC deviceContext = nullptr;
    PIXELFORMATDESCRIPTOR pixelFormat{};
    int pixelFormatIndex = 0;
    HGLRC context = nullptr;
    std::deque<Message> copies;  // messages the window procedure saw, for the shell
    WindowMode mode = WindowMode::Framed;
    int framedWidth = 640, framedHeight = 480;  // the framed window's client size
    RECT framedPlace{};                         // where it stood when it was last framed
    bool framedPlaceKnown = false;
};

Win32WindowState state;

void keepCopy(UINT message, WPARAM wParam, LPARAM lParam) {
    state.copies.push_back(Message{static_cast<uint32_t>(message), static_cast<uint32_t>(wParam),
                                   static_cast<uint32_t>(lParam)});
}

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

struct Styles {
    DWORD style;
    DWORD exStyle;
};

Styles stylesFor(WindowMode mode) {
    if (mode == WindowMode::Framed)
        return {WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE};
    return {WS_POPUP, WS_EX_APPWINDOW};
}

// The monitor the window is on (the primary one before there is a window), in pixels.
RECT monitorRect() {
    HMONITOR monitor = state.window ? MonitorFromWindow(state.window, MONITOR_DEFAULTTONEAREST)
                                    : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoA(monitor, &info)) return info.rcMonitor;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// The outer rectangle of a window of that style whose client area is width x height, its
// top-left corner at the screen's.
RECT outerRect(WindowMode mode, int width, int height) {
    const Styles styles = stylesFor(mode);
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, styles.style, FALSE, styles.exStyle);
    return RECT{0, 0, frame.right - frame.left, frame.bottom - frame.top};
}

// Each window pixel one screen pixel on every monitor, whatever the desktop's scale: the newest
// call the system has, else the older system-wide one.
void becomeDpiAware() {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (!user32) return;
    using SetContext = BOOL(WINAPI*)(HANDLE);
    const auto setContext = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    if (setContext && setContext(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)))) return;
    using SetAware = BOOL(WINAPI*)();
    const auto setAware = reinterpret_cast<SetAware>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware")));
    if (setAware) setAware();
}

LRESULT CALLBACK systemWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCHAR:
            // Alt+Enter switches full screen; without this the system would beep at it.
            if (wParam == VK_RETURN) return 0;
            break;
        case WM_DPICHANGED:
            // Moved to a monitor of another scale: a framed window takes the size the system
            // suggests, a full-screen one the new monitor.
            if (state.mode == WindowMode::Framed) {
                const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
                SetWindowPos(window, nullptr, suggested->left, suggested->top,
                             suggested->right - suggested->left, suggested->bottom - suggested->top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
            } else if (state.mode == WindowMode::Desktop) {
                const RECT m = monitorRect();
                SetWindowPos(window, nullptr, m.left, m.top, m.right - m.left, m.bottom - m.top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return 0;
        case WM_ACTIVATE:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SIZE:
            keepCopy(message, wParam, lParam);
            return 0;
        case WM_CLOSE:
            // The shell turns its copy into the quit message; the window is destroyed at
            // shut-down, not here.
            keepCopy(message, wParam, lParam);
            return 0;
        case WM_SYSCOMMAND:
            keepCopy(message, wParam, lParam);
            // No screen saver and no monitor power-off while the game runs.
            if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
            break;
        case WM_MOUSEMOVE:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            keepCopy(message, wParam, lParam);
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool fullscreenRefused() {
    char value[16] = {};
    const DWORD length = GetEnvironmentVariableA("GLIMMERHAUS_FULLSCREEN", value, sizeof value);
    return length > 0 && length < sizeof value && lstrcmpA(value, "refuse") == 0;
}

}  // namespace

HWND gameWindowHandle() {
    return state.window;
}

bool registerWindowClass() {
    if (state.classRegistered) return true;
    becomeDpiAware();
    state.instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = systemWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = state.instance;
    windowClass.hIcon = LoadIcon(nullptr, IDI_WINLOGO);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = CLASS_NAME;
    state.classRegistered = RegisterClassA(&windowClass) != 0;
    return state.classRegistered;
}

bool changeDisplayMode(int width, int height, int bits) {
    if (fullscreenRefused()) return false;
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = static_cast<DWORD>(bits);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

void restoreDisplayMode() {
    ChangeDisplaySettingsA(nullptr, 0);
}

void showCursor(bool visible) {
    ShowCursor(visible ? TRUE : FALSE);
}

bool createWindow(const char* title, int width, int height, WindowMode mode) {
    const Styles styles = stylesFor(mode);
    const RECT place = mode == WindowMode::Desktop ? monitorRect() : outerRect(mode, width, height);
    state.framedWidth = width;
    state.framedHeight = height;
    state.framedPlaceKnown = false;
    state.mode = mode;
    state.window = CreateWindowExA(styles.exStyle, CLASS_NAME, title,
                                   styles.style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, place.left,
                                   place.top, place.right - place.left, place.bottom - place.top,
                                   nullptr, nullptr, state.instance, nullptr);
    return state.window != nullptr;
}

bool setWindowMode(WindowMode mode) {
    if (!state.window) return false;
    if (state.mode == WindowMode::Framed && mode != WindowMode::Framed) {
        state.framedPlaceKnown = GetWindowRect(state.window, &state.framedPlace) != FALSE;
    }
    RECT place{};
    switch (mode) {
        case WindowMode::Framed:
            place = state.framedPlaceKnown ? state.framedPlace
                                           : outerRect(mode, state.framedWidth, state.framedHeight);
            break;
        case WindowMode::Desktop:
            place = monitorRect();
            break;
        case WindowMode::ModeSwitch:
            // The display is in the game's mode already: the popup covers all of it.
            place = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            break;
    }
    const Styles styles = stylesFor(mode);
    state.mode = mode;
    SetWindowLongPtrA(
        state.window, GWL_STYLE,
        static_cast<LONG_PTR>(styles.style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE));
    SetWindowLongPtrA(state.window, GWL_EXSTYLE, static_cast<LONG_PTR>(styles.exStyle));
    // The size message this sends reaches the shell as any other.
    return SetWindowPos(state.window, HWND_TOP, place.left, place.top, place.right - place.left,
                        place.bottom - place.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW) != FALSE;
}

void desktopSize(int& width, int& height) {
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0) {
        width = 640;
        height = 480;
    }
}

void drawableSize(int& width, int& height) {
    RECT client{};
    if (state.window && GetClientRect(state.window, &client)) {
        width = client.right - client.left;
        height = client.bottom - client.top;
        return;
    }
    width = 0;
    height = 0;
}

bool getDeviceContext() {
    if (!state.window) return false;
    state.deviceContext = GetDC(state.window);
    return state.deviceContext != nullptr;
}

bool choosePixelFormat(int colourBits, int depthBits) {
    if (!state.deviceContext) return false;
    PIXELFORMATDESCRIPTOR& pfd = state.pixelFormat;
    pfd = PIXELFORMATDESCRIPTOR{};
    pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = static_cast<BYTE>(colourBits);
    pfd.cDepthBits = static_cast<BYTE>(depthBits);
    pfd.iLayerType = PFD_MAIN_PLANE;
    state.pixelFormatIndex = ChoosePixelFormat(state.deviceContext, &pfd);
    return state.pixelFormatIndex != 0;
}

bool setPixelFormat() {
    return state.pixelFormatIndex != 0 &&
           SetPixelFormat(state.deviceContext, state.pixelFormatIndex, &state.pixelFormat) != FALSE;
}

bool createContext() {
    if (!state.deviceContext) return false;
    state.context = wglCreateContext(state.deviceContext);
    return state.context != nullptr;
}

bool makeCurrent() {
    return state.context && wglMakeCurrent(state.deviceContext, state.context) != FALSE;
}

bool releaseCurrent() {
    return wglMakeCurrent(nullptr, nullptr) != FALSE;
}

bool deleteContext() {
    const bool deleted = state.context && wglDeleteContext(state.context) != FALSE;
    state.context = nullptr;
    return deleted;
}

bool releaseDeviceContext() {
    const bool released = state.deviceContext && ReleaseDC(state.window, state.deviceContext) == 1;
    state.deviceContext = nullptr;
    state.pixelFormatIndex = 0;
    return released;
}

bool destroyWindow() {
    const bool destroyed = state.window && DestroyWindow(state.window) != FALSE;
    state.window = nullptr;
    // What the window said on its way out is of no use to anyone now.
    state.copies.clear();
    return destroyed;
}

void showWindow() {
    if (!state.window) return;
    ShowWindow(state.window, SW_SHOW);
    SetForegroundWindow(state.window);
    SetFocus(state.window);
}

void setSwapWait(bool wait) {
    // The swap interval comes from the WGL_EXT_swap_control extension, when the driver has it.
    using SwapInterval = BOOL(WINAPI*)(int);
    if (!state.context) return;
    const auto setInterval = reinterpret_cast<SwapInterval>(
        reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
    if (setInterval) setInterval(wait ? 1 : 0);
}

void swapBuffers() {
    if (state.deviceContext) SwapBuffers(state.deviceContext);
}

bool peekMessage(Message& out) {
    if (state.copies.empty() && state.window) pollController(state.copies);
    if (state.copies.empty()) {
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
        if (message.message == WM_QUIT) {
            out = Message{MSG_QUIT, static_cast<uint32_t>(message.wParam), 0};
            return true;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
        if (state.copies.empty()) {
            // A message the game has no use for (paint, timer, ...): it was handled all the same,
            // so this turn draws no frame.
            out = Message{static_cast<uint32_t>(message.message), 0, 0};
            return true;
        }
    }
    out = state.copies.front();
    state.copies.pop_front();
    return true;
}

void postQuit(int exitCode) {
    PostQuitMessage(exitCode);
}

int32_t defaultWindowProc(const Message&) {
    // The system's default procedure already had the message inside systemWindowProc.
    return 0;
}

}  // namespace platform
