#include "platform/sdl/x11_errors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace platform::x11 {
namespace {

int errors = 0;
bool installed = false;
bool running = false;
void (*lastWordsHook)() = nullptr;

[[noreturn]] void endGame(const char* line, int exitCode) {
    static bool ending = false;
    if (ending) _exit(exitCode);  // the last words' own connection failed too
    ending = true;
    std::fputs(line, stderr);
    std::fflush(stderr);
    if (lastWordsHook != nullptr) lastWordsHook();
    _exit(exitCode);
}

int onError(Display*, XErrorEvent* event) {
    char line[128];
    if (running) {
        std::snprintf(line, sizeof line,
                      "glimmerhaus: the game's window has gone (X error %d); the game ends\n",
                      event->error_code);
        endGame(line, 0);
    }
    // The first error of start-up is told on the terminal; later ones usually follow from it.
    if (++errors == 1) {
        std::fprintf(stderr, "glimmerhaus: the X server refused request %d.%d (error %d)\n",
                     event->request_code, event->minor_code, event->error_code);
    }
    return 0;
}

// Xlib ends the process when this returns; it must not come back to the game, whose next call
// on the display would land here again.
int connectionLost(Display*) {
    endGame("glimmerhaus: the connection to the display was lost; the game ends\n", 1);
}

Display* displayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

}  // namespace

void watchErrors(void (*lastWords)()) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return;
    lastWordsHook = lastWords;
    installed = true;
    XSetErrorHandler(onError);
    XSetIOErrorHandler(connectionLost);
}

bool watching() {
    return installed;
}

void gameRunning() {
    running = true;
}

int errorCount() {
    return errors;
}

bool noErrorsSince(SDL_Window* window, int since) {
    if (Display* display = displayOf(window)) XSync(display, False);
    return errors == since;
}

}  // namespace platform::x11
