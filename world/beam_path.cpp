// The laser beam's path: started at the turret, cut back and traced anew every frame.
#include "world/beam_path.h"

#include <cstdint>

#include "world/level_grid.h"
#include "world/wrap_add.h"

int oppositeDirection(int direction) {
    switch (direction) {
        case DIR_PLUS_X:
            return DIR_MINUS_X;
        case DIR_PLUS_Y:
            return DIR_MINUS_Y;
        case DIR_MINUS_X:
            return DIR_PLUS_X;
        case DIR_MINUS_Y:
            return DIR_PLUS_Y;
        default:
            return DIR_NONE;
    }
}

int reflectDirection(int entry, int exit) {
    const bool entryValid = entry >= DIR_PLUS_X && entry <= DIR_MINUS_Y;
    const bool exitValid = exit >= DIR_PLUS_X && exit <= DIR_MINUS_Y;
    // Perpendicular sides differ in parity (1 and 3 run along x, 2 and 4 along y).
    if (!entryValid || !exitValid || (entry - exit) % 2 == 0) return DIR_NONE;
    return oppositeDirection(entry);
}

BeamPath::BeamPath(const BeamPath& other) {
    *this = other;
}

BeamPath& BeamPath::operator=(const BeamPath& other) {
    if (this == &other) return *this;
    // A link into the other path's pool becomes the link to the same slot of this one.
    const auto relocate = [&](BeamNode* node) -> BeamNode* {
        const auto at = reinterpret_cast<uintptr_t>(node);
        const auto begin = reinterpret_cast<uintptr_t>(other.pool_);
        // No node, or one that is not the path's: left as it is.
        if (at < begin || at >= begin + sizeof other.pool_) return node;
        return pool_ + (at - begin) / sizeof(BeamNode);
    };
    for (int i = 0; i < other.used_; ++i) {
        pool_[i] = other.pool_[i];
        pool_[i].nextNode = relocate(other.pool_[i].nextNode);
    }
    used_ = other.used_;
    firstNode = relocate(other.firstNode);
    lastNode = relocate(other.lastNode);
    cursor = relocate(other.cursor);
    redDir = other.redDir;
    red = other.red;
    lineWidth = other.lineWidth;
    alpha = other.alpha;
    alphaDir = other.alphaDir;
    grid = other.grid;
    pathSum = other.pathSum;
    lastPathSum = other.lastPathSum;
    return *this;
}

void BeamPath::clear() {
    firstNode = nullptr;
    lastNode = nullptr;
    cursor = nullptr;
    redDir = 1.0f;
    red = 1.0f;
    lineWidth = 4.0f;
    alpha = 0.5f;
    alphaDir = 1.0f;
    pathSum = 0;
    lastPathSum = 0;
    used_ = 0;
}

void BeamPath::startBeam() {
    const Cell* turret = nullptr;
    int turretIndex = 0;
    if (grid != nullptr) {
        for (int i = 0; i < CELL_COUNT; ++i) {
            if (grid->cells[i].cellType == CELL_TURRET) {
                turret = &grid->cells[i];
                turretIndex = i;
            }
        }
    }
    if (firstNode != nullptr) {
        resetBeam();
        firstNode = nullptr;
        lastNode = nullptr;
        used_ = 0;
    }
    if (turret == nullptr) return;
    BeamNode* head = allocateNode();
    *head = BeamNode{.column = turretIndex % GRID_SIZE,
                     .row = turretIndex / GRID_SIZE,
                     .exitSide = turret->param2,
                     .entrySide = turret->param};
    firstNode = head;
    lastNode = head;
}

void BeamPath::resetBeam() {
    lastPathSum = pathSum;
    pathSum = 0;
    if (firstNode == nullptr) return;
    // Every node after the head goes back to the pool at once.
    firstNode->nextNode = nullptr;
    lastNode = firstNode;
    cursor = nullptr;
    used_ = 1;
}

int BeamPath::appendBeamNode(int column, int row, int entrySide, int exitSide) {
    if (lastNode == nullptr) return -1;
    BeamNode* node = allocateNode();
    if (node == nullptr) return -2;
    *node = BeamNode{.column = column, .row = row, .exitSide = exitSide, .entrySide = entrySide};
    lastNode->nextNode = node;
    lastNode = node;
    pathSum = wrapAdd(pathSum, wrapAdd(wrapAdd(column, row), wrapAdd(entrySide, exitSide)));
    return 1;
}

