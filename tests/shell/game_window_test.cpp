/*
 * Drives opening, toggling and closing of the game window on a null back end that logs calls by
 * name, and checks the order of that log rather than real pixels. A test first arranges the
 * conditions (a step that fails, a desktop size, an answer to a question), then opens the window
 * or starts the whole game, and compares the calls after a known step with an expected list. The
 * log, the message boxes and the application object are shared state that SetUp has to renew, so
 * tests looping over cases call it again for each case. Conditions must be set after SetUp and
 * before the call they should affect.
 */
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell_fixture.h"

using namespace platform;

namespace {

using Calls = std::vector<std::string>;

// The calls made from the failing step on, in order.
Calls callsFrom(const std::string& step) {
    // The first match counts and the step itself is left out: for a log of A, B, C, B, asking for
    // B gives C, B.
    const Calls& all = null::calls();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == step) return Calls(all.begin() + static_cast<long>(i) + 1, all.end());
    // A step missing from the log gives this marker instead of an empty list, because an empty
    // list means the step was the last call made. A comparison with expected calls then fails with
    // a readable reason.
    return {"<" + step + " never called>"};
}

class GameWindowTest : public ShellTest {
  protected:
    // The window is closed while the application object still exists, before the base class tears
    // down. A test that has already closed its window can come through here too, since a second
    // close releases nothing again.
    void TearDown() override {
        closeGameWindow(app->window);
        ShellTest::TearDown();
    }
};

struct FailCase {
    // Must be spelled as the log spells it: the same string makes the step fail and later finds it
    // in the log.
    const char* step;
    const char* message;
    Calls undone;  // what closeGameWindow releases before the message appears
};

// The reverse of the order of making: the context goes before the device context it was made on,
// and the window goes last. Tests that close a finished window put the display mode and cursor
// calls in front of this.
const Calls fullRelease = {"releaseCurrent", "deleteContext", "releaseDeviceContext",
                           "destroyWindow"};

// Rows follow the order of opening, so the lists grow as more has been built. The display mode and
// the cursor are in every row because both are changed before createWindow. The two pixel format
// steps own nothing to release, so they share a list with createContext, whose failure leaves no
// context to delete. A failed makeCurrent is still followed by releaseCurrent.
const FailCase failCases[] = {
    {"createWindow", "Window Creation Error.", {"restoreDisplayMode", "showCursor(1)"}},
    {"getDeviceContext",
     "Can't Create A GL Device Context.",
     {"restoreDisplayMode", "showCursor(1)", "destroyWindow"}},
    {"choosePixelFormat",
     "Can't Find A Suitable PixelFormat.",
     {"restoreDisplayMode", "showCursor(1)", "releaseDeviceContext", "destroyWindow"}},
    {"setPixelFormat",
     "Can't Set The PixelFormat.",
     {"restoreDisplayMode", "showCursor(1)", "releaseDeviceContext", "destroyWindow"}},
    {"createContext",
     "Can't Create A GL Rendering Context.",
     {"restoreDisplayMode", "showCursor(1)", "releaseDeviceContext", "destroyWindow"}},
    {"makeCurrent",
     "Can't Activate The GL Rendering Context.",
     {"restoreDisplayMode", "showCursor(1)", "releaseCurrent", "deleteContext",
      "releaseDeviceContext", "destroyWindow"}},
};

TEST_F(GameWindowTest, EachFailingStepUndoesWhatWasBuiltThenTellsThePlayer) {
    for (const FailCase& c : failCases) {
        // The framework has run SetUp once already; running it again gives the round an empty log
        // and no boxes. Without that, callsFrom would find the step of an earlier round and the
        // count of one box would fail from the second row on.
        SetUp();
        null::failStep(c.step);
        // The last two arguments ask for full screen (1) and for a real display mode switch
        // (true). Both are needed here, or there would be no mode to restore in the expected
        // lists.
        EXPECT_EQ(openGameWindow(app->window, app->view, "OGL", 640, 480, 32, 1, true), 0)
            << c.step;
        // The box has to come last, when the display and cursor are back to normal. For
        // getDeviceContext the whole list is restoreDisplayMode, showCursor(1), destroyWindow,
        // messageBox.
        Calls expected = c.undone;
        expected.push_back("messageBox");
        EXPECT_EQ(callsFrom(c.step), expected) << c.step;
        // Stops the test here if there is no box, since the lines below index the first one. It
        // leaves the whole test, so later rows are not run.
        ASSERT_EQ(null::boxes().size(), 1u) << c.step;
        EXPECT_EQ(null::boxes()[0].title, "ERROR");
        EXPECT_EQ(null::boxes()[0].text, c.message);
        EXPECT_EQ(null::boxes()[0].icon, Icon::Exclamation);
        EXPECT_EQ(null::boxes()[0].buttons, Buttons::Ok);
        EXPECT_EQ(null::callCount("showWindow"), 0) << c.step;
    }
}

