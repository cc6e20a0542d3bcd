// What the Win32 back end's parts share among themselves: the lean <windows.h> and the game
// window's handle, which the sound device needs for its cooperative level.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace platform {

// The game window, or nullptr while there is none.
HWND gameWindowHandle();

}  // namespace platform
