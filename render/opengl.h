// The game's one way in to OpenGL 1.1 and GLU. On Windows the GL headers need the calling
// convention and import macros of <windows.h> first, which the Win32 back end's header brings
// the way the whole game includes it.
#pragma once

#ifdef _WIN32
#include "platform/win32/lean_windows.h"
#endif

#include <GL/gl.h>
#include <GL/glu.h>
