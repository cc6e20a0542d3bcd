// The puzzle world in one include: the board and its rules, the beam, the status record and the
// sound port; plus the level switch and one call that puts every world object back to its start.
#pragma once

#include "world/beam_path.h"
#include "world/game_state.h"
#include "world/level_grid.h"
#include "world/sound_port.h"

// Loads "data/level<n>.map" (relative to the working directory): 1 on success, 0 on failure.
// On success the beam starts at the new turret, the bulldozer is found and levelNumber is n.
int startLevel(int levelNumber);

// The file name startLevel opens for level n.
void levelFileName(int levelNumber, char (&name)[256]);

// Puts levelGrid, beamPath, dozerState and gameState back to their program-start state (with the
// links between them set); the sound port and the grid's model table stay as they are. For tests
// and replays.
void resetWorld();

// Two's-complement addition for values that come from level files, where overflow must wrap.
constexpr int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
