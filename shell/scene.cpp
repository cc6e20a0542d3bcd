#include "shell/scene.h"

#include <GL/gl.h>

#include "render/render_state.h"
#include "render/text.h"
#include "shell/game_window.h"

int initScene() {
    // The model-view matrix holds the identity here (resizeViewport left it so), which puts
    // light 1 20 units above the eye.
    applyFixedRenderState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The game's data (textures, font, level 1, the models, the dialog texts) joins here once
    // the renderer and the world are in; until then the window shows cleared frames.
    return 1;
}

unsigned framesDrawn = 0;

int drawFrame() {
    ++framesDrawn;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Until the screens are in, a frame is just the cleared screen.
    return 1;
}
