// The laser beam's path: started at the turret, cut back and traced anew every frame.
#include "world/beam_path.h"

#include "world/world.h"

BeamPath beamPath(&levelGrid);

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

namespace {

struct Step {
    int dx, dy;
};

Step stepOf(int side) {
    switch (side) {
        case DIR_PLUS_X:
            return {+1, 0};
        case DIR_PLUS_Y:
            return {0, +1};
        case DIR_MINUS_X:
            return {-1, 0};
        case DIR_MINUS_Y:
            return {0, -1};
        default:
            return {0, 0};
    }
}

}  // namespace

BeamNode* BeamPath::allocateNode() {
    if (used_ >= BEAM_NODE_CAPACITY) return nullptr;
    BeamNode* node = &pool_[used_++];
    *node = BeamNode{};
    return node;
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
    head->column = turretIndex % GRID_SIZE;
    head->row = turretIndex / GRID_SIZE;
    head->entrySide = turret->param;
    head->exitSide = turret->param2;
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
    node->column = column;
    node->row = row;
    node->entrySide = entrySide;
    node->exitSide = exitSide;
    lastNode->nextNode = node;
    lastNode = node;
    pathSum = wrapAdd(pathSum, wrapAdd(wrapAdd(column, row), wrapAdd(entrySide, exitSide)));
    return 1;
}

int BeamPath::traceBeam() {
    if (firstNode == nullptr || lastNode == nullptr || grid == nullptr) return TRACE_NO_PATH;
    for (int step = 1;; ++step) {
        if (step > BEAM_STEP_LIMIT) return TRACE_TOO_LONG;
        BeamNode* tail = lastNode;
        cursor = tail;
        const Step s = stepOf(tail->exitSide);
        const int column = tail->column + s.dx;
        const int row = tail->row + s.dy;
        // The board's edge ends the beam like a stopping square that does not heat.
        if (!onBoard(column, row)) return step;
        Cell& ahead = grid->cells[cellIndex(column, row)];

        bool ends = false;
        if (ahead.beamRule == BEAM_PASS) {
            // A straight beam goes on straight; a diagonal one takes its other direction next.
            const int r = appendBeamNode(column, row, oppositeDirection(tail->exitSide),
                                         oppositeDirection(tail->entrySide));
            if (r != 1) return r;
        } else if (ahead.beamRule == BEAM_STOP) {
            ends = true;
        } else if (ahead.beamRule == BEAM_REFLECT) {
            if (tail == firstNode) return TRACE_REFLECTED_AT_TURRET;
            // The bounce happens in the tail's own square, in front of the mirror.
            const int r = appendBeamNode(tail->column, tail->row, tail->exitSide,
                                         reflectDirection(tail->entrySide, tail->exitSide));
            if (r != 1) return r;
        }

        // Every square the beam looks at is heated; a balloon always ends the beam.
        if (ahead.cellType == CELL_BALLOON) {
            if (ahead.endurance > 0) ahead.endurance -= 2;
            return TRACE_HIT_BALLOON;
        }
        if (ahead.enduranceMax != 0 && ahead.endurance > 0) ahead.endurance -= 2;
        if (ends) return step;
    }
}
