// The level file's bytes (400 Cell records, taken as one block) and the level switch.
#include "world/level_file.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "world/world.h"

static_assert(std::endian::native == std::endian::little,
              "level files are little-endian and are copied straight into the Cells");

int LevelGrid::loadLevel(const unsigned char* bytes, size_t size) {
    // A load after a death keeps the lives left; every other load gives a fresh five. This
    // happens first, so a failed load resets the record all the same.
    if (gameState != nullptr) {
        const int32_t lives = gameState->dead != 0 ? gameState->lives : START_LIVES;
        *gameState = GameState{};
        gameState->lives = lives;
        gameState->briefing = 1;
    }
    // A short file would leave a board that is half the new level and half the old one: it is
    // refused whole, and the board stays as it was.
    if (bytes == nullptr || size < static_cast<size_t>(LEVEL_FILE_SIZE)) return 0;
    std::memcpy(cells, bytes, LEVEL_FILE_SIZE);
    if (gameState != nullptr) {
        for (const Cell& c : cells) {
            if (c.cellType == CELL_BALLOON) ++gameState->targetsTotal;
        }
    }
    return 1;
}

void levelFileName(int levelNumber, char (&name)[256]) {
    std::snprintf(name, sizeof name, "data/level%d.map", levelNumber);
}

namespace {

// What follows a successful load: the beam at the new turret, the bulldozer, the level number.
int openLevel(World& world, int levelNumber, int loaded) {
    if (loaded == 0) return 0;
    world.beam.startBeam();
    world.dozer.findBulldozer();
    world.state.levelNumber = levelNumber;
    return 1;
}

}  // namespace

int startLevel(World& world, int levelNumber, const unsigned char* bytes, size_t size) {
    world.levelAsked = levelNumber;
    return openLevel(world, levelNumber, world.grid.loadLevel(bytes, size));
}
