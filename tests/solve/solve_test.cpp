// The solver on small levels built square by square: one push wins, a walk and then a push, a
// bulldozer shut in with nothing to do, a budget too small. Every solution printed is replayed
// through glimmerhaus-sim, which must show the level completed, not dead, in the last frame and
// not before.
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/read_file.h"
#include "tests/world/puzzle_boards.h"
#include "tests/world/world_fixture.h"
#include "tools/solve/solver.h"
#include "world/level_file.h"

using namespace testworld;
using nlohmann::json;

namespace {

using testfiles::slurp;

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

// The burning crate with the bulldozer free to drive about while it burns: drives and waits
// are cut by the frame in which the crate's fuse burns out, and go on from there.
void burningCrateOpen() {
    mirrorPuzzle(1);
    at(8, 8) = Cell{
        .cellType = CELL_WOODEN_CRATE, .enduranceMax = 10, .endurance = 10, .beamRule = BEAM_STOP};
}

// shutIn without its walls: too many squares to drive to for a budget of a millionth of a second.
void openBoard() {
    at(5, 5) = turret(3, 2);
    at(1, 18) = balloon();
    at(10, 2) = bulldozer(100, 1);
}

// The mirror puzzle with the bulldozer on the far side of the beam: every way to the box crosses
// it, and the bulldozer, heated on the way, regains its endurance frame by frame.
void acrossTheBeam() {
    mirrorPuzzle(1);
    at(10, 8) = Cell{};
    at(12, 4) = bulldozer(100, 1);
}

// The box already turns the beam onto a balloon of forty, which bursts some thirty frames after
// the start whatever the bulldozer does: the first order wins as the world plays on.
void balloonInTheBeam() {
    mirrorPuzzle(4);
    at(9, 8) = Cell{};
    at(8, 8) = box();
    at(6, 10).enduranceMax = 40;
    at(6, 10).endurance = 40;
}

// The bulldozer starts in the beam, which heats it while it stands and while it waits.
void inTheBeam() {
    mirrorPuzzle(4);
    at(13, 8) = Cell{};
    at(9, 9) = bulldozer(90, 1);
}

class SolveTest : public WorldTest {
  protected:
    TempDir dir;

    // The board as the simulator loads level 1.
    std::unique_ptr<World> loaded() {
        auto level = std::make_unique<World>();
        const std::vector<unsigned char> bytes = boardBytes();
        EXPECT_EQ(startLevel(*level, 1, bytes.data(), bytes.size()), 1);
        level->state.lives = START_LIVES;
        return level;
    }

    void save() {
        const std::vector<unsigned char> bytes = boardBytes();
        writeFile("data/level1.map", bytes.data(), bytes.size());
    }

    // Runs the program in the test's folder; its output goes to `out` (a file in the folder
    // unless given).
    ProgramRun run(const std::string& program, const std::string& args,
                   const std::string& out = "") {
        const std::string target = out.empty() ? "'" + dir.path() + "/out'" : out;
        const std::string command =
            "'" + program + "' " + args + " >" + target + " 2>'" + dir.path() + "/err'";
        ProgramRun r;
        const int status = std::system(command.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = out.empty() ? slurp(dir.path() + "/out") : "";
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

// The orders of a still board computed on the board against every order played: the same states
// explored, the same solution to the frame, and each computed order played as well and found
// alike. Boards with drives across the beam, a heated bulldozer regaining its endurance, a crate
// burning, waits in a shut room.
TEST_F(SolveTest, ComputedOrdersPlayOutAsPlayedOnes) {
    struct Case {
        const char* name;
        void (*build)();
        solve::Outcome outcome;
    };
    const Case cases[] = {
        {"a walk, then the push", [] { mirrorPuzzle(4); }, solve::Outcome::SOLVED},
        {"across the beam", acrossTheBeam, solve::Outcome::SOLVED},
        {"standing in the beam", inTheBeam, solve::Outcome::SOLVED},
        {"waits for a crate to burn", burningCrate, solve::Outcome::SOLVED},
        {"drives while a crate burns", burningCrateOpen, solve::Outcome::SOLVED},
        {"a balloon burning in the beam", balloonInTheBeam, solve::Outcome::SOLVED},
        {"nothing to do", shutIn, solve::Outcome::NO_SOLUTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld(testWorld);
        c.build();
        const auto level = loaded();
        solve::Options options;
        options.threads = 2;
        options.shortcuts = false;
        const solve::Result played = solve::solve(*level, options);
        options.shortcuts = true;
        options.checkShortcuts = true;
        const solve::Result computed = solve::solve(*level, options);
        ASSERT_EQ(played.outcome, c.outcome);
        EXPECT_EQ(computed.outcome, c.outcome);
        EXPECT_GT(computed.computed, 0u);
        EXPECT_EQ(computed.shortcutFaults, 0u);
        EXPECT_EQ(computed.states, played.states);
        EXPECT_EQ(computed.frames, played.frames);
        ASSERT_EQ(computed.steps.size(), played.steps.size());
        for (size_t i = 0; i < played.steps.size(); ++i) {
            EXPECT_EQ(computed.steps[i].order, played.steps[i].order);
            EXPECT_EQ(computed.steps[i].endFrame, played.steps[i].endFrame);
        }
    }
}

// The command line: help, unknown options and values out of range, a level that can never be
// completed, output that cannot be written.
TEST_F(SolveTest, CommandLineFaultsEndWithAReason) {
    struct Case {
        const char* name;
        void (*build)();
        const char* args;
        const char* out;  // where stdout goes; "" a file
        int exitCode;
        const char* says;  // in stdout for exit 0, else in stderr
    };
    const Case cases[] = {
        {"help", [] {}, "--help", "", 0, "usage: glimmerhaus-solve"},
        {"help to a full disk", [] {}, "--help", "/dev/full", 2, "cannot write"},
        {"unknown option", [] {}, "--bogus", "", 2, "unknown option --bogus"},
        {"unknown option with a value", [] {}, "--bogus 3", "", 2, "unknown option --bogus"},
        {"negative level", [] {}, "--level -3", "", 2, "bad value for --level: -3"},
        {"level past the last", [] {}, "--level 12", "", 2, "bad value for --level: 12"},
        {"level not a number", [] {}, "--level x", "", 2, "bad value for --level: x"},
        {"missing value", [] {}, "--time", "", 2, "missing value after --time"},
        // Without a wall the board has many thousands of squares' states: this ends only
        // because a level without a balloon is known unsolvable from the start.
        {"no balloon",
         [] {
             at(5, 5) = turret(3, 2);
             at(10, 2) = bulldozer(100, 1);
         },
         "--time 5", "", 1, "no balloon"},
        {"solution to a full disk", [] { mirrorPuzzle(1); }, "", "/dev/full", 2,
         "cannot write the key script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld(testWorld);
        c.build();
        save();
        const ProgramRun r = run(GLIMMERHAUS_SOLVE, c.args, c.out);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        const std::string& said = c.exitCode == 0 ? r.out : r.err;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        if (c.exitCode == 2 && std::string(c.args) != "--help") {
            // One line: the reason.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

}  // namespace
