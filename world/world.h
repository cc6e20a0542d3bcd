// The puzzle world in one include: the board and its rules, the beam, the status record and the
// sound port, gathered into one world value; plus the level switch and one call that puts a world
// back to its start. The game plays one program-wide world, theWorld; a search holds many.
#pragma once

#include <cstddef>

#include "world/beam_path.h"
#include "world/game_state.h"
#include "world/level_grid.h"
#include "world/sound_port.h"

// One whole world: the board, the status record, the bulldozer record and the beam with its node
// pool. The members are linked to each other (the grid to the status record, the bulldozer record
// and the beam to the grid); a copy is linked to its own members and holds its own beam nodes, so
// copies can be stepped side by side, on different threads, without touching each other. The
// sound port (grid.sounds) and the model table are carried over by a copy.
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

// The game's world. gameState, levelGrid, dozerState and beamPath name its members.
extern World theWorld;

// Loads "data/level<n>.map" (relative to the working directory) into the world: 1 on success, 0
// on failure. On success the beam starts at the new turret, the bulldozer is found and
// levelNumber is n; levelAsked is n either way. The form without a world loads into theWorld.
int startLevel(World& world, int levelNumber);
int startLevel(int levelNumber);
// The same from a level's bytes already in memory (the caller read them).
int startLevel(World& world, int levelNumber, const unsigned char* bytes, size_t size);

// The file name startLevel opens for level n.
void levelFileName(int levelNumber, char (&name)[256]);

// Puts the world back to its program-start state (with the links between its members set); the
// sound port and the grid's model table stay as they are. The form without a world resets
// theWorld. For tests and replays.
void resetWorld(World& world);
void resetWorld();

// Two's-complement addition for values that come from level files, where overflow must wrap.
constexpr int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
