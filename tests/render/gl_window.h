// A real 640 x 480 OpenGL window for the drawing tests and benchmarks (Xvfb and Mesa in the test
// run), with the game's fixed rendering state and its data loaded from the build folder.
#pragma once

#include <GL/gl.h>
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "render/model.h"
#include "render/render_state.h"
#include "render/text.h"
#include "render/textures.h"

struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    bool open() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        window = SDL_CreateWindow("render tests", 0, 0, 640, 480, SDL_WINDOW_OPENGL);
        if (window == nullptr) return false;
        context = SDL_GL_CreateContext(window);
        if (context == nullptr) return false;
        SDL_GL_MakeCurrent(window, context);
        glViewport(0, 0, 640, 480);
        fixedState();
        return true;
    }

    void close() {
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
        context = nullptr;
        window = nullptr;
    }

    // Lets go of the game's data (its models) and then of the window.
    void closeWithGameData() {
        resetModelSlots();
        close();
    }

    // The state the game's start-up sets.
    static void fixedState() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        applyFixedRenderState();
    }

    // The game's pictures, font and models, read from the build folder's data/.
    static bool loadGameData() {
        if (chdir(GLIMMER_BUILD_DIR) != 0) return false;
        if (loadTextures() != 1) return false;
        if (loadModelSlots() != MODEL_LOADED) return false;
        buildModelSlots();
        loadFarModelSlots();
        return true;
    }
};

struct Rgb {
    int r, g, b;
};

// One pixel of the back buffer, counted from the lower left.
inline Rgb pixel(int x, int y) {
    uint8_t p[3];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// An RGB texture sampled without filtering, so every texel shows as it is.
inline GLuint nearestTexture(int width, int height, const std::vector<uint8_t>& rgb) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return texture;
}

// A font sheet whose 8 x 8 cells are filled solid, each glyph g with its own grey glyphGrey(g):
// printed text then shows which glyph landed where and exactly how far it reaches.
inline int glyphGrey(int g) {
    return g == 0 ? 0 : 10 + 3 * g;
}
inline GLuint solidFont() {
    static GLuint texture = 0;
    if (texture != 0) return texture;
    std::vector<uint8_t> pixels(256 * 256 * 3, 0);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int g = (x / 32) + 8 * ((255 - y) / 32);  // row 0 of the sheet is at the top
            const uint8_t v = static_cast<uint8_t>(glyphGrey(g));
            for (int k = 0; k < 3; ++k) pixels[(y * 256 + x) * 3 + k] = v;
        }
    }
    texture = nearestTexture(256, 256, pixels);
    return texture;
}

// A 4 x 4 texture of one grey (0: black, which adds nothing to text or backdrop).
inline GLuint plainTexture(uint8_t value) {
    return nearestTexture(4, 4, std::vector<uint8_t>(4 * 4 * 3, value));
}
