#include "world/world.h"

void resetWorld() {
    gameState = GameState{};
    levelGrid.gameState = &gameState;
    for (Cell& c : levelGrid.cells) c = Cell{};
    beamPath.clear();
    beamPath.grid = &levelGrid;
    dozerState = DozerState{.column = -1, .row = -1, .grid = &levelGrid};
}
