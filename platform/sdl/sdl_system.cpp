// SDL2 back end of the small system services: message boxes, the tick count, the program folder.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/message_line.h"
#include "platform/platform.h"

namespace platform {
namespace {

// While this is null, tickCount() falls back to SDL's own millisecond count.
ClockSource clockSource = nullptr;

bool messagesToStderr() {
    const char* mode = SDL_getenv("GLIMMERHAUS_MESSAGES");
    return mode && std::strcmp(mode, "stderr") == 0;
}

Uint32 boxFlags(Icon icon) {
    switch (icon) {
        case Icon::Exclamation:
            return SDL_MESSAGEBOX_WARNING;
        case Icon::Stop:
            return SDL_MESSAGEBOX_ERROR;
        case Icon::Information:
            return SDL_MESSAGEBOX_INFORMATION;
    }
    // Reached only when the value matches none of the cases above.
    return SDL_MESSAGEBOX_INFORMATION;
}

}  // namespace

Answer messageBox(const char* title, const char* text, Icon icon, Buttons buttons) {
    if (messagesToStderr()) {
        printOneLine(title, text);
        // Nobody is asked in this mode, so a yes/no question counts as answered with Yes and the
        // caller carries on without waiting.
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    const SDL_MessageBoxButtonData yesNo[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    // The single button takes both Return and Escape, so either key closes the box.
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1,
         "OK"},
    };
    SDL_MessageBoxData box{};
    box.flags = boxFlags(icon);
    box.window = nullptr;  // no owner
    box.title = title;
    box.message = text;
    box.numbuttons = buttons == Buttons::YesNo ? 2 : 1;
    box.buttons = buttons == Buttons::YesNo ? yesNo : ok;
    // SDL leaves -1 here when the box is closed without a button. In a yes/no box that is not 1,
    // so it counts as No.
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        // No display to show it on: the player started us from a terminal, so tell it there.
        printOneLine(title, text);
        return Answer::NotShown;
    }
    if (buttons == Buttons::Ok) return Answer::Ok;
    return pressed == 1 ? Answer::Yes : Answer::No;
}

uint32_t tickCount() {
    // SDL's count is 32 bits of milliseconds and wraps to 0 after about 49 days, so compare times
    // by unsigned subtraction.
    return clockSource ? clockSource() : static_cast<uint32_t>(SDL_GetTicks());
}

void setClockSource(ClockSource source) {
    clockSource = source;
}

void sleepMs(uint32_t ms) {
    SDL_Delay(ms);
}

std::FILE* terminalStream(bool error) {
    return error ? stderr : stdout;
}

void napBriefly() {
    // 200 microseconds is below the whole milliseconds that sleepMs() can express; the scheduler
    // may still make the nap longer.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

std::filesystem::path programFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    // The path takes its own copy of the characters, so SDL's buffer can be freed before
    // returning.
    std::filesystem::path folder = base;
    SDL_free(base);
    return folder;
}

}  // namespace platform