namespace {

// The trace's inner loop walks a small state machine over the node's (entrySide, exitSide) pair,
// sides 0 .. 4 (0: no side), index entrySide * 5 + exitSide. Each state holds the step toward its
// exit side and the states that follow when the beam enters the square ahead or bounces.
struct SideState {
    int8_t dx, dy;        // the step toward exitSide
    uint8_t entry, exit;  // the pair itself
    uint8_t pass;         // entering the square ahead: (opposite exit, opposite entry)
    uint8_t bounce;       // bouncing in front of a mirror: (exit, reflected)
};
struct SideStates {
    SideState state[25];
};
constexpr SideStates makeSideStates() {
    constexpr int dx[5] = {0, +1, 0, -1, 0};
    constexpr int dy[5] = {0, 0, +1, 0, -1};
    constexpr int opposite[5] = {0, 3, 4, 1, 2};
    SideStates t{};
    for (int entry = 0; entry < 5; ++entry) {
        for (int exit = 0; exit < 5; ++exit) {
            const bool perpendicular = entry != 0 && exit != 0 && (entry - exit) % 2 != 0;
            const int reflected = perpendicular ? opposite[entry] : 0;
            t.state[entry * 5 + exit] = SideState{
                static_cast<int8_t>(dx[exit]),
                static_cast<int8_t>(dy[exit]),
                static_cast<uint8_t>(entry),
                static_cast<uint8_t>(exit),
                static_cast<uint8_t>(opposite[exit] * 5 + opposite[entry]),
                static_cast<uint8_t>(exit * 5 + reflected),
            };
        }
    }
    return t;
}
constexpr SideStates SIDE_STATES = makeSideStates();
static_assert(SIDE_STATES.state[3 * 5 + 2].pass == 4 * 5 + 1);    // the worked example's turn
static_assert(SIDE_STATES.state[3 * 5 + 2].bounce == 2 * 5 + 1);  // and its bounce

// A side as the states take it: a value that names no side acts like 0 in every rule (no step,
// no opposite, no reflection).
int tableSide(int side) {
    return static_cast<unsigned>(side) <= 4u ? side : 0;
}

}  // namespace

int BeamPath::traceBeam() {
    if (firstNode == nullptr || lastNode == nullptr || grid == nullptr) return TRACE_NO_PATH;
    // This runs up to 5000 times a frame: the tail's values and the sum stay in locals, each
    // new node is only written out, and the path's members are brought up to date at the end.
    // Only the turret's node can hold sides outside 0 .. 4 (they come from the level file), and
    // its own values are never copied into a node, so the loop works on table sides.
    Cell* const cells = grid->cells;
    BeamNode* tail = lastNode;
    BeamNode* examined = tail;
    int column = tail->column, row = tail->row;
    int state = tableSide(tail->entrySide) * 5 + tableSide(tail->exitSide);
    int32_t sum = pathSum;
    int used = used_;
    int result = TRACE_TOO_LONG;
    for (int step = 1; step <= BEAM_STEP_LIMIT; ++step) {
        examined = tail;
        const SideState& now = SIDE_STATES.state[state];
        const int aheadColumn = column + now.dx;
        const int aheadRow = row + now.dy;
        // The board's edge ends the beam like a stopping square that does not heat.
        if (!onBoard(aheadColumn, aheadRow)) {
            result = step;
            break;
        }
        Cell& ahead = cells[cellIndex(aheadColumn, aheadRow)];
        const int32_t rule = ahead.beamRule;
        if (rule == BEAM_PASS || rule == BEAM_REFLECT) {
            if (rule == BEAM_PASS) {
                // The beam enters the square ahead. A straight beam goes on straight; a
                // diagonal one takes its other direction next.
                state = now.pass;
                column = aheadColumn;
                row = aheadRow;
            } else {
                if (tail == firstNode) {
                    result = TRACE_REFLECTED_AT_TURRET;
                    break;
                }
                state = now.bounce;  // in the tail's own square, in front of the mirror
            }
            if (used >= BEAM_NODE_CAPACITY) {
                result = TRACE_NO_PATH;  // the pool is exhausted
                break;
            }
            const SideState& next = SIDE_STATES.state[state];
            BeamNode* node = &pool_[used++];
            *node = BeamNode{
                .column = column, .row = row, .exitSide = next.exit, .entrySide = next.entry};
            tail->nextNode = node;
            tail = node;
            sum = wrapAdd(sum, wrapAdd(wrapAdd(column, row), next.entry + next.exit));
        }

        // Every square the beam looks at is heated; a balloon always ends the beam.
        if (ahead.cellType == CELL_BALLOON) {
            if (ahead.endurance > 0) ahead.endurance -= 2;
            result = TRACE_HIT_BALLOON;
            break;
        }
        if (ahead.enduranceMax != 0 && ahead.endurance > 0) ahead.endurance -= 2;
        if (rule == BEAM_STOP) {
            result = step;
            break;
        }
    }
    lastNode = tail;
    cursor = examined;
    pathSum = sum;
    used_ = used;
    return result;
}