// The application object unwinds by itself: a window still open when it goes is closed, the
// display mode put back first and the parts released the last made first.
TEST_F(GameWindowTest, AnApplicationObjectThatGoesClosesItsWindow) {
    ASSERT_EQ(openGameWindow(app->window, app->view, "OGL", 640, 480, 32, 1, true), 1);
    // Opening has filled the log already; remembering its length lets the comparison below see
    // only what the destructor does.
    const size_t before = null::calls().size();
    app.reset();
    const Calls after(null::calls().begin() + static_cast<long>(before), null::calls().end());
    Calls expected = {"restoreDisplayMode", "showCursor(1)"};
    expected.insert(expected.end(), fullRelease.begin(), fullRelease.end());
    EXPECT_EQ(after, expected);
    app = std::make_unique<GameApp>();  // for TearDown
}

TEST_F(GameWindowTest, ClassRegistrationFailureReleasesNothing) {
    null::failStep("registerWindowClass");
    EXPECT_EQ(openGameWindow(app->window, app->view, "OGL", 640, 480, 32, 1, true), 0);
    // Registration comes before the mode switch and the cursor change, so there is nothing to put
    // back and the message is the only call left.
    EXPECT_EQ(callsFrom("registerWindowClass"), Calls{"messageBox"});
    EXPECT_EQ(null::boxes()[0].text, "Failed To Register The Window Class.");
}

TEST_F(GameWindowTest, RefusedModeAskedAndAnsweredYesRunsInAFramedWindow) {
    null::failStep("changeDisplayMode");
    EXPECT_EQ(openGameWindow(app->window, app->view, "OGL", 640, 480, 32, 1, true), 1);
    ASSERT_EQ(null::boxes().size(), 1u);
    EXPECT_EQ(null::boxes()[0].title, "Quorr GL");
    EXPECT_EQ(null::boxes()[0].text,
              "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed "
              "Mode Instead?");
    EXPECT_EQ(null::boxes()[0].icon, Icon::Exclamation);
    EXPECT_EQ(null::boxes()[0].buttons, Buttons::YesNo);
    // The field is changed from the mode asked for to the one obtained, so later code sees a
    // window and not full screen.
    EXPECT_EQ(app->window.fullscreen, 0);
    EXPECT_EQ(null::callCount("framedWindow"), 1);
    EXPECT_EQ(null::callCount("showCursor(0)"), 0);  // the cursor stays visible
    EXPECT_EQ(app->view.width, 640);
    EXPECT_EQ(app->view.height, 480);
    // Closing a window never put the display back: it was never changed.
    closeGameWindow(app->window);
    EXPECT_EQ(null::callCount("restoreDisplayMode"), 0);
}

TEST_F(GameWindowTest, RefusedModeAnsweredNoCloses) {
    null::failStep("changeDisplayMode");
    null::answerQuestions(Answer::No);
    EXPECT_EQ(openGameWindow(app->window, app->view, "OGL", 640, 480, 32, 1, true), 0);
    // The first box is the question itself and the second is the farewell checked below.
    ASSERT_EQ(null::boxes().size(), 2u);
    EXPECT_EQ(null::boxes()[1].title, "ERROR");
    EXPECT_EQ(null::boxes()[1].text, "Program Will Now Close.");
    EXPECT_EQ(null::boxes()[1].icon, Icon::Stop);
    // The question is settled before any window is made, so answering No leaves nothing to
    // destroy.
    EXPECT_EQ(null::callCount("createWindow"), 0);
    EXPECT_EQ(null::callCount("restoreDisplayMode"), 0);
}

