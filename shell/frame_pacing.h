// How the game waits between frames. Play holds each frame to the 30 ms cap (the game's pace);
// the menu, credits and help pages, which would otherwise run as fast as the loop turns, are
// held to 60 frames per second. The play cap sleeps until shortly before its mark and then naps
// in small steps until the tick count reaches it; the menus' wait is slept whole. A waiting game
// leaves the processor to others.
#pragma once

#include <cstdint>

// The clock the waits read and the sleep they take; the platform's unless a test sets its own.
struct WaitClock {
    uint32_t (*tickCount)() = nullptr;
    void (*sleepMs)(uint32_t ms) = nullptr;
    // The frame cap naps through its last milliseconds rather than sleeping them whole: a sleep
    // of whole milliseconds may wake late.
    uint32_t pollMargin = 2;
    void (*nap)() = nullptr;
};

void setWaitClock(const WaitClock& clock);  // nullptr members: the platform's
const WaitClock& waitClock();

// The frame cap's wait (FrameHost::waitMs): waits out the milliseconds still missing, sleeping
// all but the poll margin of them.
void waitForFrameCap(uint32_t missingMs);

// Real time spent in the waits since start, in nanoseconds (--stats leaves it out of the work).
extern uint64_t waitedNs;

// Holds the menu screens to a rate: frame k of a run of such frames starts no earlier than
// k * 1000 / rate ms after the run's first. A play frame, a frame that came late, or a change of
// rate starts a new run.
class ScreenPacer {
  public:
    // The help pages, the credits and a turning carousel: their models step once a frame.
    static constexpr uint32_t FRAMES_PER_SECOND = 60;
    // The main menu while its carousel rests: everything that moves then follows the clock, so
    // half the frames show the same motion for half the work.
    static constexpr uint32_t RESTING_FRAMES_PER_SECOND = 30;
    // Called at the start of each frame turn, saying whether it draws a held screen and at what
    // rate; waits first when the turn would start too soon after the last one.
    void startTurn(bool heldScreen, uint32_t framesPerSecond = FRAMES_PER_SECOND);

  private:
    bool running_ = false;
    uint32_t rate_ = FRAMES_PER_SECOND;
    uint32_t first_ = 0;  // tick of the run's first frame
    uint32_t count_ = 0;  // frames in the run so far
};
