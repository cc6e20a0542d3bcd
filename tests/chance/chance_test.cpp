// The random players on small levels built square by square: a box one push from the win, a
// bulldozer shut in, a bulldozer burning up in the beam. The tallies must count what the runs
// did, be the same on any thread count, and a winning run's key script must win in the simulator.
#include "tools/chance/chance.h"

#include <sys/wait.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "platform/platform.h"
#include "tests/read_file.h"
#include "tests/world/puzzle_boards.h"
#include "tests/world/world_fixture.h"
#include "world/level_file.h"

using namespace testworld;
using nlohmann::json;

namespace {

using testfiles::slurp;

// Standing in the beam with no heat to spare: lost in the first frames whatever the keys.
void burntUp() {
    at(5, 5) = turret(3, 2);
    at(1, 18) = balloon();
    at(7, 7) = bulldozer(1, 0);
}

std::unique_ptr<World> levelOf(void (*build)()) {
    resetWorld(testWorld);
    build();
    auto level = std::make_unique<World>();
    const std::vector<unsigned char> bytes = boardBytes();
    EXPECT_EQ(startLevel(*level, 1, bytes.data(), bytes.size()), 1);
    level->state.lives = START_LIVES;
    level->state.screen = SCREEN_PLAY;
    return level;
}

TEST(Chance, TalliesCountWhatTheRunsDid) {
    enum Expect { SOME_WIN, NONE_ENDS, ALL_LOST };
    struct Case {
        const char* name;
        void (*build)();
        Expect expect;
    };
    const Case cases[] = {
        {"one push from the win", [] { mirrorPuzzle(1); }, SOME_WIN},
        {"a walk and a push from the win", [] { mirrorPuzzle(4); }, SOME_WIN},
        {"shut in", shutIn, NONE_ENDS},
        {"burnt up", burntUp, ALL_LOST},
    };
    chance::Options options;
    options.runs = 40;
    options.frames = 600;
    for (const Case& c : cases) {
        const auto level = levelOf(c.build);
        for (chance::Player p : chance::PLAYERS) {
            SCOPED_TRACE(std::string(c.name) + ", " + chance::playerName(p));
            const chance::Tally t = chance::playRuns(*level, 1, p, options);
            EXPECT_EQ(t.runs, options.runs);
            switch (c.expect) {
                case SOME_WIN:
                    EXPECT_GT(t.completed, 0);
                    EXPECT_GE(t.firstCompleted, 0);
                    break;
                case NONE_ENDS:
                    EXPECT_EQ(t.completed, 0);
                    EXPECT_EQ(t.dead, 0);
                    EXPECT_EQ(t.firstCompleted, -1);
                    break;
                case ALL_LOST:
                    EXPECT_EQ(t.completed, 0);
                    EXPECT_EQ(t.dead, options.runs);
                    break;
            }
        }
    }
}

// A run ends at its frame limit, at the win, or where the bulldozer is lost; its keys are the
// same from the same seed and differ from another seed's.
TEST(Chance, ARunIsItsSeedsAndEndsWhereItShould) {
    const auto open = levelOf(shutIn);
    const auto lost = levelOf(burntUp);
    for (chance::Player p : chance::PLAYERS) {
        SCOPED_TRACE(chance::playerName(p));
        const chance::RunOutcome a = chance::playRun(*open, p, 7, 500);
        const chance::RunOutcome b = chance::playRun(*open, p, 7, 500);
        const chance::RunOutcome other = chance::playRun(*open, p, 8, 500);
        EXPECT_EQ(a.frames, 500);
        ASSERT_EQ(a.events.size(), b.events.size());
        for (size_t i = 0; i < a.events.size(); ++i) {
            EXPECT_EQ(a.events[i].frame, b.events[i].frame);
            EXPECT_EQ(a.events[i].code, b.events[i].code);
            EXPECT_EQ(a.events[i].down, b.events[i].down);
        }
        bool differ = a.events.size() != other.events.size();
        for (size_t i = 0; !differ && i < a.events.size(); ++i) {
            differ = a.events[i].frame != other.events[i].frame ||
                     a.events[i].code != other.events[i].code;
        }
        EXPECT_TRUE(differ);
        const chance::RunOutcome burnt = chance::playRun(*lost, p, 7, 500);
        EXPECT_TRUE(burnt.dead);
        EXPECT_LT(burnt.frames, 50);
    }
}

TEST(Chance, TheTallyIsTheSameOnOneThreadAndOnMany) {
    const auto level = levelOf([] { mirrorPuzzle(4); });
    chance::Options options;
    options.runs = 60;
    options.frames = 400;
    for (chance::Player p : chance::PLAYERS) {
        SCOPED_TRACE(chance::playerName(p));
        options.threads = 1;
        const chance::Tally one = chance::playRuns(*level, 1, p, options);
        options.threads = 5;
        const chance::Tally many = chance::playRuns(*level, 1, p, options);
        EXPECT_EQ(one.completed, many.completed);
        EXPECT_EQ(one.dead, many.dead);
        EXPECT_EQ(one.firstCompleted, many.firstCompleted);
        // Not every run wins: the runs differ from each other.
        EXPECT_LT(one.completed, options.runs);
    }
}

// Standing in the beam at the start, with `heat` to lose: the bulldozer drives right out of it,
// up, and pushes the box of the mirror puzzle left onto the mirror square.
void outOfTheBeam(int heat) {
    mirrorPuzzle(1);
    at(10, 8) = Cell{};
    at(9, 9) = bulldozer(heat, 0);
}
const std::vector<chance::Order> OUT_OF_THE_BEAM = {
    {2, platform::KEY_RIGHT}, {20, platform::KEY_UP}, {40, platform::KEY_LEFT}};

// Late starts: a bulldozer with heat to spare may wait as long as it likes; one that must leave
// the beam soon has a slack of a few frames, and it is the first order that is lost.
TEST(Chance, LateOrdersAreLostOnlyWhereTimingMatters) {
    const auto cool = levelOf([] { outOfTheBeam(100); });
    const auto hot = levelOf([] { outOfTheBeam(30); });
    EXPECT_TRUE(chance::completesLate(*cool, OUT_OF_THE_BEAM, 0, 0));
    EXPECT_TRUE(chance::completesLate(*hot, OUT_OF_THE_BEAM, 0, 0));
    EXPECT_TRUE(chance::completesLate(*hot, OUT_OF_THE_BEAM, 1, 30));
    const chance::Slack loose = chance::lateSlack(*cool, OUT_OF_THE_BEAM, 30);
    EXPECT_EQ(loose.frames, 30);
    EXPECT_EQ(loose.lostOrder, -1);
    const chance::Slack tight = chance::lateSlack(*hot, OUT_OF_THE_BEAM, 30);
    EXPECT_GT(tight.frames, 0);
    EXPECT_LT(tight.frames, 30);
    EXPECT_EQ(tight.lostOrder, 0);
    EXPECT_FALSE(chance::completesLate(*hot, OUT_OF_THE_BEAM, 0, tight.frames + 1));
    // Without its push the level is not completed, however long it plays on.
    EXPECT_FALSE(chance::completesLate(*cool, {OUT_OF_THE_BEAM[0], OUT_OF_THE_BEAM[1]}, 0, 0));
    EXPECT_FALSE(chance::completesLate(*cool, {}, 0, 0));
}

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

ProgramRun run(const std::string& program, const std::string& args) {
    const std::string command = "'" + program + "' " + args + " >out 2>err";
    ProgramRun r;
    const int status = std::system(command.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp("out");
    r.err = slurp("err");
    return r;
}

// The program tallies every player on the level, names a winning run, and that run's key script
// completes the level in the simulator in its last frame, not before.
TEST(Chance, AWinningRunsScriptWinsInTheSimulator) {
    TempDir dir;
    resetWorld(testWorld);
    mirrorPuzzle(4);
    const std::vector<unsigned char> bytes = boardBytes();
    writeFile("data/level1.map", bytes.data(), bytes.size());
    const ProgramRun tally = run(GLIMMERHAUS_CHANCE, "--level 1 --runs 30 --frames 600");
    ASSERT_EQ(tally.exitCode, 0) << tally.err;
    std::smatch m;
    const std::regex line(R"(^level 1: masher \d+/30( \(run \d+\))? pusher (\d+)/30 \(run (\d+)\) )"
                          R"(tapper \d+/30( \(run \d+\))?\n$)");
    ASSERT_TRUE(std::regex_match(tally.out, m, line)) << tally.out;
    const ProgramRun script =
        run(GLIMMERHAUS_CHANCE, "--level 1 --frames 600 --script pusher:" + m[3].str());
    ASSERT_EQ(script.exitCode, 0) << script.err;
    int frames = 0;
    ASSERT_EQ(std::sscanf(script.out.c_str(),
                          "# glimmerhaus-chance: level 1, pusher run %*d: "
                          "completed in frame %d",
                          &frames),
              1)
        << script.out;
    writeFile("keys.txt", script.out.data(), script.out.size());
    for (int f : {frames, frames - 1}) {
        const ProgramRun sim =
            run(GLIMMERHAUS_SIM, "--level 1 --keys keys.txt --frames " + std::to_string(f));
        ASSERT_EQ(sim.exitCode, 0) << sim.err;
        const json game = json::parse(sim.out).at("game");
        EXPECT_EQ(game.at("completed"), f == frames ? 1 : 0) << "frame " << f;
        EXPECT_EQ(game.at("dead"), 0);
    }
}

// The program reads the key script from the folder named and prints the slack it finds.
TEST(Chance, TheProgramPrintsTheSlackOfAKeyScript) {
    const auto hot = levelOf([] { outOfTheBeam(30); });
    const chance::Slack slack = chance::lateSlack(*hot, OUT_OF_THE_BEAM, 30);
    TempDir dir;
    const std::vector<unsigned char> bytes = boardBytes();
    writeFile("data/level1.map", bytes.data(), bytes.size());
    const std::string keys =
        "1 SPACE down\n2 SPACE up\n2 RIGHT down\n11 RIGHT up\n"
        "20 UP down\n29 UP up\n40 LEFT down\n50 LEFT up\n";
    writeFile("level01.keys", keys.data(), keys.size());
    const ProgramRun r = run(GLIMMERHAUS_CHANCE, "--level 1 --late .");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "level 1: every order may start " + std::to_string(slack.frames) +
                         " frames late; " + std::to_string(slack.frames + 1) +
                         " frames late the order in frame 2 is lost\n");
}

TEST(Chance, TheProgramRefusesBadArguments) {
    TempDir dir;
    resetWorld(testWorld);
    shutIn();
    const std::vector<unsigned char> bytes = boardBytes();
    writeFile("data/level1.map", bytes.data(), bytes.size());
    // A move a few days into the play.
    mkdir("late", 0755);
    const std::string keys = "1 SPACE down\n2 SPACE up\n9000000 UP down\n";
    writeFile("late/level01.keys", keys.data(), keys.size());
    struct Case {
        const char* args;
        int exitCode;
    };
    const Case cases[] = {
        {"--level 1 --runs 2 --frames 50", 0},
        {"--level 2 --runs 2", 1},
        {"--levels 1-2 --runs 2", 1},
        {"--level 1-2", 2},
        {"--levels 2-1", 2},
        {"--runs 0", 2},
        {"--frames x", 2},
        {"--players masher,dancer", 2},
        {"--script tapper", 2},
        {"--levels 1-3 --script tapper:1", 2},
        {"--seed", 2},
        {"--level 1 --late .", 1},
        {"--level 1 --late late", 1},
        {"--level 1 --late . --script masher:1", 2},
        {"--level 1 --late . --most-late 0", 2},
        {"--speed 3", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ProgramRun r = run(GLIMMERHAUS_CHANCE, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        if (c.exitCode == 2) {
            EXPECT_TRUE(r.out.empty());
        }
        if (c.exitCode != 0) {
            EXPECT_FALSE(r.err.empty());
        }
    }
}

}  // namespace
