// The simulation step's constants, in world units and degrees per step. The step itself and the
// explosions are the grid's operations LevelGrid::stepWorld and LevelGrid::explodeCell
// (world/level_grid.h), defined in step_world.cpp.
#pragma once

#include <cstdint>

inline constexpr float SLIDE_LIMIT = 2.0f;
inline constexpr float REST_THRESHOLD = 0.00001f;
inline constexpr float FUSE_LENGTH = 10.0f;
inline constexpr float FUSE_DECREMENT = 1.0f;
inline constexpr float EXPLOSION_PEAK = 5.0f;
inline constexpr float EXPLOSION_START_SIZE = 2.0f;
inline constexpr float KEG_EXPLOSION_PEAK = 10.0f;
inline constexpr float KEG_EXPLOSION_START_SIZE = 4.0f;
inline constexpr float EXPLOSION_GROWTH = 0.75f;
inline constexpr float EXPLOSION_SHRINK_FACTOR = -0.5f;
inline constexpr float HEADING_STEP = 10.0f;
inline constexpr float BOB_PHASE_STEP = 2.0f;
inline constexpr float BOB_FACTOR = 0.05f;