TEST_F(GameWindowTest, FullScreenHidesTheCursorAndRestoresOnClose) {
    EXPECT_EQ(openGameWindow(app->window, app->view, "OGL", 640, 480, 32, 1, true), 1);
    EXPECT_EQ(app->window.fullscreen, 1);
    EXPECT_EQ(null::callCount("modeSwitchWindow"), 1);
    EXPECT_EQ(null::callCount("showCursor(0)"), 1);
    EXPECT_EQ(null::callCount("showWindow"), 1);
    closeGameWindow(app->window);
    Calls expected = {"restoreDisplayMode", "showCursor(1)"};
    expected.insert(expected.end(), fullRelease.begin(), fullRelease.end());
    // showWindow is the last call logged while opening, so what follows it is exactly what closing
    // did.
    EXPECT_EQ(callsFrom("showWindow"), expected);
    EXPECT_TRUE(null::boxes().empty());
    // Released handles are not used again.
    closeGameWindow(app->window);
    EXPECT_EQ(null::callCount("destroyWindow"), 1);
}

// The default full screen: a borderless window over the desktop at its own resolution, no
// display mode changed, the picture as large as fits in the middle.
TEST_F(GameWindowTest, FullScreenCoversTheDesktopWithoutAModeSwitch) {
    null::setDesktopSize(1920, 1080);
    EXPECT_EQ(openGameWindow(app->window, app->view, "OGL", 640, 480, 32, 1, false), 1);
    EXPECT_EQ(app->window.fullscreen, 1);
    EXPECT_EQ(null::callCount("changeDisplayMode"), 0);
    EXPECT_EQ(null::callCount("desktopWindow"), 1);
    EXPECT_EQ(null::callCount("showCursor(0)"), 1);
    EXPECT_EQ(app->window.drawable.width, 1920);
    EXPECT_EQ(app->window.drawable.height, 1080);
    // A 4:3 picture 1080 high is 1080 * 4 / 3 = 1440 wide, and the remaining 1920 - 1440 = 480
    // columns are split into 240 on either side. The drawable covers the whole desktop, while its
    // area is only the picture.
    EXPECT_EQ(app->window.drawable.area.x, 240);
    EXPECT_EQ(app->window.drawable.area.width, 1440);
    EXPECT_EQ(app->view.width, 1440);  // the perspective's aspect stays 4:3
    EXPECT_EQ(app->view.height, 1080);
    closeGameWindow(app->window);
    EXPECT_EQ(null::callCount("restoreDisplayMode"), 0);
    // The cursor was hidden although no mode was switched, so it has to be shown again
    // independently of the display mode.
    EXPECT_EQ(null::callCount("showCursor(1)"), 1);
    EXPECT_TRUE(null::boxes().empty());
}

TEST_F(GameWindowTest, AWindowStartsAt640x480OrTwiceThatOnAWideDesktop) {
    struct Case {
        int desktopWidth, desktopHeight;
        int width, height;
    };
    // The second and third rows pin the limit: a width of 2559 keeps the small window even with
    // 1600 rows, while 2560 doubles it to 1280 x 960.
    const Case cases[] = {
        {1024, 768, 640, 480},
        {2559, 1600, 640, 480},
        {2560, 1440, 1280, 960},
        {3840, 2160, 1280, 960},
    };
    for (const Case& c : cases) {
        SetUp();
        null::setDesktopSize(c.desktopWidth, c.desktopHeight);
        EXPECT_EQ(openGameWindow(app->window, app->view, "OGL", 640, 480, 32, 0, false), 1);
        EXPECT_EQ(null::callCount("framedWindow"), 1);
        EXPECT_EQ(app->window.drawable.width, c.width) << c.desktopWidth;
        EXPECT_EQ(app->window.drawable.height, c.height) << c.desktopWidth;
        closeGameWindow(app->window);
    }
}

// When the refused mode's question cannot be shown at all, the game runs in its window instead
// of closing.
TEST_F(GameWindowTest, AQuestionNobodyCouldSeeTakesTheWindow) {
    null::failStep("changeDisplayMode");
    // A question that was not shown must not count as No: one box in all means the closing message
    // never followed.
    null::answerQuestions(Answer::NotShown);
    EXPECT_EQ(openGameWindow(app->window, app->view, "OGL", 640, 480, 32, 1, true), 1);
    EXPECT_EQ(app->window.fullscreen, 0);
    EXPECT_EQ(null::callCount("framedWindow"), 1);
    ASSERT_EQ(null::boxes().size(), 1u);
    EXPECT_EQ(null::boxes()[0].title, "Quorr GL");
}

