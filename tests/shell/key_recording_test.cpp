// --record: a scripted session with undos and a restart in it is recorded, the recording is read
// back the way --demo reads its file and played again, and the world is compared frame by frame.
#include "shell/key_recording.h"

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "game/level_load.h"
#include "game/screen_controller.h"
#include "game/undo_history.h"
#include "shell/game_app.h"
#include "shell/options.h"
#include "shell/window_proc.h"
#include "tests/game/game_fixture.h"
#include "tests/read_file.h"
#include "tests/world/puzzle_boards.h"
#include "world/level_file.h"

using testfiles::slurp;

using namespace testworld;

namespace {

// What a frame leaves behind: the board, the status record, the bulldozer's square, the camera.
std::string frameState(const World& world, const PlaySession& session) {
    std::string s(reinterpret_cast<const char*>(world.grid.cells), sizeof world.grid.cells);
    s.append(reinterpret_cast<const char*>(&world.state), sizeof world.state);
    for (int v : {world.dozer.column, world.dozer.row}) s += std::to_string(v) + ",";
    for (float v : {session.cameraFollowX, session.cameraFollowY}) s += std::to_string(v) + ",";
    return s;
}

class KeyRecordingTest : public testgame::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        mirrorPuzzle(1);
        const std::vector<unsigned char> bytes = boardBytes();
        writeFile("data/level1.map", bytes.data(), bytes.size());
    }

    // The game from start-up, in an application object of its own: level 1 behind the main menu,
    // five lives. Each frame's key events reach the window procedure before the frame, as the
    // game's demo feeds them; the frame's keys go to the recording when there is one.
    std::vector<std::string> play(const std::vector<KeyEvent>& events, int frames,
                                  KeyRecording* recording) {
        app = std::make_unique<GameApp>();
        testgame::clockSession = &app->session;
        testgame::fakeClock = 0;
        EXPECT_EQ(startLevel(app->world, 1), 1);
        app->world.state.lives = START_LIVES;
        app->world.state.screen = SCREEN_MENU;
        std::vector<std::string> states;
        size_t next = 0;
        for (int frame = 1; frame <= frames; ++frame) {
            for (; next < events.size() && events[next].frame <= frame; ++next) {
                const KeyEvent& e = events[next];
                windowProc(*app, {e.down ? platform::MSG_KEYDOWN : platform::MSG_KEYUP, e.code, 0});
            }
            if (recording != nullptr) recording->frame(frame, app->session.keys);
            runScreenController(app->world, app->session, testHost);
            states.push_back(frameState(app->world, app->session));
            mostOrders = std::max(mostOrders, app->undoHistory.steps());
        }
        return states;
    }

    TempDir dir;
    std::unique_ptr<GameApp> app;  // the last game played
    int mostOrders = 0;
};

TEST_F(KeyRecordingTest, ARecordedSessionWithUndosAndARestartPlaysBackFrameForFrame) {
    // ENTER on PLAY, SPACE on the dialog, a push taken back with Z, another with BACKSPACE, a
    // drive up and back, R, the push that wins; HOME pressed and let go between two frames.
    const std::string session =
        "1 ENTER down\n2 ENTER up\n4 SPACE down\n5 SPACE up\n6 LEFT down\n8 LEFT up\n"
        "12 Z down\n13 Z up\n15 LEFT down\n16 LEFT up\n20 BACKSPACE down\n21 BACKSPACE up\n"
        "25 UP down\n35 UP up\n36 DOWN down\n38 DOWN up\n50 HOME down\n50 HOME up\n"
        "60 R down\n61 R up\n70 LEFT down\n71 LEFT up\n";
    std::vector<KeyEvent> events;
    std::string error;
    ASSERT_TRUE(parseKeyScript(session, events, error)) << error;
    const int frames = 110;

    std::vector<std::string> original;
    {
        KeyRecording recording;
        ASSERT_TRUE(recording.open(dir.path() + "/rec.keys", "a test", error)) << error;
        original = play(events, frames, &recording);
    }
    ASSERT_GE(mostOrders, 2);
    // The session did what it says: the pushes taken back, the restart, the win.
    const auto boxAt = [&](int frame) {
        return original[frame - 1].substr(cellIndex(9, 8) * sizeof(Cell), sizeof(Cell));
    };
    EXPECT_EQ(boxAt(13), boxAt(5)) << "Z put the box back";
    EXPECT_EQ(app->world.state.completed, 1);

    GameOptions options;
    options.demoPath = dir.path() + "/rec.keys";
    ASSERT_TRUE(readOptionFiles(options, error)) << error;
    const std::string text = slurp(options.demoPath);
    EXPECT_EQ(text.rfind("# a test\n", 0), 0u) << text;
    EXPECT_NE(text.find("12 Z down\n"), std::string::npos) << text;
    EXPECT_NE(text.find("20 BACKSPACE down\n"), std::string::npos) << text;
    EXPECT_NE(text.find("60 R down\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("HOME"), std::string::npos) << "no frame saw HOME down";

    const std::vector<std::string> replayed = play(options.demo, frames, nullptr);
    ASSERT_EQ(replayed.size(), original.size());
    for (size_t f = 0; f < original.size(); ++f) {
        ASSERT_TRUE(replayed[f] == original[f]) << "frame " << f + 1 << " differs";
    }
}

TEST_F(KeyRecordingTest, APathThatCannotTakeARecordingIsRefusedWithOneLine) {
    mkdir("folder", 0755);
    mkfifo("fifo", 0600);
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {"no/such/folder/rec.keys", "No such file"},
        {"folder", "not a regular file"},
        {"fifo", "not a regular file"},
        {"/dev/null", "not a regular file"},
    };
    for (const Case& c : cases) {
        KeyRecording recording;
        std::string error;
        EXPECT_FALSE(recording.open(c.path, "x", error)) << c.path;
        EXPECT_FALSE(recording.isOpen());
        EXPECT_NE(error.find("cannot write recording '" + c.path + "'"), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
