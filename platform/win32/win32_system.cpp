// Win32 back end of the small system services: message boxes, the tick count, the program folder.
#include <cstdio>
#include <cstring>

#include "platform/message_line.h"
#include "platform/platform.h"
#include "platform/win32/win32_window.h"

namespace platform {
namespace {

ClockSource clockSource = nullptr;

bool messagesToStderr() {
    char mode[16] = {};
    const DWORD length = GetEnvironmentVariableA("GLIMMERHAUS_MESSAGES", mode, sizeof mode);
    return length > 0 && length < sizeof mode && std::strcmp(mode, "stderr") == 0;
}

UINT iconFlag(Icon icon) {
    switch (icon) {
        case Icon::Exclamation:
            return MB_ICONEXCLAMATION;
        case Icon::Stop:
            return MB_ICONSTOP;
        case Icon::Information:
            return MB_ICONINFORMATION;
    }
    return MB_ICONINFORMATION;
}

}  // namespace

Answer messageBox(const char* title, const char* text, Icon icon, Buttons buttons) {
    if (messagesToStderr()) {
        printOneLine(title, text);
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    const UINT kind = buttons == Buttons::YesNo ? MB_YESNO : MB_OK;
    const int pressed = MessageBoxA(nullptr, text, title, kind | iconFlag(icon));
    if (pressed == 0) {
        // No box could be shown: say it on the terminal, if there is one.
        printOneLine(title, text);
        return Answer::NotShown;
    }
    if (buttons == Buttons::Ok) return Answer::Ok;
    return pressed == IDYES ? Answer::Yes : Answer::No;
}

uint32_t tickCount() {
    return clockSource ? clockSource() : static_cast<uint32_t>(GetTickCount());
}

void setClockSource(ClockSource source) {
    clockSource = source;
}

void sleepMs(uint32_t ms) {
    Sleep(ms);
}

std::FILE* terminalStream(bool error) {
    std::FILE* stream = error ? stderr : stdout;
    // Handed a pipe, a file or a console by whoever started the game: the C library's stream
    // was connected to it at start-up.
    const HANDLE handle = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE &&
        GetFileType(handle) != FILE_TYPE_UNKNOWN) {
        return stream;
    }
    // Started from a command prompt: write to its console (already attached when the other
    // stream took it).
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) {
        return nullptr;
    }
    return std::freopen("CONOUT$", "w", stream);
}

void napBriefly() {
    Sleep(0);
}

std::filesystem::path programFolder() {
    // Paths may be longer than MAX_PATH; grow the buffer until the name fits.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        if (name.size() >= 32768) return {};
        name.resize(name.size() * 2);
    }
}

}  // namespace platform