// Alt+Enter and F11 take the standing window to the other mode and back: the context is kept
// (nothing is made again), the cursor hides in full screen, and a switched display mode is put
// back before the window gets its frame.
TEST_F(GameWindowTest, TogglingSwitchesBetweenFullScreenAndTheWindowKeepingTheContext) {
    struct Case {
        bool modeSwitch;
        Calls toWindow, toFullScreen;
    };
    // With a mode switch the display call comes first in both directions, before the window takes
    // its new form. The cursor call is last in all four lists.
    const Case cases[] = {
        {false,
         {"setWindowMode(framed)", "showCursor(1)"},
         {"setWindowMode(desktop)", "showCursor(0)"}},
        {true,
         {"restoreDisplayMode", "setWindowMode(framed)", "showCursor(1)"},
         {"changeDisplayMode", "setWindowMode(modeSwitch)", "showCursor(0)"}},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_EQ(openGameWindow(app->window, app->view, "OGL", 640, 480, 32, 1, c.modeSwitch), 1);
        // Set only after opening has succeeded. If toggling made the context again, it would hit
        // this failure and add calls that the lists below do not contain.
        null::failStep("createContext");  // nothing may be made again
        EXPECT_EQ(toggleFullscreen(app->window), 1);
        EXPECT_EQ(app->window.fullscreen, 0);
        EXPECT_EQ(callsFrom("showWindow"), c.toWindow) << c.modeSwitch;
        EXPECT_EQ(toggleFullscreen(app->window), 1);
        EXPECT_EQ(app->window.fullscreen, 1);
        // The log is not cleared between the two toggles, so the second comparison expects both
        // lists one after the other.
        Calls both = c.toWindow;
        both.insert(both.end(), c.toFullScreen.begin(), c.toFullScreen.end());
        EXPECT_EQ(callsFrom("showWindow"), both) << c.modeSwitch;
        closeGameWindow(app->window);
        // With a mode switch the display is restored twice, once by the toggle to the window and
        // once by the final close from full screen.
        EXPECT_EQ(null::callCount("restoreDisplayMode"), c.modeSwitch ? 2 : 0);
    }
}

// A display mode refused on the way back to full screen leaves the game in its window: no
// question in the middle of play, no window mode changed.
TEST_F(GameWindowTest, AModeRefusedOnTheWayBackLeavesTheWindowWithoutAQuestion) {
    ASSERT_EQ(openGameWindow(app->window, app->view, "OGL", 640, 480, 32, 1, true), 1);
    ASSERT_EQ(toggleFullscreen(app->window), 1);
    // Has to come after the first open and toggle, which need the mode change to work; only the
    // way back is refused.
    null::failStep("changeDisplayMode");
    EXPECT_EQ(toggleFullscreen(app->window), 0);
    EXPECT_EQ(app->window.fullscreen, 0);
    EXPECT_TRUE(null::boxes().empty());
    // The display mode is tried before the window is touched, so a refusal needs no undoing.
    EXPECT_EQ(null::callCount("setWindowMode(modeSwitch)"), 0);
    EXPECT_EQ(null::callCount("showCursor(0)"), 1);  // only at the start
}

// Where pixels are dear the scene is drawn at 640 x 480 and scaled up, but only to a picture
// bigger than that; the native size draws the picture's own pixels.
TEST_F(GameWindowTest, ThePictureIsDrawnSmallAndScaledUpOnlyWhenAskedAndBigger) {
    struct Case {
        RenderSize size;
        int desktopWidth, desktopHeight;
        bool scaled;
        int viewWidth, viewHeight;
    };
    // Scaling needs a picture larger than 640 x 480. At 1920 x 1080 the picture is 1440 x 1080 and
    // is scaled; at 640 x 480 it is equal and is not. At 800 x 400 the height limits it, 400 * 4 /
    // 3 = 533 after rounding down, which is smaller, so it is drawn at its own size.
    const Case cases[] = {
        {RenderSize::Small, 1920, 1080, true, 640, 480},
        {RenderSize::Small, 640, 480, false, 640, 480},
        {RenderSize::Small, 800, 400, false, 533, 400},
        {RenderSize::Native, 1920, 1080, false, 1440, 1080},
    };
    for (const Case& c : cases) {
        SetUp();
        null::setDesktopSize(c.desktopWidth, c.desktopHeight);
        ASSERT_EQ(openGameWindow(app->window, app->view, "OGL", 640, 480, 32, 1, false), 1);
        // Works on a window that is already open and changes both the drawable and the view, so
        // the two must be passed together.
        setRenderSize(app->window, app->view, c.size);
        SCOPED_TRACE(c.desktopWidth);
        EXPECT_EQ(app->window.drawable.scaled, c.scaled);
        EXPECT_EQ(app->view.width, c.viewWidth);
        EXPECT_EQ(app->view.height, c.viewHeight);
        closeGameWindow(app->window);
    }
}

