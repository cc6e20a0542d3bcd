#include "shell/startup.h"

#include <cstdio>

#include "game/level_load.h"
#include "platform/data_file.h"
#include "platform/platform.h"
#include "render/text.h"
#include "shell/frame_pacing.h"
#include "shell/game_app.h"
#include "shell/game_window.h"
#include "shell/scene.h"

namespace {

// A player who started the game from a terminal learns which data file stopped start-up and how
// to make the data again; the message box keeps the game's own short text. Nothing is said when
// the failing step read no file (a sound device that will not open).
void tellFailedDataFile() {
    const platform::DataFileRecord& file = platform::lastDataFile();
    if (file.path.empty()) return;
    std::fprintf(stderr,
                 "glimmerhaus: could not load the data file %s (%s); built from the sources, "
                 "'cmake --build build-release' makes the data again; installed, reinstall the "
                 "game\n",
                 file.path.c_str(), platform::dataFileStatusText(file.status));
    std::fflush(stderr);
}

// Takes down what start-up made, the last thing first, then tells the player: each step releases
// only what is there (no sounds, no window parts: nothing). The window goes last,
// so a full-screen display mode is restored before the message appears.
int failWith(GameApp& app, const char* message) {
    app.world.grid.sounds = nullptr;
    app.soundBank.releaseSounds();
    closeGameWindow(app.window);
    platform::messageBox("ERROR", message, platform::Icon::Exclamation, platform::Buttons::Ok);
    return 0;
}

// The level behind the main menu: initScene loads level 1; another one asked for on the command
// line replaces it, and the menu stays up.
int loadStartLevel(World& world, int level) {
    if (level == 1) return 1;
    if (startLevel(world, level) == 0) return 0;
    world.state.screen = SCREEN_MENU;
    return 1;
}

}  // namespace

int startGame(GameApp& app, const GameOptions& options) {
    app.window.fullscreen = options.windowed ? 0 : 1;
    if (!openGameWindow(app.window, app.view, "OGL", 640, 480, 32, app.window.fullscreen,
                        options.modeSwitch)) {
        return 0;
    }
    setRenderSize(app.window, app.view, options.renderSize);
    // Frames are paced by the game itself (the play cap, the menus' 60 per second), never by the
    // display's refresh, so play runs at the same speed on every monitor.
    platform::setSwapWait(false);

    platform::clearLastDataFile();
    if (!initScene(app) || !loadStartLevel(app.world, options.level)) {
        tellFailedDataFile();
        return failWith(app, "Initialization Failed.");
    }
    // The screens are the frame's drawers from the start; the frame cap waits by sleeping.
    app.host.tickCount = platform::tickCount;
    app.host.waitMs = waitForFrameCap;
    if (options.mute) {
        app.world.grid.sounds = nullptr;  // no device, no sounds: every request is met silently
        return 1;
    }
    app.soundBank.mixer.setVolume(options.volume);
    app.world.grid.sounds = &app.bankSoundPort;
    platform::clearLastDataFile();
    if (const char* failure = startSoundBank(app.soundBank)) {
        tellFailedDataFile();
        return failWith(app, failure);
    }
    return 1;
}

void shutDownGame(GameApp& app) {
    closeGameWindow(app.window);
    app.world.grid.sounds = nullptr;
    app.soundBank.releaseSounds();
}
