// The game's one way in to OpenGL 1.1 and GLU. On Windows the GL headers need the calling
// convention and import macros of <windows.h> first; it is included here lean, without the
// min/max macros, so the drawing code reads the same on every system.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include <GL/gl.h>
#include <GL/glu.h>
