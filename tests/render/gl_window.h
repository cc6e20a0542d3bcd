// A real 640 x 480 OpenGL window for the drawing tests and benchmarks (Xvfb and Mesa in the test
// run), with the game's fixed rendering state and its data loaded from the build folder.
#pragma once

#include <GL/gl.h>
#include <SDL.h>
#include <unistd.h>

#include <cstdio>

#include "render/model.h"
#include "render/render_state.h"
#include "render/text.h"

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
        buildFont();
        if (loadModelSlots() != MODEL_LOADED) return false;
        buildModelSlots();
        return true;
    }
};
