// glimmerhaus-sim end to end: a small crafted level and a key script run through the real
// program, its JSON Lines read back and the outcome checked.
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/read_file.h"
#include "tests/world/puzzle_boards.h"
#include "tests/world/world_fixture.h"

using namespace testworld;
using nlohmann::json;

namespace {

// exitCode stays -1 unless the program exits by itself. frames holds one object per line of
// stdout, so an index matches a frame number (less one) only when every frame is printed.
struct SimRun {
    int exitCode = -1;
    std::vector<json> frames;
    std::string err;
};

using testfiles::slurp;

class SimTest : public WorldTest {
  protected:
    TempDir dir;

    // Runs the program through the shell and waits for it. args goes in unquoted so that the shell
    // splits it into words; a file name with a space would not arrive whole. Relative names such
    // as keys.txt and data/level1.map work because the program inherits the test's working
    // directory. Each run overwrites the output files of the one before.
    SimRun runSim(const std::string& args) {
        const std::string command = std::string("'") + GLIMMERHAUS_SIM + "' " + args + " >'" +
                                    dir.path() + "/out' 2>'" + dir.path() + "/err'";
        SimRun r;
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code, so the macros have to unpack it.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(slurp(dir.path() + "/out"));
        // json::parse throws on a line that is not JSON, so stray text on stdout fails the test.
        std::string line;
        while (std::getline(lines, line)) r.frames.push_back(json::parse(line));
        r.err = slurp(dir.path() + "/err");
        return r;
    }

    static void writeText(const std::string& path, const std::string& text) {
        writeFile(path, text.data(), text.size());
    }

