// The puzzle world in one include: the board and its rules, the bulldozer, the beam, the status
// record and the sound port, gathered into one world value; plus one call that puts a world back
// to its start (the level load is world/level_file.h). The game plays one world, which its
// shell owns; a search holds many.
#pragma once

#include "world/beam_path.h"
#include "world/bulldozer.h"
#include "world/game_state.h"
#include "world/level_grid.h"
#include "world/sound_port.h"

// One whole world: the board, the status record, the bulldozer record and the beam with its node
// pool. The members are linked to each other (the grid to the status record, the bulldozer record
// and the beam to the grid); a copy is linked to its own members and holds its own beam nodes, so
// copies can be stepped side by side, on different threads, without touching each other. The
// sound port (grid.sounds) is carried over by a copy.
struct World {
    GameState state;
    LevelGrid grid;
    DozerState dozer;
    BeamPath beam;
    // The level the last startLevel call asked for, loaded or not: a failed load leaves
    // levelNumber at 0, and the screen still has to say which level file could not be read.
    int32_t levelAsked = 0;

    constexpr World()
        : grid{.gameState = &state}, dozer{.column = -1, .row = -1, .grid = &grid}, beam(&grid) {}
    World(const World& other);
    World& operator=(const World& other);
};

// Puts the world back to its program-start state (with the links between its members set); the
// sound port stays as it is. For tests and replays.
void resetWorld(World& world);
