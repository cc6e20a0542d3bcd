// When the game hands memory back: everything, a settling time after each change of what it
// shows; what went unused, every few seconds after that while the screen lasts.
#include "shell/memory_trim.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "world/game_state.h"

namespace {

struct Shown {
    int32_t screen, briefing, level, completed, dead;
    int frames;
};

// The trims (frame counted from 1, and which) the schedule asks for over runs of frames each
// showing one thing.
std::vector<std::pair<int, MemoryTrim>> trims(const std::vector<Shown>& runs) {
    MemoryTrimSchedule schedule;
    std::vector<std::pair<int, MemoryTrim>> asked;
    int frame = 0;
    for (const Shown& run : runs) {
        GameState state;
        state.screen = run.screen;
        state.briefing = run.briefing;
        state.levelNumber = run.level;
        state.completed = run.completed;
        state.dead = run.dead;
        for (int i = 0; i < run.frames; ++i) {
            ++frame;
            state.spinAngle += 1.0f;  // what moves on a screen is no change of screen
            const MemoryTrim due = schedule.frameDrawn(state);
            if (due != MemoryTrim::None) asked.emplace_back(frame, due);
        }
    }
    return asked;
}

TEST(MemoryTrimTest, EverythingOnceAScreenSettlesThenWhatWentUnused) {
    const int settle = MemoryTrimSchedule::SETTLE_FRAMES;
    const int unused = MemoryTrimSchedule::UNUSED_FRAMES;
    const MemoryTrim all = MemoryTrim::Settled, idle = MemoryTrim::Unused;
    struct Case {
        const char* what;
        std::vector<Shown> runs;
        std::vector<std::pair<int, MemoryTrim>> trims;
    };
    const Case cases[] = {
        {"the menu, for long",
         {{SCREEN_MENU, 0, 1, 0, 0, settle + 2 * unused}},
         {{settle, all}, {settle + unused, idle}, {settle + 2 * unused, idle}}},
        {"left just before settling",
         {{SCREEN_MENU, 0, 1, 0, 0, settle - 1}, {SCREEN_PLAY, 1, 1, 0, 0, 2}},
         {}},
        {"menu, then a level's briefing, then its play",
         {{SCREEN_MENU, 0, 1, 0, 0, settle},
          {SCREEN_PLAY, 1, 11, 0, 0, settle},
          {SCREEN_PLAY, 0, 11, 0, 0, settle}},
         {{settle, all}, {2 * settle, all}, {3 * settle, all}}},
        {"the next level",
         {{SCREEN_PLAY, 0, 3, 0, 0, settle + 4}, {SCREEN_PLAY, 0, 4, 0, 0, settle}},
         {{settle, all}, {2 * settle + 4, all}}},
        {"a level won, a level lost",
         {{SCREEN_PLAY, 0, 3, 0, 0, 10},
          {SCREEN_PLAY, 0, 3, 1, 0, settle},
          {SCREEN_PLAY, 0, 3, 0, 1, settle}},
         {{10 + settle, all}, {10 + 2 * settle, all}}},
        {"back to a screen shown before",
         {{SCREEN_MENU, 0, 1, 0, 0, 10},
          {SCREEN_CREDITS, 0, 1, 0, 0, 10},
          {SCREEN_MENU, 0, 1, 0, 0, settle}},
         {{20 + settle, all}}},
    };
    for (const Case& c : cases) EXPECT_EQ(trims(c.runs), c.trims) << c.what;
}

}  // namespace
