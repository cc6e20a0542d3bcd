// Opens a window of its own, loads the two pictures from the folder named on the command line
// and exits with loadTextures' result (1 or 0; 2 without a window). The drawing tests run it with
// Mesa told to act as a stricter driver, which a process can only be told before its first
// rendering context.
#include <unistd.h>

#include <cstdio>

#include "gl_window.h"
#include "render/textures.h"

int main(int argc, char** argv) {
    if (argc != 2 || chdir(argv[1]) != 0) return 3;
    GlWindow window;
    if (!window.open()) return 2;
    const int result = loadTextures();
    // A refusal must leave nothing half made: no texture names taken, no error left behind.
    const bool clean = result == 1 || (fontTexture == 0 && backgroundTexture == 0 &&
                                       glIsTexture(1) == GL_FALSE && glIsTexture(2) == GL_FALSE);
    std::printf("loadTextures %d, font texture %u, backdrop texture %u\n", result, fontTexture,
                backgroundTexture);
    window.close();
    return clean ? result : 4;
}
