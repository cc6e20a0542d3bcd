// When the game hands memory back (platform/process_memory.h): a moment after it settles on what
// it shows — the main menu, a level's briefing, play, a level won or lost, a page of help or the
// credits — once the renderer has built the shaders that screen draws with and the load buffers
// are gone; and while one screen lasts, every few seconds, whatever has gone unused since the
// last time (the shader compiler, after the screen needed one more shader).
#pragma once

#include <cstdint>

#include "world/game_state.h"

enum class MemoryTrim {
    None,
    Settled,  // everything the process holds and can read back
    Unused,   // only what nobody used since the last trim
};

class MemoryTrimSchedule {
  public:
    // Frames drawn on the same screen before the trim: the first frames of a screen build what it
    // draws with, the later ones only draw.
    static constexpr int SETTLE_FRAMES = 60;
    // Frames between the trims of what went unused, after the settling one (about 10 s of play).
    static constexpr int UNUSED_FRAMES = 300;
    // Called once for each frame drawn, with the game's state after it; says what to trim.
    MemoryTrim frameDrawn(const GameState& state);

  private:
    bool started_ = false;
    GameState shown_;  // the screen, briefing, level and outcome of the frames counted
    int frames_ = 0;   // frames drawn since the last change
};
