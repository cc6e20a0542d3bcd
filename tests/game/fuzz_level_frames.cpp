// libFuzzer target: the input's first 24000 bytes are a level file (a shorter input is a short
// file), each further byte is one frame's keys. The level is loaded the game's way and played
// through the real frame logic. Built with FRAME_KEY_BYTES=2 (fuzz_undo_frames) a frame takes two
// bytes, the second holding Z, BACKSPACE and R too, so moves are taken back and the level
// restarted, with the session's undo history.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/frame_host.h"
#include "game/input_state.h"
#include "game/level_load.h"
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

#ifndef FRAME_KEY_BYTES
#define FRAME_KEY_BYTES 1
#endif
constexpr size_t KEY_BYTES = FRAME_KEY_BYTES;
constexpr uint8_t KEYS[11] = {platform::KEY_UP,     platform::KEY_DOWN,   platform::KEY_LEFT,
                              platform::KEY_RIGHT,  platform::KEY_SPACE,  platform::KEY_ESCAPE,
                              platform::KEY_DELETE, platform::KEY_RETURN, platform::KEY_Z,
                              platform::KEY_BACK,   platform::KEY_R};
constexpr int KEY_COUNT = KEY_BYTES == 1 ? 8 : 11;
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
    size_t frames = (size - levelBytes) / KEY_BYTES;
    if (frames > MAX_FRAMES) frames = MAX_FRAMES;
    for (size_t f = 0; f < (frames == 0 ? 100 : frames); ++f) {
        unsigned pressed = 0;
        for (size_t b = 0; frames != 0 && b < KEY_BYTES; ++b) {
            pressed |= static_cast<unsigned>(keys[f * KEY_BYTES + b]) << (8 * b);
        }
        for (int k = 0; k < KEY_COUNT; ++k) keyState.keys[KEYS[k]] = (pressed >> k) & 1;
        runScreenController(testWorld, testSession, testHost);
        gameState.quitRequested = 0;
    }
    return 0;
}
