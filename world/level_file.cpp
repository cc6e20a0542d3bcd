// The level file (400 Cell records, read as one block) and the level switch.
#include <bit>
#include <cstdio>

#include "platform/data_file.h"
#include "world/world.h"

static_assert(std::endian::native == std::endian::little,
              "level files are little-endian and are read straight into the Cells");

int LevelGrid::readLevelFile(const char* path) {
    // A load after a death keeps the lives left; every other load gives a fresh five.
    if (gameState != nullptr) {
        const int32_t lives = gameState->dead != 0 ? gameState->lives : START_LIVES;
        *gameState = GameState{};
        gameState->lives = lives;
        gameState->briefing = 1;
    }
    // Only a regular file is read, so a FIFO or /dev/zero in its place fails the load.
    size_t got = 0;
    if (platform::readDataFileStart(path, cells, LEVEL_FILE_SIZE, got) !=
        platform::DataFileStatus::Read) {
        return 0;
    }
    if (got < static_cast<size_t>(LEVEL_FILE_SIZE)) return 0;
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

int startLevel(int levelNumber) {
    char name[256];
    levelFileName(levelNumber, name);
    if (levelGrid.readLevelFile(name) == 0) return 0;
    beamPath.startBeam();
    dozerState.findBulldozer();
    gameState.levelNumber = levelNumber;
    return 1;
}
