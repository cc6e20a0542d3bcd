#include "shell/memory_trim.h"

namespace {

bool sameScreen(const GameState& a, const GameState& b) {
    return a.screen == b.screen && a.briefing == b.briefing && a.levelNumber == b.levelNumber &&
           a.completed == b.completed && a.dead == b.dead;
}

}  // namespace

MemoryTrim MemoryTrimSchedule::frameDrawn(const GameState& state) {
    if (!started_ || !sameScreen(state, shown_)) {
        started_ = true;
        shown_ = state;
        frames_ = 0;
    }
    ++frames_;
    if (frames_ == SETTLE_FRAMES) return MemoryTrim::Settled;
    if (frames_ > SETTLE_FRAMES && (frames_ - SETTLE_FRAMES) % UNUSED_FRAMES == 0) {
        return MemoryTrim::Unused;
    }
    return MemoryTrim::None;
}
