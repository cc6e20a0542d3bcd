// When the game hands memory back: once, a settling time after each change of what it shows.
#include "shell/memory_trim.h"

#include <gtest/gtest.h>

#include <vector>

#include "world/game_state.h"

namespace {

struct Shown {
    int32_t screen, briefing, level;
    int frames;
};

// The frames (counted from 1) after which the schedule trims, for runs of frames each showing
// one thing.
std::vector<int> trimFrames(const std::vector<Shown>& runs) {
    MemoryTrimSchedule schedule;
    std::vector<int> trims;
    int frame = 0;
    for (const Shown& run : runs) {
        for (int i = 0; i < run.frames; ++i) {
            ++frame;
            if (schedule.frameDrawn(run.screen, run.briefing, run.level)) trims.push_back(frame);
        }
    }
    return trims;
}

TEST(MemoryTrimTest, TrimsOnceForEachScreenItSettlesOn) {
    const int settle = MemoryTrimSchedule::SETTLE_FRAMES;
    struct Case {
        const char* what;
        std::vector<Shown> runs;
        std::vector<int> trims;
    };
    const Case cases[] = {
        {"the menu, for long", {{SCREEN_MENU, 0, 1, 5 * settle}}, {settle}},
        {"left just before settling",
         {{SCREEN_MENU, 0, 1, settle - 1}, {SCREEN_PLAY, 1, 1, 2}},
         {}},
        {"menu, then a level's briefing, then its play",
         {{SCREEN_MENU, 0, 1, settle}, {SCREEN_PLAY, 1, 11, settle}, {SCREEN_PLAY, 0, 11, settle}},
         {settle, 2 * settle, 3 * settle}},
        {"the next level",
         {{SCREEN_PLAY, 0, 3, settle + 4}, {SCREEN_PLAY, 0, 4, settle}},
         {settle, 2 * settle + 4}},
        {"back to a screen shown before",
         {{SCREEN_MENU, 0, 1, 10}, {SCREEN_CREDITS, 0, 1, 10}, {SCREEN_MENU, 0, 1, settle}},
         {20 + settle}},
    };
    for (const Case& c : cases) EXPECT_EQ(trimFrames(c.runs), c.trims) << c.what;
}

}  // namespace
