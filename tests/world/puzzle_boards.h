// Small puzzles built square by square on the game's board, for the tests of the level tools
// (the solver, the random players): one that a single push wins, one with nothing to be done.
#pragma once

#include "tests/world/world_fixture.h"

namespace testworld {

// The mirror puzzle: the beam runs diagonally from (5, 5) past a balloon at (6, 10); a box pushed
// from (9, 8) to (8, 8) turns it onto the balloon. The bulldozer starts `distance` squares right
// of the box, facing it.
inline void mirrorPuzzle(int distance) {
    at(5, 5) = turret(3, 2);
    at(6, 10) = balloon(6);
    at(6, 10).enduranceMax = 6;
    at(9, 8) = box();
    Cell dozer = bulldozer(100, 1);
    dozer.animA = dozer.animB = 270.0f;
    at(9 + distance, 8) = dozer;
}

// The bulldozer shut in a room of three squares with the balloon outside the beam's reach.
inline void shutIn() {
    at(5, 5) = turret(3, 2);
    at(1, 18) = balloon();
    for (int x = 9; x <= 13; ++x) {
        at(x, 1) = wall();
        at(x, 3) = wall();
    }
    at(9, 2) = wall();
    at(13, 2) = wall();
    at(10, 2) = bulldozer(100, 1);
}

}  // namespace testworld
