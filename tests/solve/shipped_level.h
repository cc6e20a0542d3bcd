// A shipped level from the build's data folder, loaded the simulator's way (five lives, the
// in-game screen, the uncle's dialog up), for the solver's tests and benchmark.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "world/level_file.h"
#include "world/world.h"

// nullptr when the level file cannot be loaded.
inline std::unique_ptr<World> loadShippedLevel(int level) {
    char path[512];
    std::snprintf(path, sizeof path, "%s/level%d.map", GLIMMER_DATA_DIR, level);
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    auto world = std::make_unique<World>();
    if (startLevel(*world, level, bytes.data(), bytes.size()) == 0) return nullptr;
    world->state.lives = START_LIVES;
    world->state.screen = SCREEN_PLAY;
    return world;
}
