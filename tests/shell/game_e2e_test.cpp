// The whole game in a real window (under Xvfb): start-up to the menu, the dialog, play, the help
// pages and credits, a death and its restart, a shipped solution played as a demo, a start-up
// failure, and the command line. Runs are driven by --demo key scripts and checked through
// --screenshot pictures, by the colours at places the screens' layout fixes; one run is driven by
// real key presses through xdotool.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/shell/game_run.h"
#include "tests/shell/picture.h"
#include "tests/solution_demo.h"
#include "tests/tool_check.h"

using namespace gamerun;
using namespace pictures;
namespace fs = std::filesystem;

namespace {

// A folder of its own for one run: pictures, demo files, and (when asked) a copy of the game
// whose data/ lacks or replaces some files.
class Scratch {
  public:
    Scratch() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("glimmerhaus-e2e-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~Scratch() { fs::remove_all(folder_); }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(folder_ / name) << text;
        return path(name);
    }
    // A copy of the game beside a data/ folder linking the real one's files, except those in
    // `replaced`: missing when mapped to "", a FIFO when mapped to "fifo", another of the game's
    // files when mapped to "copy:NAME".
    std::string gameCopy(const std::vector<std::pair<std::string, std::string>>& replaced) const {
        const fs::path game = folder_ / "game";
        fs::create_directories(game / "data");
        const fs::path binary = GLIMMERHAUS_BINARY;
        fs::copy_file(binary, game / "glimmerhaus");
        for (const auto& entry : fs::directory_iterator(binary.parent_path() / "data")) {
            const std::string name = entry.path().filename().string();
            bool skip = false;
            for (const auto& [file, what] : replaced) skip = skip || file == name;
            if (!skip) fs::create_symlink(entry.path(), game / "data" / name);
        }
        for (const auto& [file, what] : replaced) {
            if (what == "fifo") mkfifo((game / "data" / file).c_str(), 0600);
            if (what.rfind("copy:", 0) == 0) {
                fs::create_symlink(binary.parent_path() / "data" / what.substr(5),
                                   game / "data" / file);
            }
        }
        return (game / "glimmerhaus").string();
    }

  private:
    fs::path folder_;
};

struct Outcome {
    int exitCode = -1;
    std::string err;
};

Outcome runGame(const std::vector<std::string>& args,
                const std::string& binary = GLIMMERHAUS_BINARY, int seconds = 30,
                const std::vector<std::string>& env = {}) {
    Launched game = launch(binary, args, env);
    Outcome run;
    run.exitCode = waitForExit(game, seconds);
    run.err = drain(game);
    return run;
}

class GameRun : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GLIMMER_SKIP_WITHOUT("no X display (the test command runs these under Xvfb)");
        }
    }
    // Runs the game windowed and silent on a key script and returns the pictures of the frames
    // asked for, in order.
    std::vector<Picture> play(const std::string& keys, const std::vector<int>& frames,
                              const std::string& binary = GLIMMERHAUS_BINARY) {
        const std::string demo = scratch.write("demo.txt", keys);
        std::vector<std::string> args = {"--windowed", "--mute", "--demo", demo};
        int last = 0;
        for (int f : frames) {
            args.push_back("--screenshot");
            args.push_back(std::to_string(f) + ":" +
                           scratch.path("f" + std::to_string(f) + ".png"));
            last = std::max(last, f);
        }
        args.push_back("--frames");
        args.push_back(std::to_string(last));
        const Outcome run = runGame(args, binary);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<Picture> pictures(frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_TRUE(
                readPng(scratch.path("f" + std::to_string(frames[i]) + ".png"), pictures[i]))
                << "frame " << frames[i];
            EXPECT_EQ(pictures[i].width, 640);
            EXPECT_EQ(pictures[i].height, 480);
            if (pictures[i].width != 640 || pictures[i].height != 480) pictures[i] = blank();
        }
        return pictures;
    }
    static Picture blank() {
        Picture p;
        p.width = 640;
        p.height = 480;
        p.rgb.assign(640 * 480 * 3, 0);
        return p;
    }
    Scratch scratch;
};

// Start-up ends on the main menu with PLAY facing the viewer (pictures.h says how it looks).
TEST_F(GameRun, StartsOnTheMainMenuWithPlayFacingTheViewer) {
    const std::vector<Picture> shots = play("", {30});
    expectMainMenuWithPlayFacing(shots[0]);
}

