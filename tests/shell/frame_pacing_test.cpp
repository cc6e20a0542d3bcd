// The waits between frames on a virtual clock: play frames start 30 ms apart and the menus 60
// times a second, with the wait slept (and its last milliseconds napped) rather than spun.
#include "shell/frame_pacing.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/frame_host.h"
#include "game/play_frame.h"
#include "game/screen_controller.h"
#include "tests/test_world.h"
#include "world/world.h"

namespace {

// A clock in microseconds: every read costs a little, and a sleep wakes a little late, as a real
// one does.
struct VirtualClock {
    uint64_t us = 0;
    uint32_t readCostUs = 50;
    uint32_t lateWakeUs = 0;
    int reads = 0;
    uint64_t sleptUs = 0;
    int naps = 0;
};
VirtualClock clock;

uint32_t readClock() {
    ++clock.reads;
    clock.us += clock.readCostUs;
    return static_cast<uint32_t>(clock.us / 1000);
}
void sleepOnClock(uint32_t ms) {
    const uint64_t slept = uint64_t{ms} * 1000 + clock.lateWakeUs;
    clock.us += slept;
    clock.sleptUs += slept;
}
// A nap of a fifth of a millisecond, as the real one takes.
void napOnClock() {
    ++clock.naps;
    clock.us += 200;
}

// A frame whose drawing takes a chosen time.
struct SlowDrawer : PlayDrawer {
    uint32_t workUs = 0;
    void drawWorld(const World&) override { clock.us += workUs; }
};

class FramePacing : public ::testing::Test {
  protected:
    void SetUp() override {
        clock = VirtualClock{};
        clock.us = 4294960000ull * 1000;  // a few seconds before the tick count wraps
        setWaitClock(WaitClock{readClock, sleepOnClock, 2, napOnClock});
        resetGameLogic(testWorld, testSession);
        gameState.screen = SCREEN_PLAY;
        testHost = FrameHost{readClock, waitForFrameCap, &drawer, nullptr};
    }
    void TearDown() override {
        setWaitClock(WaitClock{});
        testHost = FrameHost{};
    }
    SlowDrawer drawer;
};

TEST_F(FramePacing, PlayFramesStartThirtyMillisecondsApartAndTheWaitIsSlept) {
    struct Case {
        uint32_t workUs;
        uint32_t lateWakeUs;
        uint32_t gapMs;  // between frame starts
        uint32_t gapMaxMs;
    };
    const Case cases[] = {
        {0, 0, 30, 30},
        {7000, 0, 30, 30},
        {7000, 900, 30, 30},
        {27500, 0, 30, 30},
        // less than the poll margin left: no sleep at all, only naps
        {29000, 0, 30, 30},
        // a frame slower than the cap simply takes its time (and its reads)
        {41000, 0, 41, 42},
    };
    for (const Case& c : cases) {
        SetUp();
        drawer.workUs = c.workUs;
        clock.lateWakeUs = c.lateWakeUs;
        std::vector<uint32_t> starts;
        const int frames = 40;
        for (int f = 0; f < frames; ++f) {
            drawGameScreen(testWorld, testSession, testHost);
            starts.push_back(frameTick);
        }
        for (size_t i = 1; i < starts.size(); ++i) {
            EXPECT_GE(starts[i] - starts[i - 1], c.gapMs)
                << "work " << c.workUs << " us, frame " << i;
            EXPECT_LE(starts[i] - starts[i - 1], c.gapMaxMs)
                << "work " << c.workUs << " us, frame " << i;
        }
        // The wait is slept down to the last two milliseconds, and those are napped: a loop that
        // spun on the clock would read it every 50 us, forty times in those two milliseconds.
        const uint32_t waitUs = c.gapMs * 1000 > c.workUs ? c.gapMs * 1000 - c.workUs : 0;
        EXPECT_LE(clock.reads, frames * 20) << "work " << c.workUs << " us";
        if (waitUs > 0) {
            EXPECT_GE(clock.naps, frames - 1) << "work " << c.workUs << " us";
        }
        if (waitUs > 3000) {
            EXPECT_GE(clock.sleptUs, uint64_t{frames - 1} * (waitUs - 3000)) << "work " << c.workUs;
        }
    }
}

TEST_F(FramePacing, MenuTurnsAreHeldToTheirRate) {
    struct Case {
        uint32_t rate;
        uint32_t workUs;
        int framesInASecond;
    };
    const Case cases[] = {
        {ScreenPacer::FRAMES_PER_SECOND, 0, 60},
        {ScreenPacer::FRAMES_PER_SECOND, 3000, 60},
        {ScreenPacer::FRAMES_PER_SECOND, 16000, 60},
        {ScreenPacer::FRAMES_PER_SECOND, 25000, 40},
        {ScreenPacer::RESTING_FRAMES_PER_SECOND, 0, 30},
        {ScreenPacer::RESTING_FRAMES_PER_SECOND, 16000, 30},
        {ScreenPacer::RESTING_FRAMES_PER_SECOND, 40000, 25},
    };
    for (const Case& c : cases) {
        SetUp();
        ScreenPacer pacer;
        std::vector<uint32_t> starts;
        for (int turn = 0; turn < 200; ++turn) {
            pacer.startTurn(true, c.rate);
            starts.push_back(readClock());
            clock.us += c.workUs;
        }
        int inFirstSecond = 0;
        for (uint32_t s : starts) inFirstSecond += s - starts[0] < 1000 ? 1 : 0;
        EXPECT_EQ(inFirstSecond, c.framesInASecond) << c.rate << "/s, work " << c.workUs << " us";
        // Each gap one frame's share of the second give or take the millisecond a sleep may add;
        // the marks themselves do not drift, as the count above shows.
        const uint32_t workMs = c.workUs / 1000;
        const uint32_t shortest = 1000 / c.rate;
        for (size_t i = 1; i < starts.size(); ++i) {
            const uint32_t gap = starts[i] - starts[i - 1];
            EXPECT_GE(gap, workMs > shortest ? workMs : shortest) << c.rate << "/s, " << i;
            EXPECT_LE(gap, workMs > shortest + 2 ? workMs + 1 : shortest + 2)
                << c.rate << "/s, " << i;
        }
        // Slept whole, never polled: a few clock reads a turn.
        EXPECT_LE(clock.reads, 200 * 4) << c.rate << "/s, work " << c.workUs << " us";
    }
}

// The carousel starts to turn: the next frame comes a sixtieth of a second after the last
// resting one, not on the resting schedule, and the resting rate takes over again after.
TEST_F(FramePacing, AChangeOfRateStartsTheScheduleAfresh) {
    ScreenPacer pacer;
    for (int turn = 0; turn < 5; ++turn)
        pacer.startTurn(true, ScreenPacer::RESTING_FRAMES_PER_SECOND);
    const uint32_t resting = readClock();
    pacer.startTurn(true, ScreenPacer::FRAMES_PER_SECOND);  // at once: a new run
    EXPECT_LE(readClock() - resting, 1u);
    pacer.startTurn(true, ScreenPacer::FRAMES_PER_SECOND);
    const uint32_t turning = readClock();
    EXPECT_GE(turning - resting, 16u);
    EXPECT_LE(turning - resting, 18u);
    pacer.startTurn(true, ScreenPacer::RESTING_FRAMES_PER_SECOND);
    pacer.startTurn(true, ScreenPacer::RESTING_FRAMES_PER_SECOND);
    EXPECT_GE(readClock() - turning, 33u);
    EXPECT_LE(readClock() - turning, 35u);
}

TEST_F(FramePacing, PlayTurnsAreNotHeldAndStartTheMenuScheduleAfresh) {
    ScreenPacer pacer;
    pacer.startTurn(true);
    const uint32_t first = readClock();
    pacer.startTurn(false);  // play: its own cap paces it
    EXPECT_LE(readClock() - first, 1u);
    clock.us += 5000;
    pacer.startTurn(true);  // the first menu frame after play starts at once
    EXPECT_LE(readClock() - first, 6u);
    pacer.startTurn(true);
    EXPECT_GE(readClock() - first, 5u + 16u);
}

}  // namespace
