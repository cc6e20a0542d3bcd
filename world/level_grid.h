// The board: 400 squares of one Cell each, the bulldozer's position record and the rules that work
// on squares (moves, the simulation step, explosions, the bulldozer's moves and heat alarm, the
// level file). Used by the frame logic (game/), the drawing (render/) and the level tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct GameState;
struct SoundPort;
struct Model;  // a model slot; render/ defines it, the grid only carries the table's address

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

// Simulation constants (world units and degrees per step).
inline constexpr float SLIDE_LIMIT = 2.0f;
inline constexpr float REST_THRESHOLD = 0.00001f;
inline constexpr float FUSE_LENGTH = 10.0f;
inline constexpr float FUSE_DECREMENT = 1.0f;
inline constexpr float EXPLOSION_PEAK = 5.0f;
inline constexpr float EXPLOSION_START_SIZE = 2.0f;
inline constexpr float KEG_EXPLOSION_PEAK = 10.0f;
inline constexpr float KEG_EXPLOSION_START_SIZE = 4.0f;
inline constexpr float EXPLOSION_GROWTH = 0.75f;
inline constexpr float EXPLOSION_SHRINK_FACTOR = -0.5f;
inline constexpr float HEADING_STEP = 10.0f;
inline constexpr float BOB_PHASE_STEP = 2.0f;
inline constexpr float BOB_FACTOR = 0.05f;

// Bulldozer control.
inline constexpr float BULLDOZER_SPEED = 0.4f;
inline constexpr float PUSH_SPEED = 0.5f;
inline constexpr float HEAT_ALARM_RATIO = 0.3f;
inline constexpr int32_t SELF_DESTRUCT_ENDURANCE = -13;  // what DELETE writes into the bulldozer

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

// The board. Part of a world value (world/world.h); the game's own is `levelGrid`. Every level
// load overwrites all its Cells.
struct LevelGrid {
    Model* modelTable = nullptr;     // the model slots, for the world drawing
    GameState* gameState = nullptr;  // the status record the rules change
    Cell cells[CELL_COUNT] = {};
    SoundPort* sounds = nullptr;  // where the rules' sounds go; nullptr: silent

    // Zeroes every field of the square: empty floor that the beam crosses.
    void clearCell(int index);
    // Copies the Cell at index over the one at index + dx + 20·dy, then clears index. The caller
    // makes sure the destination is on the board.
    void moveCell(int index, int dx, int dy);
    // One simulation step over the 400 squares in index order.
    void stepWorld();
    // Turns the square into an explosion and applies what that means for the game.
    void explodeCell(int index);
    // Resets GameState (lives kept after a death), then takes the 400 Cells from the first 24000
    // bytes and counts the balloons. 1 on success; 0 for fewer than 24000 bytes (or none), which
    // leaves every Cell as it was.
    int loadLevel(const unsigned char* bytes, size_t size);
    // Reads the level file and hands its bytes to loadLevel: 1 on success, 0 when the file cannot
    // be opened or holds fewer than 24000 bytes.
    int readLevelFile(const char* path);
};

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

// The game's own world's board and bulldozer record (members of theWorld, world/world.h).
extern LevelGrid& levelGrid;
extern DozerState& dozerState;
