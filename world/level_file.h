// The level switch on a level's bytes: the 400 Cell records of a level file go into a world, the
// beam starts at the new turret and the bulldozer is found. Reading the file from the disk is the
// program's part (game/level_load.h), so the rules link no file access.
#pragma once

#include <cstddef>

struct World;

// Loads a level's bytes (the caller read them) into the world: 1 on success, 0 for fewer than
// 24000 bytes. On success the beam starts at the new turret, the bulldozer is found and
// levelNumber is n; a failed load has reset the status record all the same (LevelGrid::loadLevel).
// Either way the world's levelAsked is n.
int startLevel(World& world, int levelNumber, const unsigned char* bytes, size_t size);

// The file name a level is read from: "data/level<n>.map", relative to the working directory.
void levelFileName(int levelNumber, char (&name)[256]);
