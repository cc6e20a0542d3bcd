// When the game hands memory back (platform/process_memory.h): a moment after it settles on what
// it shows — the main menu, a level's briefing, play, a page of help or the credits — once the
// renderer has built the shaders that screen draws with and the load buffers are gone. Once for
// each such change, never in the middle of one.
#pragma once

#include <cstdint>

class MemoryTrimSchedule {
  public:
    // Frames drawn on the same screen before the trim: the first frames of a screen build what it
    // draws with, the later ones only draw.
    static constexpr int SETTLE_FRAMES = 60;
    // Called once for each frame drawn, with the screen (SCREEN_*), whether a level's briefing
    // showed and the level's number; true after the frame that ends the settling.
    bool frameDrawn(int32_t screen, int32_t briefing, int32_t level);

  private:
    bool started_ = false;
    int32_t screen_ = 0;
    int32_t briefing_ = 0;
    int32_t level_ = 0;
    int frames_ = 0;  // frames drawn since the last change
};
