// Puts the shell, the input state and the null platform back to their start before each test.
#pragma once

#include <gtest/gtest.h>

#include "game/input_state.h"
#include "platform/null/null_platform.h"
#include "shell/game_window.h"
#include "shell/frame_pacing.h"
#include "shell/scene.h"
#include "shell/startup.h"
#include "shell/window_proc.h"
#include "sound/sound_bank.h"
#include "world/game_state.h"

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::null::reset();
        resetWindowState();
        resetInputState();
        gameState = GameState{};
        fullscreen = 1;
        framesDrawn = 0;
        soundBank.releaseSounds();
        // The null clock moves only when slept on, so the waits sleep all the way to their mark.
        setWaitClock(WaitClock{nullptr, nullptr, 0});
    }
};

inline platform::Message msg(uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0) {
    return platform::Message{message, wParam, lParam};
}

inline uint32_t words(uint32_t low, uint32_t high) {
    return (low & 0xFFFF) | (high << 16);
}
