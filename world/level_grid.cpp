/*
 * Empties and moves squares by whole-Cell assignment, so velocity and fuse travel along.
 */
#include "world/level_grid.h"

void LevelGrid::clearCell(int index) {
    cells[index] = Cell{};
}

void LevelGrid::moveCell(int index, int dx, int dy) {
    cells[index + dx + GRID_SIZE * dy] = cells[index];
    clearCell(index);
}
