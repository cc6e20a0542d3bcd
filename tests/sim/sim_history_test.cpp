// The game's undo history, which the simulator's session keeps as the game's does, changes nothing
// the simulator prints while no undo or restart key is pressed: every shipped solution, played
// with the history and without it, prints the same line for every frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/play_frame.h"
#include "game/undo_history.h"
#include "tests/test_world.h"
#include "tools/sim/sim.h"
#include "world/world.h"

namespace {

struct Played {
    std::vector<std::string> lines;
    int mostOrders = 0;  // the most orders the history held at once
};

Played play(int level, const std::vector<KeyEvent>& events, int frames, UndoHistory* history) {
    Played out;
    resetGameLogic(testWorld, testSession);
    testSession.undo = history;
    sim::RecordingSoundPort sounds;
    testWorld.grid.sounds = &sounds;
    const FrameHost host = sim::virtualClockHost();
    testHost = host;
    EXPECT_EQ(sim::startPlay(testWorld, level), 1) << "level " << level;
    size_t next = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        sounds.calls.clear();
        sim::runFrame(testWorld, testSession, host, events, next, frame);
        std::string line;
        sim::appendFrameJson(line, frame, testWorld, testSession, sounds.calls);
        out.lines.push_back(line);
        if (history != nullptr) out.mostOrders = std::max(out.mostOrders, history->steps());
    }
    testWorld.grid.sounds = nullptr;
    testHost = FrameHost{};
    testSession.undo = &testUndoHistory;
    return out;
}

TEST(SimHistory, EveryShippedSolutionPrintsTheSameLinesWithTheHistoryAndWithout) {
    char* old = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(GLIMMER_BUILD_DIR), 0) << "data/ lies in the build folder";
    int played = 0;
    for (int level = 1;; ++level) {
        const std::string name = std::string(GLIMMER_LEVELS_DIR) + "/solutions/level" +
                                 (level < 10 ? "0" : "") + std::to_string(level) + ".keys";
        std::ifstream file(name);
        if (!file) break;
        SCOPED_TRACE(name);
        std::stringstream text;
        text << file.rdbuf();
        std::smatch frames;
        const std::string script = text.str();
        ASSERT_TRUE(std::regex_search(script, frames, std::regex("--frames ([0-9]+)")));
        std::vector<KeyEvent> events;
        std::string error;
        ASSERT_TRUE(parseKeyScript(script, events, error)) << error;
        std::stable_sort(events.begin(), events.end(),
                         [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
        // On past the solution's end, while the level's last explosions die down.
        const int count = std::stoi(frames[1]) + 60;
        const Played with = play(level, events, count, &testUndoHistory);
        const Played without = play(level, events, count, nullptr);
        EXPECT_GT(with.mostOrders, 0) << "the solution's orders went into the history";
        ASSERT_EQ(with.lines.size(), without.lines.size());
        for (size_t f = 0; f < with.lines.size(); ++f) {
            // Whole lines of 400 squares: say only which frame differs.
            ASSERT_TRUE(with.lines[f] == without.lines[f]) << "frame " << f + 1 << " differs";
        }
        ++played;
    }
    EXPECT_GE(played, 1);
    EXPECT_EQ(chdir(old), 0);
    std::free(old);
}

}  // namespace
