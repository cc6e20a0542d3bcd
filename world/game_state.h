// The running game's flags and counters: the level load, the explosions, the screen controller
// and the frame loop read and write it. One record per world value.
#pragma once

#include <cstdint>

// Screens, the values of GameState::screen.
inline constexpr int32_t SCREEN_PLAY = 0;
inline constexpr int32_t SCREEN_MENU = 1;
inline constexpr int32_t SCREEN_CREDITS = 2;
inline constexpr int32_t SCREEN_HELP_STORY = 3;
inline constexpr int32_t SCREEN_HELP_OBJECTS = 4;
inline constexpr int32_t SCREEN_HELP_MORE_OBJECTS = 5;
inline constexpr int32_t SCREEN_HELP_KEYS = 6;

// Main-menu entries, the values of GameState::menuItem.
inline constexpr int32_t MENU_PLAY = 0;
inline constexpr int32_t MENU_QUIT = 1;
inline constexpr int32_t MENU_HELP = 2;
inline constexpr int32_t MENU_CREDITS = 3;

inline constexpr int32_t START_LIVES = 5;

// One record of four-byte fields; every level load zeroes it except lives and sets briefing.
struct GameState {
    int32_t dead = 0;          // the bulldozer has exploded in this attempt
    int32_t targetsTotal = 0;  // balloons in the level
    int32_t targetsHit = 0;    // balloons exploded so far
    int32_t levelNumber = 0;   // current level, from 1; 0 after a failed load
    int32_t completed = 0;     // every balloon has exploded and the bulldozer had not
    int32_t turretGone = 0;    // the turret has exploded: no beam any more
    int32_t lives = 0;
    int32_t gameOver = 0;        // a bulldozer explosion left no lives
    int32_t elapsedSeconds = 0;  // seconds of play on this level
    int32_t briefing = 0;        // the uncle's dialog shows and play waits
    int32_t screen = 0;          // SCREEN_*
    int32_t menuItem = 0;        // MENU_*
    int32_t quitRequested = 0;   // the frame loop ends after this frame
    float menuAngle = 0.0f;      // the main menu's carousel, degrees
    float menuAngleTarget = 0.0f;
    float spinAngle = 0.0f;  // slow shared animation clock, +1 per frame on every screen
};
static_assert(sizeof(GameState) == 16 * 4, "GameState is a record of sixteen four-byte fields");
