#include "shell/scene.h"

#include "game/level_load.h"
#include "game/screen_controller.h"
#include "platform/platform.h"
#include "render/model.h"
#include "render/opengl.h"
#include "render/render_state.h"
#include "render/text.h"
#include "render/textures.h"
#include "screens/screen_text.h"
#include "shell/game_app.h"
#include "shell/game_window.h"

int initScene(GameApp& app) {
    // The model-view matrix holds the identity here (resizeViewport left it so), which puts
    // light 1 20 units above the eye.
    applyFixedRenderState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Each step opens its files only once the one before has succeeded.
    if (!loadTextures()) return 0;
    if (!startLevel(app.world, 1)) return 0;
    if (loadModelSlots() != MODEL_LOADED) return 0;
    buildModelSlots();
    // The board objects' low-detail models, for a board zoomed out; any that are missing are
    // simply drawn in full.
    loadFarModelSlots();
    // The game opens on the main menu, with level 1 loaded and waiting behind its dialog.
    app.world.state.lives = START_LIVES;
    app.world.state.screen = SCREEN_MENU;
    fillDialogTexts();
    app.host.tickCount = platform::tickCount;
    return 1;
}

void finishDrawing() {
    glFinish();
}

int drawFrame(GameApp& app) {
    ++app.framesDrawn;
    beginPictureFrame(app.window);  // clears the colour and depth buffers
    glLoadIdentity();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    runScreenController(app.world, app.session, app.host);
    finishPictureFrame(app.window);
    return 1;
}
