#include "shell/frame_loop.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/key_recording.h"
#include "shell_fixture.h"

using namespace platform;

namespace {

class FrameLoopTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        null::setTurnLimit(1000);  // a loop that never ends fails with exit code 99
        // Full screen on a desktop the picture fills: client pixels are picture units.
        null::setDesktopSize(640, 480);
    }
    // What each turn of the loop did, from the calls log: 'm' a message, 's' a swap.
    std::string turns() const {
        std::string out;
        for (const std::string& c : null::calls()) {
            if (c == "message") out += 'm';
            if (c == "swapBuffers") out += 's';
        }
        return out;
    }
};

TEST_F(FrameLoopTest, WaitingMessagesAreHandledOneATurnBeforeTheNextFrame) {
    null::scriptMessage(msg(MSG_KEYDOWN, KEY_LEFT));
    null::scriptMessage(msg(MSG_MOUSEMOVE, 0, words(5, 5)));
    null::scriptMessage(msg(MSG_KEYUP, KEY_LEFT));
    null::scriptMessage(msg(MSG_CLOSE), 5);
    EXPECT_EQ(runGame(*app, GameOptions{}), 0);
    // Three message turns, frames until turn 5, the close, then the quit message ends the loop.
    EXPECT_EQ(turns(), "mmmssmm");
    EXPECT_EQ(app->framesDrawn, 2u);
    EXPECT_EQ(app->window.mouseX, 5);
}

TEST_F(FrameLoopTest, MinimisedWindowSwapsButDrawsNothing) {
    null::scriptMessage(msg(MSG_ACTIVATE, words(0, 1)));
    null::scriptMessage(msg(MSG_CLOSE), 6);
    EXPECT_EQ(runGame(*app, GameOptions{}), 0);
    EXPECT_EQ(app->framesDrawn, 0u);
    EXPECT_EQ(turns(), "msssssmm");
}

TEST_F(FrameLoopTest, DeactivatedButVisibleWindowGoesOnDrawing) {
    null::scriptMessage(msg(MSG_ACTIVATE, words(0, 0)));
    null::scriptMessage(msg(MSG_CLOSE), 4);
    EXPECT_EQ(runGame(*app, GameOptions{}), 0);
    EXPECT_EQ(app->framesDrawn, 3u);
}

TEST_F(FrameLoopTest, QuitRequestEndsAfterTheFrameWithoutShowingIt) {
    // The menu's quit entry, one turn to the right of PLAY, chosen with ENTER.
    null::scriptMessage(msg(MSG_KEYDOWN, KEY_RIGHT));
    null::scriptMessage(msg(MSG_KEYUP, KEY_RIGHT), 2);
    null::scriptMessage(msg(MSG_KEYDOWN, KEY_RETURN), 4);
    GameOptions modeSwitch;
    modeSwitch.modeSwitch = true;
    EXPECT_EQ(runGame(*app, modeSwitch), 0);
    EXPECT_EQ(app->world.state.quitRequested, 1);
    EXPECT_EQ(app->framesDrawn, 3u);
    EXPECT_EQ(null::callCount("swapBuffers"), 2);
    // Shut-down releases the window in order after the loop.
    const std::vector<std::string>& calls = null::calls();
    auto at = [&](const char* name) {
        return std::find(calls.begin(), calls.end(), name) - calls.begin();
    };
    EXPECT_LT(at("restoreDisplayMode"), at("releaseCurrent"));
    EXPECT_LT(at("deleteContext"), at("destroyWindow"));
    EXPECT_EQ(null::callCount("destroyWindow"), 1);
}

TEST_F(FrameLoopTest, FailedOpenRunsNoLoopAndReleasesNothingMore) {
    null::failStep("createContext");
    EXPECT_EQ(runGame(*app, GameOptions{}), 0);
    EXPECT_EQ(null::peekCount(), 0u);
    EXPECT_EQ(app->framesDrawn, 0u);
    EXPECT_EQ(null::callCount("destroyWindow"), 1);  // only the failure's own clean-up
}

TEST_F(FrameLoopTest, ExitCodeIsTheQuitMessagesCode) {
    null::scriptMessage(msg(MSG_QUIT, 0));
    EXPECT_EQ(runGame(*app, GameOptions{}), 0);
    null::reset();
    null::scriptMessage(msg(MSG_QUIT, 7));
    EXPECT_EQ(runGame(*app, GameOptions{}), 7);
}

// A recording whose file stops taking writes (a full disk; here the file size limit) leaves a
// file with only the whole frames up to then, which --demo reads: the run ends with exit code 1,
// not as a success.
TEST_F(FrameLoopTest, ARecordingCutShortByAFailedWriteMakesTheExitCodeOne) {
    const std::string path = (folder / "rec.keys").string();
    struct Case {
        bool fileFills;
        int exitCode;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        null::reset();
        null::scriptMessage(msg(MSG_KEYDOWN, KEY_LEFT), 2);
        null::scriptMessage(msg(MSG_KEYUP, KEY_LEFT), 4);
        KeyRecording recording;
        std::string error;
        ASSERT_TRUE(recording.open(path, "a test", error)) << error;
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        if (c.fileFills) {
            rlimit full = saved;
            // Room for the start of the first frame's line, not for all of it.
            full.rlim_cur = std::filesystem::file_size(path) + 3;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
        }
        GameOptions options;
        options.frames = 8;
        const int exitCode = runGame(*app, options, &recording);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(exitCode, c.exitCode) << (c.fileFills ? "the file filled" : "room enough");
        EXPECT_EQ(recording.stopped(), c.fileFills);
        // What is there is whole lines, the way --demo reads them.
        std::ifstream file(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), {});
        EXPECT_EQ(text.back(), '\n') << text;
        std::vector<KeyEvent> events;
        EXPECT_TRUE(parseKeyScript(text, events, error)) << error;
        EXPECT_EQ(events.empty(), c.fileFills) << text;
    }
}

}  // namespace
