// A long beam for the render tests and benchmarks to draw: from a turret in square (0, 0) it
// zig-zags down and across the board, a step along +y then a step along +x, wrapping at the edges.
#pragma once

#include "world/world.h"

// `steps` nodes after the turret's. With brokenEvery above 0, the sides of every brokenEvery-th
// node, counted from the sixth, name no edge (0 or 7), as a corrupt path would.
inline void zigZagBeam(LevelGrid& grid, BeamPath& path, int steps, int brokenEvery = 0) {
    Cell& turret = grid.cells[0];
    turret.cellType = CELL_TURRET;
    turret.param = 3;
    turret.param2 = 2;
    path.startBeam();
    path.resetBeam();
    int x = 0, y = 0;
    for (int step = 0; step < steps; ++step) {
        const bool broken = brokenEvery > 0 && step % brokenEvery == 5;
        if (step % 2 == 0) {
            y = (y + 1) % GRID_SIZE;
            path.appendBeamNode(x, y, broken ? 0 : 4, 1);
        } else {
            x = (x + 1) % GRID_SIZE;
            path.appendBeamNode(x, y, 3, broken ? 7 : 2);
        }
    }
}
