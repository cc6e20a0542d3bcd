#include "game/level_load.h"

#include "platform/data_file.h"
#include "world/level_file.h"
#include "world/world.h"

namespace {

// The level file's first 24000 bytes, or nullptr (size 0) when it cannot be read. Only a regular
// file is read, so a FIFO or /dev/zero in its place fails the load.
const unsigned char* readLevelBytes(const char* path, unsigned char (&bytes)[LEVEL_FILE_SIZE],
                                    size_t& size) {
    size = 0;
    if (platform::readDataFileStart(path, bytes, LEVEL_FILE_SIZE, size) !=
        platform::DataFileStatus::Read) {
        size = 0;
        return nullptr;
    }
    return bytes;
}

}  // namespace

int readLevelFile(LevelGrid& grid, const char* path) {
    unsigned char bytes[LEVEL_FILE_SIZE];
    size_t size = 0;
    const unsigned char* read = readLevelBytes(path, bytes, size);
    return grid.loadLevel(read, size);
}

int startLevel(World& world, int levelNumber) {
    char name[256];
    levelFileName(levelNumber, name);
    unsigned char bytes[LEVEL_FILE_SIZE];
    size_t size = 0;
    const unsigned char* read = readLevelBytes(name, bytes, size);
    return startLevel(world, levelNumber, read, size);
}

int restartLevel(World& world) {
    char name[256];
    levelFileName(world.state.levelNumber, name);
    unsigned char bytes[LEVEL_FILE_SIZE];
    size_t size = 0;
    if (readLevelBytes(name, bytes, size) == nullptr || size < sizeof bytes) return 0;
    const int32_t lives = world.state.lives;
    startLevel(world, world.state.levelNumber, bytes, size);
    world.state.lives = lives;
    world.state.briefing = 0;
    return 1;
}
