#include "shell/scene.h"

#include "render/opengl.h"

#include "render/render_state.h"
#include "render/text.h"
#include "shell/game_window.h"
#include "sound/sound_bank.h"
#include "world/sound_port.h"

int initScene() {
    // The model-view matrix holds the identity here (resizeViewport left it so), which puts
    // light 1 20 units above the eye.
    applyFixedRenderState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The game's data (textures, font, level 1, the models, the dialog texts) joins here once
    // the renderer and the world are in; until then the window shows cleared frames.
    return 1;
}

namespace {

// The game rules play their sounds through the bank.
struct BankSoundPort : SoundPort {
    int playSound(int id, int loop) override { return soundBank.playSound(id, loop); }
    int keepLooping(int id) override { return soundBank.keepLooping(id); }
    int stopSound(int id) override { return soundBank.stopSound(id); }
    int soundStatus(int id) override { return soundBank.soundStatus(id); }
};

BankSoundPort bankSoundPort;

}  // namespace

const char* startSounds() {
    setSoundPort(&bankSoundPort);
    return startSoundBank(soundBank);
}

void shutDown() {
    killFont();  // while the rendering context is still current
    closeGameWindow();
    soundBank.releaseSounds();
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