// RIGHT turns the carousel a quarter in 18 frames (5 degrees a frame): 10 frames after the key
// an edge between two faces is in the middle, and once it has settled QUIT faces the viewer.
TEST_F(GameRun, TheCarouselTurnsAQuarterInEighteenFrames) {
    const std::vector<Picture> shots = play("2 RIGHT down\n3 RIGHT up\n", {12, 30});
    auto faceAcross = [](const Picture& p) {
        return p.count(200, 195, 440, 205,
                       [](Picture::Colour c) { return carouselFace(c) || label(c); });
    };
    EXPECT_LT(faceAcross(shots[0]), 240 * 10 * 8 / 10) << "turning: an edge shows in the middle";
    EXPECT_GT(faceAcross(shots[1]), 240 * 10 * 9 / 10) << "at rest again, QUIT facing";
}

// ENTER on PLAY opens level 1's dialog; SPACE then closes it on the head-up display.
TEST_F(GameRun, EnterShowsLevelOnesDialogAndSpaceThePlayersDisplay) {
    const std::vector<Picture> shots =
        play("5 ENTER down\n6 ENTER up\n20 SPACE down\n21 SPACE up\n", {15, 30});
    expectLevelOneDialog(shots[0]);
    expectPlayersDisplay(shots[1]);
}

// From the menu: LEFT turns to CREDITS and ENTER opens them, ESC goes back; LEFT again turns to
// HELP, ENTER opens its first page, RIGHT pages on to the fourth, LEFT back, ESC to the menu.
// The pages are told apart by their green marks on the bottom row: "<<" (x 16-48) on every page
// but the first, ">>" (x 592-624) on every page but the last, the scroll hint (x 128-512) on all.
TEST_F(GameRun, HelpPagesAndCreditsAreReachedAndLeftWithTheirKeys) {
    const std::string keys =
        "2 LEFT down\n3 LEFT up\n30 ENTER down\n31 ENTER up\n"  // credits
        "50 ESC down\n51 ESC up\n"                              // menu
        "60 LEFT down\n61 LEFT up\n"                            // CREDITS to HELP
        "120 ENTER down\n121 ENTER up\n"                        // help page 1
        "130 RIGHT down\n131 RIGHT up\n140 RIGHT down\n141 RIGHT up\n"
        "150 RIGHT down\n151 RIGHT up\n160 RIGHT down\n161 RIGHT up\n"  // page 4, stays
        "170 LEFT down\n171 LEFT up\n"                                  // page 3
        "180 ESC down\n181 ESC up\n";                                   // menu
    const std::vector<Picture> shots = play(keys, {40, 58, 125, 135, 145, 168, 175, 190});
    struct Expect {
        const char* screen;
        bool back, forward, hint, version, credits;  // forward: ">>", where no version shows
    };
    const Expect expected[] = {
        {"credits", false, false, false, false, true},
        {"menu", false, false, false, true, false},
        {"help 1", false, true, true, false, false},
        {"help 2", true, true, true, false, false},
        {"help 3", true, true, true, false, false},
        {"help 4", true, false, true, false, false},
        {"help 3 again", true, true, true, false, false},
        {"menu again", false, false, false, true, false},
    };
    for (size_t i = 0; i < shots.size(); ++i) {
        const Picture& p = shots[i];
        const Expect& e = expected[i];
        EXPECT_EQ(inCells(p, 16, 0, 2, green) > 20, e.back) << e.screen << ": <<";
        EXPECT_EQ(inCells(p, 128, 0, 24, green) > 200, e.hint) << e.screen << ": scroll hint";
        // The menu's version and the ">>" mark share the bottom right corner.
        EXPECT_EQ(inCells(p, 592, 0, 2, green) > 20, e.forward || e.version) << e.screen;
        // The credits' first line, white, at the top left: "GLIMMERHAUS V1.0".
        const int white = p.count(0, 464, 256, 480, [](Picture::Colour c) {
            return c.r > 200 && c.g > 200 && c.b > 200;
        });
        if (e.credits) {
            EXPECT_GT(white, 300) << e.screen;
        }
        if (e.version) {
            EXPECT_EQ(p.count(0, 0, 560, 480, green), 0) << e.screen;
        }
    }
}

