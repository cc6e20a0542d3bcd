#include "shell/scene.h"

#include <GL/gl.h>

#include "render/text.h"
#include "shell/game_window.h"
#include "sound/sound_bank.h"
#include "world/sound_port.h"

int initScene() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // blending stays off until a screen turns it on
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);

    // Light 1 sits 20 units above the eye, placed while the model-view matrix is the identity.
    const GLfloat ambient[] = {0.3f, 0.3f, 0.3f, 1.0f};
    const GLfloat diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat position[] = {0.0f, 20.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT1, GL_POSITION, position);
    glEnable(GL_LIGHT1);
    glEnable(GL_TEXTURE_2D);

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
