// Levels read from the game's data folder: "data/level<n>.map" into a world, for the controller's
// level switch, start-up, the simulator and the tests. A FIFO, a folder or /dev/zero in a level
// file's place fails the load like a missing file.
#pragma once

struct LevelGrid;
struct World;

// Reads the level file and hands its bytes to LevelGrid::loadLevel: 1 on success, 0 when the
// file cannot be opened or holds fewer than 24000 bytes (the status record is reset either way).
int readLevelFile(LevelGrid& grid, const char* path);

// Loads level n from its file into the world (world/level_file.h says what a load does): 1 on
// success, 0 on failure.
int startLevel(World& world, int levelNumber);

// The level in play from its file again, as R restarts it: loaded like any level, then with the
// lives it had and no dialog pending. 1 on success; 0, with the world untouched, when the file
// can no longer be read whole.
int restartLevel(World& world);