// DELETE blows the bulldozer up: "YOU'RE DEAD!" in red on its banner; SPACE restarts the level
// behind its dialog, and the display then counts one life fewer. The level is started with
// --level 4 (a copy of level 1 in a game folder of the test's own), so the level line's digit
// shows what a 4 looks like in the lives line.
TEST_F(GameRun, DeleteKillsTheBulldozerAndSpaceRestartsWithOneLifeFewer) {
    const std::string binary = scratch.gameCopy({{"level4.map", "copy:level1.map"}});
    const std::string demo = scratch.write(
        "demo.txt",
        "5 ENTER down\n6 ENTER up\n15 SPACE down\n16 SPACE up\n25 DELETE down\n26 DELETE up\n"
        "150 SPACE down\n151 SPACE up\n165 SPACE down\n166 SPACE up\n");
    std::vector<std::string> args = {"--windowed", "--mute", "--level",  "4",
                                     "--demo",     demo,     "--frames", "180"};
    for (int f : {24, 140, 158, 178}) {
        args.push_back("--screenshot");
        args.push_back(std::to_string(f) + ":" + scratch.path(std::to_string(f) + ".png"));
    }
    const Outcome run = runGame(args, binary);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Picture alive, dead, dialog, restarted;
    ASSERT_TRUE(readPng(scratch.path("24.png"), alive));
    ASSERT_TRUE(readPng(scratch.path("140.png"), dead));
    ASSERT_TRUE(readPng(scratch.path("158.png"), dialog));
    ASSERT_TRUE(readPng(scratch.path("178.png"), restarted));

    const int banner = dead.count(128, 240, 512, 272, red);
    EXPECT_GT(banner, 1500) << "YOU'RE DEAD! at x = 128, scale 0.99";
    EXPECT_GT(dead.count(136, 208, 504, 224, red), 300) << "Press SPACE to restart! at x = 136";
    // The laser beam may cross that place in play; the banner's letters are far more.
    EXPECT_LT(alive.count(128, 240, 512, 272, red) * 4, banner) << "no banner before the blast";
    EXPECT_GT(dialog.count(112, 301, 640, 317, green), 500) << "the level restarts on its dialog";

    // "LEVEL   : 4" puts a 4 at (160, 2); "LIVES : %d" its digit at (576, 18).
    EXPECT_GT(inCells(restarted, 160, 2, 1, green), 12);
    EXPECT_GT(glyphDistance(alive, 576, 18, restarted, 160, 2), 40) << "five lives before";
    EXPECT_LT(glyphDistance(restarted, 576, 18, restarted, 160, 2), 24) << "LIVES : 4 after";
}

// The simulator's key scripts play in the game: level 1's shipped solution, fed as a demo one
// frame later than the simulator runs it (the game's first frame is the menu, where ENTER starts
// play), completes the level: the blue "LEVEL COMPLETED!" banner at x = 64, y = 240.
// The shipped solution of level 1 as a demo: ENTER on the menu, then its keys a frame later.
// Returns the script and sets `last` to its last frame.
std::string levelOneSolved(int& last) {
    std::ifstream solution(GLIMMER_SOURCE_DIR "/levels/solutions/level01.keys");
    EXPECT_TRUE(solution) << "levels/solutions/level01.keys";
    return solutionAsDemo(solution, last);
}

TEST_F(GameRun, TheShippedSolutionOfLevelOnePlayedAsADemoCompletesIt) {
    int last = 0;
    const std::string keys = levelOneSolved(last);
    ASSERT_GT(last, 2);
    // The last key is let go before the balloon bursts: the beam still has to reach it.
    const std::vector<Picture> shots = play(keys, {last + 40});
    EXPECT_GT(shots[0].count(64, 240, 576, 272, blue), 1500) << "LEVEL COMPLETED!";
}

