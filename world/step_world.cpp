// The simulation step and explosions: slides, arrivals and bounces, regained endurance, fuses,
// explosions and keg blasts, the bulldozer's heading, the balloons' bob and the balls' roll.
#include "world/step_world.h"

#include <cmath>

#include "world/game_state.h"
#include "world/level_grid.h"
#include "world/sound_ids.h"
#include "world/sound_port.h"
#include "world/wrap_add.h"

namespace {

int signOf(float v) {
    return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
}

float clampSlide(float v) {
    if (v > SLIDE_LIMIT) return SLIDE_LIMIT;
    if (v < -SLIDE_LIMIT) return -SLIDE_LIMIT;
    return v;
}

bool atEdge(float v) {
    return v == SLIDE_LIMIT || v == -SLIDE_LIMIT;
}

// A keg's blast reaches its square's real neighbours, in this order.
struct Offset {
    int dx, dy;
};
constexpr Offset BLAST_NEIGHBOURS[8] = {{+1, 0},  {-1, 0},  {0, +1},  {0, -1},
                                        {+1, +1}, {-1, +1}, {+1, -1}, {-1, -1}};

// Slides the object on square i; true when it has crossed into the square ahead. A square off
// the board counts as occupied, so an object at the board's edge bounces.
bool slideObject(LevelGrid& grid, int i) {
    Cell& c = grid.cells[i];
    const int sx = signOf(c.velX);
    const int sy = signOf(c.velY);
    const int aheadColumn = i % GRID_SIZE + sx;
    const int aheadRow = i / GRID_SIZE + sy;
    const bool aheadFree = onBoard(aheadColumn, aheadRow) &&
                           grid.cells[cellIndex(aheadColumn, aheadRow)].cellType == CELL_EMPTY;

    c.slideX = clampSlide(c.slideX + c.velX);
    c.slideY = clampSlide(c.slideY + c.velY);

    if (c.motion == MOTION_SLIDING && (atEdge(c.slideX) || atEdge(c.slideY))) {
        if (!aheadFree) {
            c.velX = -c.velX;
            c.velY = -c.velY;
            return false;
        }
        grid.moveCell(i, sx, sy);
        Cell& moved = grid.cells[cellIndex(aheadColumn, aheadRow)];
        moved.slideX = moved.velX - moved.slideX;
        moved.slideY = moved.velY - moved.slideY;
        moved.motion = MOTION_SETTLING + MOTION_ARRIVED;
        return true;
    }
    if (c.motion == MOTION_SETTLING && std::fabs(c.slideX) <= REST_THRESHOLD &&
        std::fabs(c.slideY) <= REST_THRESHOLD) {
        if (c.param == ROLL_ON) {
            c.motion = MOTION_SLIDING;
            c.slideX = 0.0f;
            c.slideY = 0.0f;
            if (!aheadFree) {
                c.velX = -c.velX;
                c.velY = -c.velY;
            }
        } else {
            c.velX = 0.0f;
            c.velY = 0.0f;
            c.motion = MOTION_REST;
        }
    }
    return false;
}

// Turns the heading 10 degrees toward the target, the short way between 270 and 0.
void turnHeading(Cell& c) {
    if (c.animB == c.animA) return;
    if (c.animB >= 270.0f && c.animA == 0.0f) {
        c.animB += HEADING_STEP;
        if (c.animB >= 360.0f) c.animB = 0.0f;
    } else if (c.animB <= 0.0f && c.animA == 270.0f) {
        c.animB -= HEADING_STEP;
        if (c.animB <= -90.0f) c.animB = 270.0f;
    } else {
        if (c.animB < c.animA) c.animB += HEADING_STEP;
        if (c.animB > c.animA) c.animB -= HEADING_STEP;
    }
}

}  // namespace

