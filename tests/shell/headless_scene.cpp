// What start-up needs in the shell's tests, which run on the null back end without a display:
// a rendering context that draws nowhere (Mesa's surfaceless EGL platform), so the textures, the
// font and the models are really made from the game's own files.
#include "tests/shell/headless_scene.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

bool makeHeadlessContext() {
    static bool made = false;
    if (made) return true;
    auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (platformDisplay == nullptr) return false;
    EGLDisplay display =
        platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return false;
    if (!eglBindAPI(EGL_OPENGL_API)) return false;
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) return false;
    made = eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
    return made;
}