// With level 2's file missing, SPACE after level 1 does not congratulate the player on beating
// every puzzle: a red banner says the data is incomplete and names the file; nothing is green.
TEST_F(GameRun, AMissingNextLevelIsShownAsIncompleteDataNotAsAWin) {
    int last = 0;
    std::string keys = levelOneSolved(last);
    ASSERT_GT(last, 2);
    const int space = last + 40;
    keys += std::to_string(space) + " SPACE down\n" + std::to_string(space + 1) + " SPACE up\n";
    const std::string binary = scratch.gameCopy({{"level2.map", ""}});
    const std::vector<Picture> shots = play(keys, {space + 5}, binary);
    EXPECT_GT(shots[0].count(64, 256, 576, 288, red), 1000) << "DATA INCOMPLETE!";
    EXPECT_GT(shots[0].count(64, 224, 576, 240, red), 300) << "Cannot read data/level2.map";
    EXPECT_EQ(shots[0].count(0, 184, 640, 296, green), 0) << "YOU HAVE BEATEN ALL THE PUZZLES!";
}

// Level 1 recorded with --record while a demo plays it: the box pushed into a dead end against the
// west wall, four moves taken back with Z and BACKSPACE, two pushes, R. The recording, played
// back with --demo, shows the same board in every picture (the head-up display's clock, below
// y = 36, counts real seconds and is left out).
TEST_F(GameRun, ARecordingWithUndosAndARestartPlaysBackTheSamePictures) {
    const std::string session =
        "1 ENTER down\n2 ENTER up\n4 SPACE down\n5 SPACE up\n6 LEFT down\n55 LEFT up\n"
        "65 Z down\n66 Z up\n72 BACKSPACE down\n73 BACKSPACE up\n79 Z down\n80 Z up\n"
        "86 Z down\n87 Z up\n95 LEFT down\n113 LEFT up\n120 R down\n121 R up\n";
    const std::vector<int> frames = {60, 92, 118, 124};
    const auto run = [&](const std::string& demo, const std::string& prefix,
                         const std::string& record) {
        std::vector<std::string> args = {"--windowed", "--mute", "--demo", demo, "--frames", "130"};
        if (!record.empty()) args.insert(args.end(), {"--record", record});
        for (int f : frames) {
            args.push_back("--screenshot");
            args.push_back(std::to_string(f) + ":" +
                           scratch.path(prefix + std::to_string(f) + ".png"));
        }
        const Outcome outcome = runGame(args);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        std::vector<Picture> pictures(frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            if (!readPng(scratch.path(prefix + std::to_string(frames[i]) + ".png"), pictures[i]) ||
                pictures[i].width != 640 || pictures[i].height != 480) {
                ADD_FAILURE() << prefix << frames[i];
                pictures[i] = blank();
            }
        }
        return pictures;
    };
    const std::string recording = scratch.path("recording.keys");
    const std::vector<Picture> original =
        run(scratch.write("session.keys", session), "a", recording);
    const std::vector<Picture> replayed = run(recording, "b", "");

    std::ifstream file(recording);
    std::stringstream text;
    text << file.rdbuf();
    for (const char* line : {"65 Z down", "72 BACKSPACE down", "120 R down", "121 R up"}) {
        EXPECT_NE(text.str().find(line), std::string::npos) << line << " in\n" << text.str();
    }
    const auto board = [](const Picture& p) {
        return std::vector<uint8_t>(p.rgb.begin(), p.rgb.begin() + 640 * (480 - 36) * 3);
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_TRUE(board(original[i]) == board(replayed[i])) << "frame " << frames[i];
    }
    EXPECT_FALSE(board(original[0]) == board(original[1])) << "the undos moved the board";
    EXPECT_FALSE(board(original[2]) == board(original[3])) << "R moved it";
}

// A missing model file ends start-up with "Initialization Failed." once the window is closed,
// after a line that names the file and how the build makes the data again; the files after it
// are never opened (model 8 and every sound are FIFOs here, and opening one would hang the
// game), and the game ends with exit code 0.
TEST_F(GameRun, AMissingModelSevenEndsStartUpWithInitializationFailed) {
    std::vector<std::pair<std::string, std::string>> replaced = {{"model07.3DOBJ", ""},
                                                                 {"model08.3DOBJ", "fifo"}};
    for (const char* sound :
         {"flip.wav", "punch.wav", "machine.wav", "exp.wav", "expbig.wav", "music.wav", "laser.wav",
          "metaldrag.wav", "alarm.wav", "wooddrag.wav"}) {
        replaced.push_back({sound, "fifo"});
    }
    const Outcome run = runGame({"--windowed"}, scratch.gameCopy(replaced), 20);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err,
              "glimmerhaus: could not load the data file data/model07.3DOBJ (no such file); built "
              "from the sources, 'cmake --build build-release' makes the data again; installed, "
              "reinstall the game\n"
              "ERROR: Initialization Failed.\n");
}

