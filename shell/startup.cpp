#include "shell/startup.h"

#include <cstdio>

#include "game/frame_logic.h"
#include "game/level_load.h"
#include "platform/data_file.h"
#include "platform/platform.h"
#include "render/text.h"
#include "shell/frame_pacing.h"
#include "shell/game_window.h"
#include "shell/scene.h"
#include "sound/sound_bank.h"
#include "world/sound_port.h"
#include "world/world.h"

namespace {

// The game rules play their sounds through the bank.
struct BankSoundPort : SoundPort {
    int playSound(int id, int loop) override { return soundBank.playSound(id, loop); }
    int keepLooping(int id) override { return soundBank.keepLooping(id); }
    int stopSound(int id) override { return soundBank.stopSound(id); }
    int soundStatus(int id) override { return soundBank.soundStatus(id); }
};

BankSoundPort bankSoundPort;

// How far start-up got past the window (which openGameWindow takes down itself when it fails),
// so a failure takes down exactly what was made.
enum class Made { Scene, Sounds };

// A player who started the game from a terminal learns which data file stopped start-up and how
// to make the data again; the message box keeps the game's own short text. Nothing is said when
// the failing step read no file (a sound device that will not open).
void tellFailedDataFile() {
    const platform::DataFileRecord& file = platform::lastDataFile();
    if (file.path.empty()) return;
    std::fprintf(stderr,
                 "glimmerhaus: could not load the data file %s (%s); the build makes the game's "
                 "data: cmake --build build-release\n",
                 file.path.c_str(), platform::dataFileStatusText(file.status));
    std::fflush(stderr);
}

// Takes down what start-up made, the last thing first, then tells the player. The window goes
// last, so a full-screen display mode is restored before the message appears.
int failWith(Made made, const char* message) {
    if (made == Made::Sounds) {
        setSoundPort(nullptr);
        soundBank.releaseSounds();
    }
    if (made == Made::Sounds || made == Made::Scene) killFont();
    closeGameWindow();
    platform::messageBox("ERROR", message, platform::Icon::Exclamation, platform::Buttons::Ok);
    return 0;
}

// The level behind the main menu: initScene loads level 1; another one asked for on the command
// line replaces it, and the menu stays up.
int loadStartLevel(int level) {
    if (level == 1) return 1;
    if (startLevel(level) == 0) return 0;
    gameState.screen = SCREEN_MENU;
    return 1;
}

}  // namespace

int startGame(const GameOptions& options) {
    fullscreen = options.windowed ? 0 : 1;
    if (!openGameWindow("OGL", 640, 480, 32, fullscreen, options.modeSwitch)) return 0;
    setRenderSize(options.renderSize);
    // Frames are paced by the game itself (the play cap, the menus' 60 per second), never by the
    // display's refresh, so play runs at the same speed on every monitor.
    platform::setSwapWait(false);

    platform::clearLastDataFile();
    if (!initScene() || !loadStartLevel(options.level)) {
        tellFailedDataFile();
        return failWith(Made::Scene, "Initialization Failed.");
    }
    // The scene installed the screens as the frame's drawers; the frame cap waits by sleeping.
    FrameHost host = frameHost();
    host.tickCount = platform::tickCount;
    host.waitMs = waitForFrameCap;
    setFrameHost(host);
    if (options.mute) {
        setSoundPort(nullptr);  // no device, no sounds: every request is met silently
        return 1;
    }
    soundBank.mixer.setVolume(options.volume);
    setSoundPort(&bankSoundPort);
    platform::clearLastDataFile();
    if (const char* failure = startSoundBank(soundBank)) {
        tellFailedDataFile();
        return failWith(Made::Sounds, failure);
    }
    return 1;
}

void shutDownGame() {
    killFont();
    closeGameWindow();
    setSoundPort(nullptr);
    soundBank.releaseSounds();
}