TEST_F(GameWindowTest, SoundsStartAfterTheSceneWithTheMusicLooping) {
    ASSERT_EQ(startGame(*app, GameOptions{}), 1);
    EXPECT_EQ(app->soundBank.soundStatus(SND_MUSIC), 5);  // playing, looping
    // A sound that is not loaded reports -1, so zero or more shows that the id has its sound.
    for (int id = 0; id < SOUND_COUNT; ++id) EXPECT_GE(app->soundBank.soundStatus(id), 0) << id;
}

TEST_F(GameWindowTest, NoSoundDeviceClosesTheWindowThenSaysSo) {
    null::failStep("openAudioDevice");
    EXPECT_EQ(startGame(*app, GameOptions{}), 0);
    // The list is taken from showWindow because the failed audio step leaves no entry of its own
    // in the log. It holds no restoreDisplayMode, as the default options switch no display mode.
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(callsFrom("showWindow"),
              (Calls{"setSwapWait(0)", "showCursor(1)", "releaseCurrent", "deleteContext",
                     "releaseDeviceContext", "destroyWindow", "messageBox"}));
    ASSERT_EQ(null::boxes().size(), 1u);
    EXPECT_EQ(null::boxes()[0].text, "Dsound Initialization Failed.");
}

// Runs start-up from a folder whose data/ lacks one sound file.
TEST_F(GameWindowTest, AMissingSoundFileEndsStartUpAfterTheScene) {
    const std::filesystem::path missing =
        makeGameFolder("glimmerhaus-missing-sound", "data/laser.wav");
    // The game finds its data relative to the current folder, so the whole process moves there for
    // the start-up.
    std::filesystem::current_path(missing);
    int opened = startGame(*app, GameOptions{});
    // Back before the folder is removed and before the first check, so that a failed assertion
    // cannot leave later tests in a folder that is gone.
    std::filesystem::current_path(folder);
    std::filesystem::remove_all(missing);

    EXPECT_EQ(opened, 0);
    EXPECT_EQ(null::callCount("showWindow"), 1);  // the window was up and the scene built first
    ASSERT_EQ(null::boxes().size(), 1u);
    EXPECT_EQ(null::boxes()[0].title, "ERROR");
    EXPECT_EQ(null::boxes()[0].text, "Error opening file");
    EXPECT_EQ(null::callCount("destroyWindow"), 1);
    EXPECT_FALSE(app->soundBank.device) << "the sound bank is taken down before the message";
    for (int id = 0; id < SOUND_COUNT; ++id) EXPECT_EQ(app->soundBank.soundStatus(id), -1) << id;
}

TEST_F(GameWindowTest, ShutdownFailuresAreReportedAndTheRestStillReleased) {
    ASSERT_EQ(openGameWindow(app->window, app->view, "OGL", 640, 480, 32, 0, true), 1);
    // All four steps fail in the same close, which shows that one failure does not keep the next
    // release from being tried.
    for (const char* step :
         {"releaseCurrent", "deleteContext", "releaseDeviceContext", "destroyWindow"})
        null::failStep(step);
    closeGameWindow(app->window);
    const char* texts[] = {"Release Of DC And RC Failed.", "Release Rendering Context Failed.",
                           "Release Device Context Failed.", "Could Not Release hWnd."};
    // Four boxes in the order of release, one for each failed step; the count is asserted because
    // the loop indexes up to the fourth.
    ASSERT_EQ(null::boxes().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(null::boxes()[i].title, "SHUTDOWN ERROR");
        EXPECT_EQ(null::boxes()[i].text, texts[i]);
        EXPECT_EQ(null::boxes()[i].icon, Icon::Information);
    }
}

}  // namespace