// The game finds its data beside the program or, installed, in ../share/games/glimmerhaus from
// the program's folder: whatever folder it is started from, through a link, under any prefix.
// Data beside the program wins (here it lacks a model, so start-up fails on it); with data in
// neither place the player is told both folders and the game ends with exit code 1.
TEST_F(GameRun, FindsItsDataBesideItselfOrInTheInstalledDataFolder) {
    struct Case {
        const char* name;
        const char* program;  // the game's copy, under the scratch folder
        const char* data;     // a full data/ folder there ("" for none)
        const char* partial;  // a data/ folder without model07 ("" for none)
        const char* link;     // started through this link to the program ("" to start it itself)
        int exitCode;
        const char* err;  // what it says on stderr, "" for nothing
    };
    const Case cases[] = {
        {"beside", "build/glimmerhaus", "build/data", "", "", 0, ""},
        {"installed", "usr/games/glimmerhaus", "usr/share/games/glimmerhaus/data", "", "", 0, ""},
        {"other prefix through a link", "opt/x/games/glimmerhaus",
         "opt/x/share/games/glimmerhaus/data", "", "bin/glimmerhaus", 0, ""},
        {"beside first", "usr/games/glimmerhaus", "usr/share/games/glimmerhaus/data",
         "usr/games/data", "", 0, "ERROR: Initialization Failed.\n"},
        {"none", "lost/games/glimmerhaus", "lost/data", "", "", 1, ""},
    };
    const fs::path builtData = fs::path(GLIMMERHAUS_BINARY).parent_path() / "data";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = scratch.path(std::string("layout-") + std::to_string(&c - cases));
        const fs::path program = root / c.program;
        fs::create_directories(program.parent_path());
        fs::copy_file(GLIMMERHAUS_BINARY, program);
        fs::create_directories(root / c.data);
        for (const auto& entry : fs::directory_iterator(builtData)) {
            fs::create_symlink(entry.path(), root / c.data / entry.path().filename());
            if (*c.partial == '\0' || entry.path().filename() == "model07.3DOBJ") continue;
            fs::create_directories(root / c.partial);
            fs::create_symlink(entry.path(), root / c.partial / entry.path().filename());
        }
        fs::path start = program;
        if (*c.link != '\0') {
            start = root / c.link;
            fs::create_directories(start.parent_path());
            fs::create_symlink(program, start);
        }
        fs::create_directories(root / "elsewhere");
        const std::string command = "cd '" + (root / "elsewhere").string() + "' && exec '" +
                                    start.string() + "' --windowed --mute --frames 3";
        const Outcome run = runGame({"-c", command}, "/bin/sh");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode == 1) {
            EXPECT_NE(run.err.find("ERROR: The game's data folder was not found"),
                      std::string::npos)
                << run.err;
            EXPECT_NE(run.err.find((program.parent_path() / "data").string()), std::string::npos)
                << run.err;
            EXPECT_NE(run.err.find((root / "lost/share/games/glimmerhaus/data").string()),
                      std::string::npos)
                << run.err;
        } else if (*c.err == '\0') {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        }
    }
}

// Mesa's software renderer (the test command's Xvfb has no other) fills on the game's own thread
// in a 640 x 480 window, on one thread of its own for a desktop-sized full screen, and on as many
// as the player asks for when LP_NUM_THREADS is set.
TEST_F(GameRun, TheSoftwareRendererGetsTheFillingThreadsThePictureSizeCalls) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        int threads;
    };
    const Case cases[] = {
        {{"--windowed", "--mute"}, {"LP_NUM_THREADS"}, 0},
        {{"--mute"}, {"LP_NUM_THREADS"}, 1},
        {{"--windowed", "--mute"}, {"LP_NUM_THREADS=3"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() == 1 ? "full screen" : c.env[0]);
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        countXErrors();
        Launched game = launch(GLIMMERHAUS_BINARY, c.args, c.env);
        ASSERT_GT(game.pid, 0);
        const Window w = waitForWindow(display, "OGL", game.pid);
        XCloseDisplay(display);
        EXPECT_EQ(xErrors, 0);
        ASSERT_NE(w, 0u) << "no window titled OGL appeared";
        // The rendering context, and with it the renderer's threads, comes with the window.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        int filling = 0;
        const std::string tasks = "/proc/" + std::to_string(game.pid) + "/task";
        std::error_code gone;
        for (const auto& task : std::filesystem::directory_iterator(tasks, gone)) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            filling += name.rfind("llvmpipe", 0) == 0 ? 1 : 0;
        }
        EXPECT_FALSE(gone) << "the game's threads could not be listed: " << gone.message();
        EXPECT_EQ(filling, c.threads);
    }
}

