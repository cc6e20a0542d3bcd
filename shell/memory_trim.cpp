#include "shell/memory_trim.h"

bool MemoryTrimSchedule::frameDrawn(int32_t screen, int32_t briefing, int32_t level) {
    if (!started_ || screen != screen_ || briefing != briefing_ || level != level_) {
        started_ = true;
        screen_ = screen;
        briefing_ = briefing;
        level_ = level;
        frames_ = 0;
    }
    ++frames_;
    return frames_ == SETTLE_FRAMES;
}
