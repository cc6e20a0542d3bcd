// The bulldozer's moves and pushes, and its heat alarm. A square off the board counts as
// occupied: a move toward it only turns the bulldozer, a push toward it is blocked.
#include "world/bulldozer.h"

#include "world/game_state.h"
#include "world/sound_ids.h"
#include "world/sound_port.h"

namespace {

// Heading in degrees for a request: 0 faces +y, 90 +x, 180 -y, 270 -x.
float headingFor(int dx, int dy, float current) {
    if (dx > 0) return 90.0f;
    if (dx < 0) return 270.0f;
    if (dy < 0) return 180.0f;
    if (dy > 0) return 0.0f;
    return current;
}

float speedToward(int d, float speed) {
    return d > 0 ? speed : (d < 0 ? -speed : 0.0f);
}

// The Cell at (column, row), or nullptr off the board.
Cell* squareAt(LevelGrid& grid, int column, int row) {
    return onBoard(column, row) ? &grid.cells[cellIndex(column, row)] : nullptr;
}

// Sets the velocity component along the request, leaving the other as it is.
void startSlide(Cell& c, int dx, int dy, float speed) {
    if (dx != 0) c.velX = speedToward(dx, speed);
    if (dy != 0) c.velY = speedToward(dy, speed);
    c.motion = MOTION_SLIDING;
}

}  // namespace

void DozerState::moveBulldozer(int dx, int dy) {
    Cell* b = cell();
    if (b == nullptr) return;
    // Still moving: the request is dropped.
    if (b->motion > 0 || b->velX != 0.0f || b->velY != 0.0f) return;

    b->animA = headingFor(dx, dy, 180.0f);

    Cell* ahead = squareAt(*grid, column + dx, row + dy);
    if (ahead == nullptr) return;
    if (ahead->cellType == CELL_EMPTY) {
        // Cut off a drag still running from an earlier push.
        sfx::stopSound(grid->sounds, SND_METALDRAG);
        startSlide(*b, dx, dy, BULLDOZER_SPEED);
        return;
    }
    if (ahead->cellType != CELL_METAL_BOX && ahead->cellType != CELL_POWDER_KEG) return;
    const Cell* beyond = squareAt(*grid, column + 2 * dx, row + 2 * dy);
    if (beyond == nullptr || beyond->cellType != CELL_EMPTY) return;

    startSlide(*b, dx, dy, BULLDOZER_SPEED);
    startSlide(*ahead, dx, dy, PUSH_SPEED);
    sfx::playSound(grid->sounds, ahead->cellType == CELL_METAL_BOX ? SND_METALDRAG : SND_WOODDRAG,
                   0);
}

void DozerState::checkHeat() {
    findBulldozer();
    const Cell* b = cell();
    // A bulldozer without a heat capacity cannot overheat and never sounds the alarm.
    if (b == nullptr || b->enduranceMax == 0) return;
    const double ratio = static_cast<double>(b->endurance) / static_cast<double>(b->enduranceMax);
    // Compared with the single-precision 0.3, so an exact 3/10 counts as below.
    const double threshold = static_cast<double>(HEAT_ALARM_RATIO);
    const bool completed = grid->gameState != nullptr && grid->gameState->completed != 0;
    if (ratio < threshold && !completed) sfx::keepLooping(grid->sounds, SND_ALARM);
    if (ratio > threshold) sfx::stopSound(grid->sounds, SND_ALARM);
}

void DozerState::findBulldozer() {
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (grid->cells[i].cellType == CELL_BULLDOZER) {
            column = i % GRID_SIZE;
            row = i / GRID_SIZE;
        }
    }
}

Cell* DozerState::cell() const {
    if (grid == nullptr || !onBoard(column, row)) return nullptr;
    return &grid->cells[cellIndex(column, row)];
}
