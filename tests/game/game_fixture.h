// The frame-logic tests' fixture: the world fixture plus a fake millisecond clock that the frame
// cap advances, and key helpers.
#pragma once

#include "game/frame_host.h"
#include "game/input_state.h"
#include "game/play_frame.h"
#include "game/screen_controller.h"
#include "platform/platform.h"
#include "tests/world/world_fixture.h"

namespace testgame {

inline uint32_t fakeClock = 0;
inline std::vector<uint32_t> waits;
inline uint32_t readFakeClock() {
    return fakeClock;
}
// The clock moves by exactly what the frame cap asks for, so the cap needs one wait per frame. One
// that never lets its frame go would wait for ever: past this many waits in one frame the test
// fails, and the clock jumps a second ahead so that the frame ends.
inline constexpr int WAITS_PER_FRAME_LIMIT = 100;
inline int waitsInFrame = 0;
inline uint32_t frameOfWaits = 0;
// The session whose frames the clock serves (the tests' own unless a test plays another).
inline const PlaySession* clockSession = &testSession;
inline void waitFakeClock(uint32_t ms) {
    const uint32_t frameTick = clockSession->frameTick;
    if (frameTick != frameOfWaits) {
        frameOfWaits = frameTick;
        waitsInFrame = 0;
    }
    if (++waitsInFrame > WAITS_PER_FRAME_LIMIT) {
        ADD_FAILURE() << "the frame cap started at tick " << frameTick << " still waits after "
                      << WAITS_PER_FRAME_LIMIT << " waits; the clock stands at " << fakeClock;
        waitsInFrame = 0;
        fakeClock += 1000;
        return;
    }
    waits.push_back(ms);
    fakeClock += ms;
}

class GameTest : public testworld::WorldTest {
  protected:
    void SetUp() override {
        testworld::WorldTest::SetUp();
        resetGameLogic(testWorld, testSession);
        fakeClock = 0;
        waits.clear();
        waitsInFrame = 0;
        frameOfWaits = 0;
        clockSession = &testSession;
        FrameHost host;
        host.tickCount = readFakeClock;
        host.waitMs = waitFakeClock;
        testHost = host;
    }
    void TearDown() override {
        testHost = FrameHost{};
        testworld::WorldTest::TearDown();
    }

    static void hold(uint8_t code) { keyState.keys[code] = 1; }
    static void release(uint8_t code) { keyState.keys[code] = 0; }
    // One frame of the controller with `code` held, then let go before the next.
    void tap(uint8_t code) {
        hold(code);
        frame();
        release(code);
    }
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) runScreenController(testWorld, testSession, testHost);
    }
    // Live play on the board as it stands.
    static void play() {
        gameState.screen = SCREEN_PLAY;
        gameState.briefing = 0;
        gameState.lives = 5;
    }
};

}  // namespace testgame
