// The running game's flags and counters, shared by the whole program: the level load, the
// explosions, the screen controller and the frame loop read and write it.
#pragma once

#include <cstdint>

// One record of four-byte fields; every level load zeroes it except lives and sets briefing.
struct GameState {
    int32_t dead = 0;
    int32_t targetsTotal = 0;
    int32_t targetsHit = 0;
    int32_t levelNumber = 0;
    int32_t completed = 0;
    int32_t turretGone = 0;
    int32_t lives = 0;
    int32_t gameOver = 0;
    int32_t elapsedSeconds = 0;
    int32_t briefing = 0;
    int32_t screen = 0;
    int32_t menuItem = 0;
    int32_t quitRequested = 0;
    float menuAngle = 0.0f;
    float menuAngleTarget = 0.0f;
    float spinAngle = 0.0f;
};

extern GameState gameState;
