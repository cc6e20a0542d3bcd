// The laser beam: a list of grid steps from the turret, rebuilt every frame of play by resetBeam
// and traceBeam, which also heat every square the beam looks at. The nodes come from a fixed pool
// inside the path, so a trace never touches the heap. Drawn by render/.
#pragma once

#include <cstdint>

struct LevelGrid;

inline constexpr int BEAM_STEP_LIMIT = 5000;
// The turret's node plus at most one node per step.
inline constexpr int BEAM_NODE_CAPACITY = BEAM_STEP_LIMIT + 1;

// traceBeam results below zero.
inline constexpr int TRACE_TOO_LONG = -1;
inline constexpr int TRACE_NO_PATH = -2;
inline constexpr int TRACE_REFLECTED_AT_TURRET = -3;
inline constexpr int TRACE_HIT_BALLOON = -4;

struct BeamNode {
    int32_t column = 0;
    int32_t row = 0;
    int32_t exitSide = 0;   // side through which the beam leaves; the next step goes this way
    int32_t entrySide = 0;  // side through which the beam came in, seen from the square's centre
    BeamNode* nextNode = nullptr;
};

// The opposite side: 1<->3, 2<->4; anything else gives 0.
int oppositeDirection(int direction);
// The side a beam leaves by after bouncing in front of a mirror: the side opposite to entry when
// entry and exit are perpendicular, else 0.
int reflectDirection(int entry, int exit);

struct BeamPath {
    explicit constexpr BeamPath(LevelGrid* board = nullptr) : grid(board) {}
    // A copy holds its own nodes: the list is copied into the copy's pool with its links moved
    // along, so stepping the copy never touches the original. Only the nodes in use are copied.
    BeamPath(const BeamPath& other);
    BeamPath& operator=(const BeamPath& other);

    BeamNode* firstNode = nullptr;  // the turret's node
    BeamNode* lastNode = nullptr;
    BeamNode* cursor = nullptr;
    // The pulse: changed only by the beam's drawing step of the frame.
    float redDir = 1.0f;
    float red = 1.0f;
    float lineWidth = 4.0f;
    float alpha = 0.5f;
    float alphaDir = 1.0f;
    LevelGrid* grid = nullptr;
    int32_t pathSum = 0;      // column + row + entrySide + exitSide of every appended node
    int32_t lastPathSum = 0;  // pathSum as it stood at the last resetBeam

    // Rebuilds the list as one node at the level's turret (the last in index order), or leaves it
    // empty when the board has no turret.
    void startBeam();
    // Cuts the list back to the turret's node; pathSum moves into lastPathSum.
    void resetBeam();
    // Extends the list from its tail through the board, heating what the beam looks at. Returns
    // the step count when a stopping square (or the board's edge) ends the beam, or TRACE_*.
    int traceBeam();
    // Adds a node after the tail: 1, or -1 without a tail, or -2 when the pool is exhausted.
    int appendBeamNode(int column, int row, int entrySide, int exitSide);
    // Nodes in the list, the turret's included.
    int nodeCount() const { return used_; }

    // Puts the path back to its start state (empty, pulse at its start values).
    void clear();

  private:
    BeamNode* allocateNode() { return used_ < BEAM_NODE_CAPACITY ? &pool_[used_++] : nullptr; }
    // Nodes are handed out in order and given back all at once (the list is always cut back to
    // the head, or emptied), so a count of nodes in use is the whole allocator.
    BeamNode pool_[BEAM_NODE_CAPACITY];
    int used_ = 0;
};
