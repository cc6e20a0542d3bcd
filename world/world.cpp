/*
 * Copies a world member by member or clears it in place; either way the internal links end up
 * pointing inside the target world.
 */
#include "world/world.h"

World::World(const World& other) : World() {
    *this = other;
}

World& World::operator=(const World& other) {
    if (this == &other) return *this;
    state = other.state;
    grid = other.grid;
    dozer = other.dozer;
    beam = other.beam;
    levelAsked = other.levelAsked;
    // The copies point at the other world's members; point them at this one's.
    grid.gameState = &state;
    dozer.grid = &grid;
    beam.grid = &grid;
    return *this;
}

void resetWorld(World& world) {
    world.state = GameState{};
    world.grid.gameState = &world.state;
    // Only the cells are cleared, since assigning a whole new grid would also replace its sound
    // port.
    for (Cell& c : world.grid.cells) c = Cell{};
    world.beam.clear();
    world.beam.grid = &world.grid;
    world.dozer = DozerState{.column = -1, .row = -1, .grid = &world.grid};
    world.levelAsked = 0;
}