    // The beam runs diagonally past a balloon; pushing a box into its way turns it onto it.
    void saveMirrorPuzzle() {
        // The program is a separate process, so the board built in the test's memory reaches it
        // only through this file.
        mirrorPuzzle(1);
        const std::vector<unsigned char> bytes = boardBytes();
        writeFile("data/level1.map", bytes.data(), bytes.size());
    }
};

// Compares the whole call, name and numbers together, so the same sound with another last number
// does not count. The order of calls within the frame does not matter.
bool hasSound(const json& frame, const json& call) {
    for (const json& s : frame["sounds"]) {
        if (s == call) return true;
    }
    return false;
}

TEST_F(SimTest, PushingABoxIntoTheBeamBurstsTheBalloonAndWinsTheLevel) {
    saveMirrorPuzzle();
    // Covers the script's syntax as well: a comment, a blank line, and LEFT pressed by name but
    // released by its code 0x25.
    writeText("keys.txt",
              "# start, push the box left into the beam, continue after the win\n"
              "1 SPACE down\n2 SPACE up\n\n3 LEFT down\n4 0x25 up\n20 SPACE down\n");
    const SimRun r = runSim("--level 1 --frames 22 --keys keys.txt --every 1");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Has to stop the test on failure, because frame() below indexes without a bounds check.
    ASSERT_EQ(r.frames.size(), 22u);
    for (size_t i = 0; i < r.frames.size(); ++i) {
        const json& f = r.frames[i];
        ASSERT_EQ(f["frame"], i + 1);
        ASSERT_EQ(f["cells"].size(), 400u);
        ASSERT_EQ(f["cells"][0].size(), 15u);
        ASSERT_EQ(f["camera"].size(), 3u);
        ASSERT_EQ(f["pulse"].size(), 4u);
    }
    // Takes frame numbers, which start at 1, while the vector starts at 0.
    const auto& frame = [&](int k) -> const json& { return r.frames[k - 1]; };

    // A key acts in the frame it goes down in: SPACE has closed the briefing by the end of frame
    // 1.
    EXPECT_EQ(frame(1)["game"]["briefing"], 0);
    EXPECT_EQ(frame(1)["game"]["lives"], 5);
    EXPECT_EQ(frame(1)["game"]["targetsTotal"], 1);
    EXPECT_EQ(frame(1)["beam"][0], json::array({5, 5, 3, 2}));
    EXPECT_GT(frame(1)["trace"].get<int>(), 0);  // past the balloon, off the board
    EXPECT_TRUE(frame(1)["sounds"].size() > 0);
    // Sound 6 must be absent here so that hearing it in frame 7 can be put down to the changed
    // path.
    EXPECT_FALSE(hasSound(frame(1), json::array({"play", 6, 0})));

    EXPECT_TRUE(hasSound(frame(3), json::array({"play", 7, 0})));  // the metal drag
    EXPECT_TRUE(hasSound(frame(3), json::array({"keep", 2})));
    // LEFT goes down in frame 3, so the push's steps 1 to 4 are frames 3 to 6, and the box counts
    // as being in its new square from frame 6.
    EXPECT_EQ(frame(6)["cells"][cellIndex(8, 8)][4], CELL_METAL_BOX);  // crossed on step 4

    EXPECT_EQ(frame(7)["trace"], TRACE_HIT_BALLOON);
    EXPECT_TRUE(hasSound(frame(7), json::array({"play", 6, 0})));  // the path changed
    // The new corner may stand anywhere in the list of beam nodes, so all of them are searched.
    bool bounce = false;
    for (const json& n : frame(7)["beam"]) bounce |= n == json::array({7, 8, 1, 2});
    EXPECT_TRUE(bounce);

    // LEFT was up again in frame 4, yet the dozer gets from column 10 to 9: a move once begun runs
    // to its end.
    EXPECT_EQ(frame(11)["dozer"], json::array({9, 8}));
    // The win comes 11 frames after the beam first hits the balloon in frame 7. Checking 17 and 18
    // together pins the exact frame.
    EXPECT_EQ(frame(17)["game"]["completed"], 0);
    EXPECT_EQ(frame(18)["game"]["completed"], 1);
    EXPECT_EQ(frame(18)["game"]["targetsHit"], 1);
    EXPECT_TRUE(hasSound(frame(18), json::array({"play", 3, 0})));
    EXPECT_EQ(frame(18)["cells"][cellIndex(6, 10)][4], CELL_EXPLOSION);
    EXPECT_TRUE(hasSound(frame(19), json::array({"stop", 2})));

    // SPACE after the win asks for level 2, which does not exist.
    EXPECT_EQ(frame(20)["game"]["levelNumber"], 0);
    // A level that fails to load during play leaves the program running to exit code 0, with no
    // level and the briefing up; the same failure at start-up is exit code 1.
    EXPECT_EQ(frame(20)["game"]["briefing"], 1);
    EXPECT_EQ(frame(20)["game"]["completed"], 0);
    EXPECT_EQ(frame(22)["game"]["spinAngle"], 3.0);  // the load zeroed it in frame 20
    EXPECT_EQ(frame(22)["game"]["elapsedSeconds"], 0);
}

TEST_F(SimTest, DumpsTheLastFrameAndEveryKthAndStandsStillWithoutKeys) {
    saveMirrorPuzzle();
    struct Case {
        const char* args;
        std::vector<int> frames;
    };
    // The last frame is printed whatever the interval, but not twice when it is itself a multiple,
    // as 10 is of 5. An interval of 0 leaves the last frame alone, and without arguments one frame
    // is run.
    const Case cases[] = {
        {"", {1}},
        {"--frames 12 --every 5", {5, 10, 12}},
        {"--frames 10 --every 5", {5, 10}},
        {"--frames 3 --every 0", {3}},
    };
    for (const Case& c : cases) {
        const SimRun r = runSim(c.args);
        ASSERT_EQ(r.exitCode, 0) << c.args << r.err;
        std::vector<int> got;
        for (const json& f : r.frames) got.push_back(f["frame"]);
        EXPECT_EQ(got, c.frames) << c.args;
        for (const json& f : r.frames) EXPECT_EQ(f["game"]["briefing"], 1);  // no SPACE
    }
    // The virtual clock: 40 frames is 1170 ms, but the dialog keeps the play time at 0.
    const SimRun r = runSim("--frames 40");
    // Without --every the only line is the last frame, so index 0 is frame 40.
    EXPECT_EQ(r.frames[0]["game"]["elapsedSeconds"], 0);
    EXPECT_EQ(r.frames[0]["trace"].is_number(), true);
}

TEST_F(SimTest, TheVirtualClockCountsPlayTimeAtThirtyMillisecondsAFrame) {
    saveMirrorPuzzle();
    // Play from frame 1; the menu from frame 40; back to play with ENTER in frame 50, which
    // moves the play clock's reference to that frame's tick, 1470 ms.
    writeText("keys.txt",
              "1 SPACE down\n2 SPACE up\n40 ESC down\n41 ESC up\n50 ENTER down\n51 ENTER up\n");
    const SimRun r = runSim("--frames 90 --every 1 --keys keys.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.frames.size(), 90u);
    struct Case {
        int frame;
        int elapsed;
        int screen;
    };
    // Frame n has tick (n - 1) * 30 ms: frame 34 is at 990 and frame 35 at 1020, past the first
    // second. After the menu the next second is due at 1470 + 1000 = 2470, between frame 83 at
    // 2460 and frame 84 at 2490. Frame 69, at 2040, would already show 2 if the reference had not
    // moved.
    const Case cases[] = {{34, 0, SCREEN_PLAY}, {35, 1, SCREEN_PLAY}, {45, 1, SCREEN_MENU},
                          {50, 1, SCREEN_PLAY}, {69, 1, SCREEN_PLAY}, {83, 1, SCREEN_PLAY},
                          {84, 2, SCREEN_PLAY}};
    for (const Case& c : cases) {
        const json& g = r.frames[c.frame - 1]["game"];
        EXPECT_EQ(g["elapsedSeconds"], c.elapsed) << "frame " << c.frame;
        EXPECT_EQ(g["screen"], c.screen) << "frame " << c.frame;
    }
    EXPECT_TRUE(r.frames[44]["trace"].is_null());  // no beam is traced on the menu
    EXPECT_TRUE(hasSound(r.frames[49], json::array({"play", 1, 0})));
}

// The key scripts name the undo and restart keys: each push toward the beam is taken back with Z,
// then BACKSPACE, and the last one by R's restart, so the balloon never bursts.
TEST_F(SimTest, ZBackspaceAndRTakeThePushBackAndRestart) {
    saveMirrorPuzzle();
    // Each key is released one frame after its press, so each LEFT makes one push and each Z or
    // BACKSPACE one undo.
    writeText("keys.txt",
              "1 SPACE down\n2 SPACE up\n3 LEFT down\n4 LEFT up\n8 Z down\n9 Z up\n"
              "12 LEFT down\n13 LEFT up\n16 BACKSPACE down\n17 BACKSPACE up\n"
              "40 LEFT down\n41 LEFT up\n45 R down\n46 R up\n");
    const SimRun r = runSim("--frames 80 --every 1 --keys keys.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.frames.size(), 80u);
    const auto boxAt = [&](int frame, int column, int row) {
        return r.frames[frame - 1]["cells"][cellIndex(column, row)][4] == CELL_METAL_BOX;
    };
    // A box takes four frames to cross, so pushes begun in frames 3, 12 and 40 are in place by 6,
    // 15 and 43, before these checks.
    for (int frame : {7, 15, 44}) EXPECT_TRUE(boxAt(frame, 8, 8)) << "pushed by frame " << frame;
    // The key's own frame already shows the box and the dozer back. Frame 80 shows that nothing
    // moves again after the restart.
    for (int frame : {8, 16, 45, 80}) {
        EXPECT_TRUE(boxAt(frame, 9, 8)) << "back in frame " << frame;
        EXPECT_EQ(r.frames[frame - 1]["dozer"], json::array({10, 8})) << frame;
    }
    // The time must have passed zero before R, or the zero in frame 45 would prove nothing.
    EXPECT_GT(r.frames[43]["game"]["elapsedSeconds"].get<int>(), 0);
    EXPECT_EQ(r.frames[44]["game"]["elapsedSeconds"], 0);
    // A restart goes straight back into play, without the briefing that a freshly started level
    // shows.
    EXPECT_EQ(r.frames[44]["game"]["briefing"], 0);
    // The box never stays in the beam for more than a few frames, fewer than the 11 the balloon
    // needs to burst.
    for (const json& f : r.frames) ASSERT_EQ(f["game"]["targetsHit"], 0) << f["frame"];
}

TEST_F(SimTest, BadArgumentsKeyScriptsAndLevelsAreErrors) {
    // With a good level 1 in place, the cases before the last can fail only by their arguments or
    // scripts.
    saveMirrorPuzzle();
    writeText("bad-key.txt", "1 SPACE down\n\n# fine so far\n3 JUMP down\n");
    writeText("bad-state.txt", "1 SPACE pressed\n");
    writeText("bad-frame.txt", "0 SPACE down\n");
    writeText("extra.txt", "1 SPACE down now\n");
    writeText("big-code.txt", "1 0x100 down\n");
    struct Case {
        const char* args;
        int exitCode;
        const char* errorNames;  // a piece of the message
    };
    const Case cases[] = {
        {"--keys bad-key.txt", 2, "line 4"},
        {"--keys bad-state.txt", 2, "line 1"},
        {"--keys bad-frame.txt", 2, "line 1"},
        {"--keys extra.txt", 2, "line 1"},
        {"--keys big-code.txt", 2, "line 1"},
        {"--keys missing.txt", 2, "missing.txt"},
        {"--keys data", 2, "cannot read key file data"},
        {"--keys /dev/zero", 2, "cannot read key file /dev/zero"},
        {"--frames -1", 2, "--frames"},
        {"--frames 0", 2, "bad value for --frames: 0"},
        {"--speed 2", 2, "--speed"},
        {"--level", 2, "--level"},
        {"--level 7", 1, "data/level7.map"},
    };
    for (const Case& c : cases) {
        const SimRun r = runSim(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
        EXPECT_NE(r.err.find(c.errorNames), std::string::npos) << c.args << ": " << r.err;
        // An error must leave stdout empty, so that a reader of the frames never takes a failed
        // run for a short one.
        EXPECT_TRUE(r.frames.empty()) << c.args;
    }
    // One newline means the failed load is reported in a single line, not once more by each caller
    // on the way out.
    const SimRun missing = runSim("--level 7");
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1);
}

TEST_F(SimTest, NonFiniteFloatsFromTheLevelFilePrintAsNull) {
    // JSON has no way to write NaN or infinity; printed as they are, they would make the whole
    // line unreadable to the parser. The board is turned into bytes only after these edits.
    at(3, 3) = wall();
    at(3, 3).animA = std::numeric_limits<float>::quiet_NaN();
    at(3, 3).animB = std::numeric_limits<float>::infinity();
    at(3, 3).fuse = 0.1f;
    const std::vector<unsigned char> bytes = boardBytes();
    writeFile("data/level1.map", bytes.data(), bytes.size());
    const SimRun r = runSim("");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json& cell = r.frames[0]["cells"][cellIndex(3, 3)];
    // Entries 8, 9 and 10 of a cell are animA, animB and fuse; the finite fuse shows that ordinary
    // values still print as numbers.
    EXPECT_TRUE(cell[8].is_null());
    EXPECT_TRUE(cell[9].is_null());
    EXPECT_EQ(cell[10].get<float>(), 0.1f);  // %.9g round-trips a float
}

}  // namespace
