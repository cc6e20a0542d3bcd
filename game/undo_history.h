// Taking orders back: the world as it stood at each order the bulldozer took on the level in play
// (the arrow key that started a drive or a push), so that Z or BACKSPACE can put the board back
// one order at a time, down to the level's first. Only the newest order point is kept whole; each
// older one is kept as the fields that differ from the point after it, so an order costs one to
// two hundred bytes on the shipped levels. The controller fills it in live play and drops it on
// every level load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/world.h"

// The part of a world that an undo puts back: every square (boxes, kegs, fuses, burning crates,
// heat, rolling balls), the bulldozer's square, and the status fields that play changes (balloons
// hit, the turret gone). The clock, the lives and the menu's values are not the board's: they run
// on. The beam is traced anew from the board in the next frame.
struct OrderPoint {
    Cell cells[CELL_COUNT] = {};
    int32_t column = -1;
    int32_t row = -1;
    int32_t targetsHit = 0;
    int32_t turretGone = 0;
};

class UndoHistory {
  public:
    // Beyond this many bytes of changes the oldest orders are forgotten, so that hours on one level
    // (or a board where everything moves every frame) cannot grow the history without end: with
    // the two whole boards kept in place and the room for one more order, the history never holds
    // more than 2 MiB. On the shipped levels 1000 orders take a tenth of it.
    static constexpr size_t BYTE_LIMIT = size_t{1792} << 10;

    // The world as it stands before this frame's arrow keys; commitPending makes it the newest
    // order point once one of them has started the bulldozer.
    void notePending(const World& world);
    void commitPending();
    // Puts the world back to the newest order point and forgets that point: false (the world
    // untouched) when there is none.
    bool undo(World& world);
    // Forgets every order and gives their memory back (a level load).
    void clear();

    // Order points that undo can still go back to.
    int steps() const { return steps_; }
    // Bytes of the older order points' changes, and the bytes held on the heap for them.
    size_t changeBytes() const { return changes_.size(); }
    size_t heapBytes() const;

  private:
    void appendChanges(const OrderPoint& from, const OrderPoint& to);
    void applyNewestChanges();
    void forgetOldest();

    OrderPoint newest_;
    OrderPoint pending_;
    int steps_ = 0;
    // The changes that turn each order point back into the one before it, oldest first, one
    // record after the other.
    std::vector<uint8_t> changes_;
};

// Takes a copy of what the world's order point holds (used by the history and its tests).
void captureOrderPoint(const World& world, OrderPoint& point);
// Writes an order point back into the world.
void restoreOrderPoint(const OrderPoint& point, World& world);
