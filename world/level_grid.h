// The board: 400 squares of one Cell each, the type codes and constants of what stands on them,
// and the grid's operations on squares. The simple moves are in level_grid.cpp, the simulation
// step and explosions in step_world.cpp (constants in step_world.h), the load of a level's bytes in
// level_file.cpp. Used by the frame logic (game/), the drawing (render/) and the level tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct GameState;
struct SoundPort;

// Board geometry.
inline constexpr int GRID_SIZE = 20;
inline constexpr int CELL_COUNT = GRID_SIZE * GRID_SIZE;

// Type codes of what stands on a square.
inline constexpr int32_t CELL_EMPTY = 0;
inline constexpr int32_t CELL_BRICK_WALL = 1;
inline constexpr int32_t CELL_METAL_BOX = 2;
inline constexpr int32_t CELL_METAL_BALL = 3;
inline constexpr int32_t CELL_CRUMBLING_WALL = 5;
inline constexpr int32_t CELL_WOODEN_CRATE = 6;
inline constexpr int32_t CELL_FIXED_METAL_BOX = 7;
inline constexpr int32_t CELL_EXPLOSION = 13;
inline constexpr int32_t CELL_POWDER_KEG = 50;
inline constexpr int32_t CELL_BULLDOZER = 100;
inline constexpr int32_t CELL_BALLOON = 200;
inline constexpr int32_t CELL_TURRET = 255;

// Motion states; MOTION_ARRIVED is added for the rest of the step in which an object entered.
inline constexpr int32_t MOTION_REST = 0;
inline constexpr int32_t MOTION_SLIDING = 1;
inline constexpr int32_t MOTION_SETTLING = 2;
inline constexpr int32_t MOTION_ARRIVED = 100;

inline constexpr int32_t ROLL_ON = 1;      // param: keep rolling through square centres
inline constexpr int32_t BLAST_MARK = 13;  // param2: a neighbouring keg's blast clears the square

// How the beam meets a square.
inline constexpr int32_t BEAM_PASS = 0;
inline constexpr int32_t BEAM_STOP = 1;
inline constexpr int32_t BEAM_REFLECT = 2;

// Directions, also the sides of a square: side d faces the neighbour one step in direction d.
inline constexpr int32_t DIR_NONE = 0;
inline constexpr int32_t DIR_PLUS_X = 1;
inline constexpr int32_t DIR_PLUS_Y = 2;
inline constexpr int32_t DIR_MINUS_X = 3;
inline constexpr int32_t DIR_MINUS_Y = 4;

// A level file is the 400 Cell records and nothing else.
inline constexpr int LEVEL_FILE_SIZE = 24000;

// One square: fifteen four-byte fields, laid out exactly as one record of the level file.
struct Cell {
    float slideX = 0.0f;  // offset from the square's centre along x, -2 .. +2
    float slideY = 0.0f;  // the same along y
    float velX = 0.0f;    // slide velocity, world units per step
    float velY = 0.0f;
    int32_t cellType = 0;        // CELL_*
    int32_t motion = 0;          // MOTION_*, +MOTION_ARRIVED during the step of an arrival
    int32_t param = 0;           // by type: turret side, balloon colour, ROLL_ON, exploded type
    int32_t param2 = 0;          // by type: turret first step; BLAST_MARK on any square
    float animA = 0.0f;          // by type: heading target, bob phase, roll angle, explosion peak
    float animB = 0.0f;          // by type: heading, bob height, roll angle, explosion size
    float fuse = 0.0f;           // steps left to the explosion; an explosion's size change per step
    int32_t enduranceMax = 0;    // heat capacity; 0: not heated, never explodes by heat
    int32_t endurance = 0;       // heat endurance left
    int32_t enduranceRegen = 0;  // endurance regained per step
    int32_t beamRule = 0;        // BEAM_PASS, BEAM_STOP or BEAM_REFLECT
};
static_assert(sizeof(Cell) == 60, "a Cell is one 60-byte level-file record");
static_assert(std::is_trivially_copyable_v<Cell>);
static_assert(CELL_COUNT * sizeof(Cell) == LEVEL_FILE_SIZE);

// Index of square (column, row); onBoard tells whether a column and row name a real square.
constexpr int cellIndex(int column, int row) {
    return column + GRID_SIZE * row;
}
constexpr bool onBoard(int column, int row) {
    return column >= 0 && column < GRID_SIZE && row >= 0 && row < GRID_SIZE;
}

// The board. Part of a world value (world/world.h). Every level load overwrites all its Cells.
struct LevelGrid {
    GameState* gameState = nullptr;  // the status record the rules change
    Cell cells[CELL_COUNT] = {};
    SoundPort* sounds = nullptr;  // where the rules' sounds go; nullptr: silent

    // Zeroes every field of the square: empty floor that the beam crosses.
    void clearCell(int index);
    // Copies the Cell at index over the one at index + dx + 20·dy, then clears index. The caller
    // makes sure the destination is on the board.
    void moveCell(int index, int dx, int dy);
    // One simulation step over the 400 squares in index order (step_world.cpp).
    void stepWorld();
    // Turns the square into an explosion and applies what that means for the game
    // (step_world.cpp).
    void explodeCell(int index);
    // Resets GameState (lives kept after a death), then takes the 400 Cells from the first 24000
    // bytes and counts the balloons. 1 on success; 0 for fewer than 24000 bytes (or none), which
    // leaves every Cell as it was (level_file.cpp).
    int loadLevel(const unsigned char* bytes, size_t size);
};
