// What the Win32 back end's parts share among themselves: the lean <windows.h> and the game
// window's handle, which the sound device needs for its cooperative level.
#pragma once

#include "platform/win32/lean_windows.h"

namespace platform {

// The game window, or nullptr while there is none.
HWND gameWindowHandle();

}  // namespace platform
