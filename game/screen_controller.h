// The screen controller, written once for the game and the simulator: each drawn frame's key rules
// for the screen in force, the engine and alarm sounds, the key snapshot, then exactly one screen.
#pragma once

#include <cstdint>

#include "world/game_state.h"

struct FrameHost;
struct PlaySession;
struct World;

// The uncle briefs levels 1 to 11. The level switch after the last level finds no file and
// leaves a level number outside that range behind its pending dialog: then all the puzzles are
// beaten, the closing banner shows instead of a dialog, and SPACE returns to the main menu.
inline constexpr int32_t BRIEFED_LEVEL_COUNT = 11;
inline bool allPuzzlesBeaten(const GameState& state) {
    return state.briefing != 0 &&
           (state.levelNumber < 1 || state.levelNumber > BRIEFED_LEVEL_COUNT);
}

// A level of the game (1 to 11) whose file the level switch could not read leaves the same state
// behind, and SPACE still returns to the menu; but the screen says that the game's data is
// incomplete, and which file, instead of congratulating the player.
inline bool levelFileUnread(const GameState& state, int32_t levelAsked) {
    return allPuzzlesBeaten(state) && levelAsked >= 1 && levelAsked <= BRIEFED_LEVEL_COUNT;
}

inline constexpr float MENU_TURN_STEP = 5.0f;

// One drawn frame's flow; the frame loop calls it once per frame.
void runScreenController(World& world, PlaySession& session, const FrameHost& host);
