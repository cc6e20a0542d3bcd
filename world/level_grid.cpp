#include "world/level_grid.h"

void LevelGrid::clearCell(int index) {
    cells[index] = Cell{};
}

void LevelGrid::moveCell(int index, int dx, int dy) {
    cells[index + dx + GRID_SIZE * dy] = cells[index];
    clearCell(index);
}

void DozerState::findBulldozer() {
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (grid->cells[i].cellType == CELL_BULLDOZER) {
            column = i % GRID_SIZE;
            row = i / GRID_SIZE;
        }
    }
}

Cell* DozerState::cell() const {
    if (grid == nullptr || !onBoard(column, row)) return nullptr;
    return &grid->cells[cellIndex(column, row)];
}