// Real key presses in the real window, through the X server's test extension: RIGHT turns the
// carousel to QUIT and ENTER on it ends the game with exit code 0.
TEST_F(GameRun, XdotoolKeyPressesDriveTheRealWindow) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
        FAIL() << "xdotool is not installed (scripts/packages/test.txt lists it)";
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    countXErrors();
    Launched game = launch(GLIMMERHAUS_BINARY, {"--windowed", "--mute"});
    ASSERT_GT(game.pid, 0);
    const Window w = waitForWindow(display, "OGL", game.pid);
    const bool menuShown = w != 0 && waitForMenu(display, w);
    XCloseDisplay(display);
    ASSERT_NE(w, 0u) << "no window titled OGL appeared";
    ASSERT_TRUE(menuShown) << "the main menu never showed";
    // A key held for 250 ms spans frames even on a slow machine, and at the menus' 60 frames a
    // second it is let go before the 18 frames of a quarter turn, so RIGHT turns exactly once.
    const std::string id = std::to_string(w);
    const std::string keys = "xdotool windowfocus --sync " + id +
                             " && xdotool keydown Right && sleep 0.25 && xdotool keyup Right"
                             " && sleep 0.7 && xdotool keydown Return && sleep 0.25"
                             " && xdotool keyup Return";
    EXPECT_EQ(std::system(keys.c_str()), 0);
    EXPECT_EQ(waitForExit(game, 10), 0) << "ENTER on QUIT ends the game";
    drain(game);
    EXPECT_EQ(xErrors, 0);
}

// Started without a standard output, the game does not let its recording take that
// number: the figures of --stats go nowhere instead of into the recording.
TEST_F(GameRun, AClosedStandardOutputIsNotWhereTheRecordingGoes) {
    const std::string recording = scratch.path("closed.keys");
    const std::string command = std::string("exec '") + GLIMMERHAUS_BINARY +
                                "' --windowed --mute --frames 3 --stats --record '" + recording +
                                "' >&-";
    const Outcome run = runGame({"-c", command}, "/bin/sh");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ifstream file(recording);
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(text.rfind("# ", 0), 0u) << text;
    EXPECT_EQ(text.find("frames:"), std::string::npos) << text;
}

// The command line is checked before any window opens; these need no display.
TEST(CommandLine, WrongOptionsEndWithOneLineAndExitCodeTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--bogus"}, "glimmerhaus: unknown option '--bogus'"},
        {{"--volume", "120"}, "glimmerhaus: bad value '120' for --volume"},
        {{"--level", "99"}, "glimmerhaus: bad value '99' for --level (1-11)"},
        {{"--demo", "/nonexistent/keys.txt"}, "glimmerhaus: cannot read demo file"},
        {{"--demo", "/dev/zero"}, "not a regular file"},
        {{"--screenshot", "12"}, "(FRAME:PATH)"},
        {{"--record", "/nonexistent/rec.keys"}, "glimmerhaus: cannot write recording"},
        {{"--record", "/dev/null"}, "not a regular file"},
    };
    for (const Case& c : cases) {
        const Outcome run = runGame(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        execl(GLIMMERHAUS_BINARY, GLIMMERHAUS_BINARY, "--help", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    Launched game(pid, fds[0]);  // stdout read through the same drain
    EXPECT_EQ(waitForExit(game), 0);
    const std::string out = drain(game);
    for (const char* option :
         {"--windowed", "--mode-switch", "--render-size", "--level", "--volume", "--mute", "--demo",
          "--record", "--screenshot", "--frames", "--stats", "--help"}) {
        EXPECT_NE(out.find(option), std::string::npos) << option;
    }
    for (const char* key : {"Z or BACKSPACE", "R "}) {
        EXPECT_NE(out.find(key), std::string::npos) << key;
    }
}

}  // namespace