void LevelGrid::stepWorld() {
    for (int i = 0; i < CELL_COUNT; ++i) {
        Cell& c = cells[i];
        if (c.motion >= MOTION_ARRIVED) continue;
        if (c.motion == MOTION_REST) {
            c.slideX = 0.0f;
            c.slideY = 0.0f;
            c.velX = 0.0f;
            c.velY = 0.0f;
        }
        // Regained endurance may pass enduranceMax: it is not clamped.
        if (c.enduranceMax != 0 && c.endurance < c.enduranceMax) {
            c.endurance = wrapAdd(c.endurance, c.enduranceRegen);
        }
        if (c.motion >= 1 && c.motion < MOTION_ARRIVED) {
            // A moved object has left square i empty: nothing more to do here this step.
            if (slideObject(*this, i)) continue;
        }
        // A lit fuse always burns down; regained endurance does not put it out.
        if (c.enduranceMax != 0) {
            if (c.endurance <= 0 && c.fuse == 0.0f) c.fuse = FUSE_LENGTH;
            if (c.fuse > 0.0f) {
                c.fuse -= FUSE_DECREMENT;
                if (c.fuse <= 0.0f) explodeCell(i);
            }
        }
        if (c.cellType == CELL_EXPLOSION) {
            c.animB += c.fuse;
            if (c.animB >= c.animA) c.fuse *= EXPLOSION_SHRINK_FACTOR;
            if (c.animB <= 0.0f) clearCell(i);
        }
        if (c.cellType == CELL_BULLDOZER) turnHeading(c);
        if (c.cellType == CELL_BALLOON) {
            c.animA += BOB_PHASE_STEP;
            c.animB = static_cast<float>(std::sin(static_cast<double>(c.animA * BOB_FACTOR)));
        }
        if (c.cellType == CELL_METAL_BALL) {
            c.animA += c.velX;
            c.animB += c.velY;
        }
    }
    for (Cell& c : cells) {
        if (c.motion > MOTION_ARRIVED) c.motion -= MOTION_ARRIVED;
    }
}

void LevelGrid::explodeCell(int index) {
    Cell& c = cells[index];
    if (gameState != nullptr) {
        GameState& state = *gameState;
        if (c.cellType == CELL_BULLDOZER) {
            // Once the level is won the bulldozer cannot be lost.
            if (state.completed != 0) return;
            state.dead = 1;
            state.lives = wrapAdd(state.lives, -1);
            if (state.lives <= 0) state.gameOver = 1;
        } else if (c.cellType == CELL_BALLOON) {
            state.targetsHit = wrapAdd(state.targetsHit, 1);
            if (state.targetsHit >= state.targetsTotal && state.dead == 0) state.completed = 1;
        } else if (c.cellType == CELL_TURRET) {
            state.turretGone = 1;
        }
    }

    const int32_t exploded = c.cellType;
    clearCell(index);
    c.param = exploded;
    sfx::playSound(sounds, exploded == CELL_POWDER_KEG ? SND_EXPBIG : SND_EXP, 0);
    c.cellType = CELL_EXPLOSION;
    c.animA = EXPLOSION_PEAK;
    c.animB = EXPLOSION_START_SIZE;
    c.fuse = EXPLOSION_GROWTH;
    if (exploded != CELL_POWDER_KEG) return;

    c.animA = KEG_EXPLOSION_PEAK;
    c.animB = KEG_EXPLOSION_START_SIZE;
    const int column = index % GRID_SIZE;
    const int row = index / GRID_SIZE;
    for (const Offset& o : BLAST_NEIGHBOURS) {
        if (!onBoard(column + o.dx, row + o.dy)) continue;
        const int n = cellIndex(column + o.dx, row + o.dy);
        // Each test sees what the tests before it left: a neighbour that has just exploded is
        // an explosion without the mark and is not cleared.
        if (cells[n].cellType == CELL_BULLDOZER) explodeCell(n);
        if (cells[n].cellType == CELL_BALLOON) explodeCell(n);
        if (cells[n].cellType == CELL_TURRET) explodeCell(n);
        if (cells[n].param2 == BLAST_MARK) {
            // A marked keg is lit, not set off at once; anything else marked simply vanishes.
            if (cells[n].cellType == CELL_POWDER_KEG) {
                cells[n].fuse = FUSE_LENGTH;
            } else {
                clearCell(n);
            }
        }
    }
}
