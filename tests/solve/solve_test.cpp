// The solver on small levels built square by square: one push wins, a walk and then a push, a
// bulldozer shut in with nothing to do, a budget too small. Every solution printed is replayed
// through glimmerhaus-sim, which must show the level completed, not dead, in the last frame and
// not before.
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/world/puzzle_boards.h"
#include "tests/world/world_fixture.h"
#include "tools/solve/solver.h"
#include "world/level_file.h"

using namespace testworld;
using nlohmann::json;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The push can only come once a crate in the beam, on the square the box must go to, has burnt
// and its explosion has died down; the bulldozer is walled in, so it can only wait for it.
void burningCrate() {
    mirrorPuzzle(1);
    at(8, 8) = Cell{
        .cellType = CELL_WOODEN_CRATE, .enduranceMax = 10, .endurance = 10, .beamRule = BEAM_STOP};
    at(10, 7) = wall();
    at(10, 9) = wall();
    at(11, 8) = wall();
}

// shutIn without its walls: too many squares to drive to for a budget of a millionth of a second.
void openBoard() {
    at(5, 5) = turret(3, 2);
    at(1, 18) = balloon();
    at(10, 2) = bulldozer(100, 1);
}

class SolveTest : public WorldTest {
  protected:
    TempDir dir;

    void save() {
        const std::vector<unsigned char> bytes = boardBytes();
        writeFile("data/level1.map", bytes.data(), bytes.size());
    }

    ProgramRun run(const std::string& program, const std::string& args) {
        const std::string command =
            "'" + program + "' " + args + " >'" + dir.path() + "/out' 2>'" + dir.path() + "/err'";
        ProgramRun r;
        const int status = std::system(command.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(dir.path() + "/out");
        r.err = slurp(dir.path() + "/err");
        return r;
    }

    // The simulator's state after `frames` frames of the key script.
    json simulate(const std::string& script, int frames) {
        writeFile("keys.txt", script.data(), script.size());
        const ProgramRun r =
            run(GLIMMERHAUS_SIM, "--level 1 --keys keys.txt --frames " + std::to_string(frames));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out.empty() ? json() : json::parse(r.out);
    }
};

// The figures the script's header gives: moves, pushes, waits, frames.
std::vector<int> headerFigures(const std::string& script) {
    int moves = -1, pushes = -1, waits = -1, frames = -1, level = -1;
    std::sscanf(script.c_str(),
                "# glimmerhaus-solve: level %d in %d moves (%d pushes, %d waits), %d frames",
                &level, &moves, &pushes, &waits, &frames);
    return {moves, pushes, waits, frames};
}

TEST_F(SolveTest, TheProgramsSolutionsReplayInTheSimulatorToACompletedLevel) {
    struct Case {
        const char* name;
        void (*build)();
        const char* args;
        int exitCode;
        int moves, pushes, waits;
    };
    const Case cases[] = {
        {"one push wins", [] { mirrorPuzzle(1); }, "", 0, 1, 1, 0},
        {"a walk, then the push", [] { mirrorPuzzle(4); }, "--threads 3", 0, 4, 1, 0},
        // The crate burns in frames 1 to 5, explodes in frame 14 and its explosion is gone in
        // frame 31: four waits of 9 frames from frame 2 on, then the push.
        {"waits for a crate to burn", burningCrate, "", 0, 1, 1, 4},
        // Finite only because a balloon's bob is no part of a state: else every wait is new.
        {"nothing to do", shutIn, "--time 20", 1, 0, 0, 0},
        {"budget too small", openBoard, "--time 0.000001", 3, 0, 0, 0},
        {"no such level", [] {}, "--level 2", 2, 0, 0, 0},
        {"bad budget", [] {}, "--memory 0", 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld(testWorld);
        c.build();
        save();
        const ProgramRun r = run(GLIMMERHAUS_SOLVE, c.args);
        ASSERT_EQ(r.exitCode, c.exitCode) << r.err;
        if (c.exitCode != 0) {
            EXPECT_TRUE(r.out.empty());
            EXPECT_FALSE(r.err.empty());
            continue;
        }
        const std::vector<int> figures = headerFigures(r.out);
        EXPECT_EQ(figures[0], c.moves);
        EXPECT_EQ(figures[1], c.pushes);
        EXPECT_EQ(figures[2], c.waits);
        const int frames = figures[3];
        ASSERT_GT(frames, 1);
        const json last = simulate(r.out, frames);
        EXPECT_EQ(last["game"]["completed"], 1);
        EXPECT_EQ(last["game"]["dead"], 0);
        // The script's timing is the solver's to the frame: one frame less is not enough.
        EXPECT_EQ(simulate(r.out, frames - 1)["game"]["completed"], 0);
    }
}

// Several shortest solutions (the walk can turn at different squares round two walls): the
// threads share out the states differently, the solution stays the same.
TEST_F(SolveTest, TheSearchIsTheSameOnOneThreadAndOnMany) {
    mirrorPuzzle(1);
    at(10, 8) = Cell{};
    at(12, 10) = bulldozer(100, 1);  // two rows down, two columns right of the pushing square
    at(11, 9) = wall();
    auto level = std::make_unique<World>();
    const std::vector<unsigned char> bytes = boardBytes();
    ASSERT_EQ(startLevel(*level, 1, bytes.data(), bytes.size()), 1);
    level->state.lives = START_LIVES;
    std::vector<solve::Step> first;
    for (int threads : {1, 2, 7}) {
        SCOPED_TRACE(threads);
        solve::Options options;
        options.threads = threads;
        const solve::Result r = solve::solve(*level, options);
        ASSERT_EQ(r.outcome, solve::Outcome::SOLVED);
        EXPECT_TRUE(r.verified);
        EXPECT_EQ(r.moves(), 5);
        EXPECT_TRUE(solve::replayCompletes(*level, solve::keyEvents(r), r.frames));
        EXPECT_FALSE(solve::replayCompletes(*level, solve::keyEvents(r), r.frames - 1));
        if (first.empty()) first = r.steps;
        ASSERT_EQ(r.steps.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(r.steps[i].order, first[i].order);
            EXPECT_EQ(r.steps[i].endFrame, first[i].endFrame);
        }
    }
}

}  // namespace
