// The bulldozer: its position record and the rules of its moves, pushes and heat alarm. Used by
// the frame logic (the arrow keys, DELETE, the heat watch) and the level load (findBulldozer).
#pragma once

#include <cstdint>

#include "world/level_grid.h"

// Bulldozer control.
inline constexpr float BULLDOZER_SPEED = 0.4f;
inline constexpr float PUSH_SPEED = 0.5f;
inline constexpr float HEAT_ALARM_RATIO = 0.3f;
inline constexpr int32_t SELF_DESTRUCT_ENDURANCE = -13;  // what DELETE writes into the bulldozer

// The bulldozer's square. (-1, -1) until a level with a bulldozer has been loaded; while it names
// no square of the board, every rule that addresses the bulldozer's square does nothing.
struct DozerState {
    int column = -1;
    int row = -1;
    LevelGrid* grid = nullptr;

    // Sets column and row from the last bulldozer square in index order; keeps them if none.
    void findBulldozer();
    // An arrow-key request: turn toward (dx, dy) and start a move or a push when possible.
    void moveBulldozer(int dx, int dy);
    // Refreshes the position and starts or stops the heat alarm.
    void checkHeat();
    // The bulldozer's Cell, or nullptr while the record names no square of the board.
    Cell* cell() const;
};
