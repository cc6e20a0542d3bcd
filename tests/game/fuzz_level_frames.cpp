// libFuzzer target: the input's first 24000 bytes are a level file (a shorter input is a short
// file), each further byte is one frame's keys. The level is loaded the game's way and played
// through the real frame logic.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/frame_host.h"
#include "game/input_state.h"
#include "game/play_frame.h"
#include "game/screen_controller.h"
#include "platform/platform.h"
#include "tests/test_world.h"
#include "world/world.h"

namespace {

uint32_t clockMs = 0;
uint32_t readClock() {
    return clockMs;
}
void passTime(uint32_t ms) {
    clockMs += ms;
}

constexpr uint8_t KEYS[8] = {platform::KEY_UP,     platform::KEY_DOWN,  platform::KEY_LEFT,
                             platform::KEY_RIGHT,  platform::KEY_SPACE, platform::KEY_ESCAPE,
                             platform::KEY_DELETE, platform::KEY_RETURN};
constexpr size_t MAX_FRAMES = 2000;

void enterScratchFolder() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string folder = "/tmp/glimmer-fuzz-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0755);
    if (chdir(folder.c_str()) != 0) std::abort();
    mkdir("data", 0755);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterScratchFolder();
    const size_t levelBytes = size < LEVEL_FILE_SIZE ? size : LEVEL_FILE_SIZE;
    if (std::FILE* f = std::fopen("data/level1.map", "wb")) {
        std::fwrite(data, 1, levelBytes, f);
        std::fclose(f);
    }
    resetGameLogic(testWorld, testSession);
    clockMs = 0;
    FrameHost host;
    host.tickCount = readClock;
    host.waitMs = passTime;
    testHost = host;
    startLevel(testWorld, 1);
    gameState.lives = START_LIVES;
    gameState.screen = SCREEN_PLAY;

    const uint8_t* keys = data + levelBytes;
    size_t frames = size - levelBytes;
    if (frames > MAX_FRAMES) frames = MAX_FRAMES;
    for (size_t f = 0; f < (frames == 0 ? 100 : frames); ++f) {
        const uint8_t pressed = frames == 0 ? 0 : keys[f];
        for (int k = 0; k < 8; ++k) keyState.keys[KEYS[k]] = (pressed >> k) & 1;
        runScreenController(testWorld, testSession, testHost);
        gameState.quitRequested = 0;
    }
    return 0;
}
