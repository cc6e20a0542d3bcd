// Starts the real game binary on the X display of the test run, finds its window, checks it and
// closes it the way a window manager would, and expects a clean exit.
#include <array>
#include <cstdint>
#include <filesystem>

#include "tests/hostile_files.h"
#include "tests/shell/game_run.h"
#include "tests/tool_check.h"

using namespace gamerun;

namespace {

// The game with full screen by the display-mode switch (--mode-switch), message boxes on stderr
// (the full-screen question answered Yes) and no sound card; with `noDisplay` as a player without
// any display would start it.
Launched launch(const char* fullscreenMode, bool noDisplay = false,
                const char* binary = GLIMMERHAUS_BINARY) {
    std::vector<std::string> env;
    if (fullscreenMode) env.push_back(std::string("GLIMMERHAUS_FULLSCREEN=") + fullscreenMode);
    if (noDisplay) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                 "GLIMMERHAUS_ALLOW_HEADLESS_VIDEO"}) {
            env.push_back(name);
        }
    }
    return gamerun::launch(binary, {"--mode-switch"}, env);
}

class SmokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        if (!display) GLIMMER_SKIP_WITHOUT("no X display (the test command runs these under Xvfb)");
        countXErrors();
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
        EXPECT_EQ(xErrors, 0);
    }
    Display* display = nullptr;
};

TEST_F(SmokeTest, RefusedModeFallsBackToA640x480WindowAndClosesCleanly) {
    Launched game = launch("refuse");
    ASSERT_GT(game.pid, 0);
    Window w = waitForWindow(display, "OGL", game.pid);
    ASSERT_NE(w, 0u) << "no window titled OGL appeared";
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display, w, &a));
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(a.height, 480);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let it draw some frames
    requestClose(display, w);
    EXPECT_EQ(waitForExit(game), 0);
    std::string err = drain(game);
    EXPECT_NE(
        err.find("Quorr GL: The Requested Fullscreen Mode Is Not Supported By Your Video Card. "
                 "Use Windowed Mode Instead?"),
        std::string::npos)
        << err;
}

// The first frames show the main menu: the backdrop behind everything and the version text in
// dark green at the right end of the bottom row (x 588 to 639, the bottom 13 rows).
TEST_F(SmokeTest, WindowShowsTheMainMenu) {
    Launched game = launch("refuse");
    ASSERT_GT(game.pid, 0);
    Window w = waitForWindow(display, "OGL", game.pid);
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(waitForMenu(display, w)) << "v1.0 in dark green: the main menu never showed";
    XImage* image = XGetImage(display, w, 0, 0, 640, 480, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    auto channels = [image](int x, int y) {
        const unsigned long p = XGetPixel(image, x, y);
        return std::array<int, 3>{static_cast<int>((p >> 16) & 0xFF),
                                  static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    };
    int versionInk = 0, greenLeftOfIt = 0, lit = 0;
    for (int y = 467; y < 480; ++y) {
        for (int x = 540; x < 640; ++x) {
            const auto c = channels(x, y);
            const bool green = c[1] > 90 && c[1] > c[0] + 50 && c[1] > c[2] + 50;
            if (green) ++(x >= 588 ? versionInk : greenLeftOfIt);
        }
    }
    for (int y = 0; y < 480; y += 40) {
        for (int x = 0; x < 640; x += 40) {
            const auto c = channels(x, y);
            if (c[0] + c[1] + c[2] > 0) ++lit;
        }
    }
    XDestroyImage(image);
    EXPECT_GT(versionInk, 20) << "v1.0 in dark green";
    EXPECT_EQ(greenLeftOfIt, 0) << "nothing green before x = 588";
    EXPECT_GT(lit, 150) << "the backdrop covers the frame (of 192 samples)";
    requestClose(display, w);
    EXPECT_EQ(waitForExit(game), 0);
    drain(game);
}

// The 44-byte header of a plain PCM sound file whose samples are `dataSize` bytes.
std::string waveHeader(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataSize) {
    std::string h;
    auto put = [&h](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const uint32_t align = channels * bits / 8u;
    h += "RIFF";
    put(36 + dataSize, 4);
    h += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * align, 4);
    put(align, 2);
    put(bits, 2);
    h += "data";
    put(dataSize, 4);
    return h;
}

// The game copied with its data into a folder of its own, where a test may spoil a data file.
class SpoiltData : public SmokeTest {
  protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("glimmer_spoilt_" + std::to_string(getpid()));
    std::string binary = (folder / "glimmerhaus").string();
    void SetUp() override {
        SmokeTest::SetUp();
        if (IsSkipped()) return;
        const std::filesystem::path game = GLIMMERHAUS_BINARY;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy(game, binary);
        std::filesystem::copy(game.parent_path() / "data", folder / "data",
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        SmokeTest::TearDown();
    }
};

// A sound file that is a FIFO, a link to /dev/zero, a folder, or a long sound at a low rate (which
// once crashed the conversion): the game says "Error opening file" and ends with exit code 0.
TEST_F(SpoiltData, ASpoiltSoundFileEndsStartUpWithItsMessage) {
    const uint32_t dataSize = 13000000;  // 13 MB of 8-bit mono at 1000 Hz
    const std::string lowRate = waveHeader(1, 1000, 8, dataSize);
    struct Case {
        const char* what;
        const char* file;
        hostile::Kind kind;
    };
    const Case cases[] = {
        {"music a FIFO", "data/music.wav", hostile::Kind::Fifo},
        {"music a link to /dev/zero", "data/music.wav", hostile::Kind::ZeroLink},
        {"the first sound a folder", "data/flip.wav", hostile::Kind::Folder},
        {"music 13 MB at 1000 Hz", "data/music.wav", hostile::Kind::Oversized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string spoilt = (folder / c.file).string();
        ASSERT_TRUE(hostile::make(c.kind, spoilt, 44 + dataSize, lowRate));
        Launched game = launch("refuse", false, binary.c_str());
        ASSERT_GT(game.pid, 0);
        EXPECT_EQ(waitForExit(game), 0);
        const std::string err = drain(game);
        EXPECT_NE(err.find("ERROR: Error opening file"), std::string::npos) << err;
        std::filesystem::remove_all(spoilt);
        std::filesystem::copy(std::filesystem::path(GLIMMERHAUS_BINARY).parent_path() / c.file,
                              spoilt);
    }
}

// No display at all: SDL would fall back to drawing nowhere, and the game must not run unseen. It
// says "Window Creation Error." and ends the way that failure ends, with exit code 0.
TEST(NoDisplay, TheGameSaysItCannotCreateItsWindowAndEnds) {
    Launched game = launch(nullptr, true);
    ASSERT_GT(game.pid, 0);
    EXPECT_EQ(waitForExit(game), 0);
    const std::string err = drain(game);
    EXPECT_NE(err.find("ERROR: Window Creation Error."), std::string::npos) << err;
}

// A private X server whose only mode is the game's own 640 x 480, so full screen is granted.
class FullScreenSmokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!screen.display()) GLIMMER_SKIP_WITHOUT("Xvfb could not be started");
        display = screen.display();
        countXErrors();
        setenv("DISPLAY", screen.name().c_str(), 1);
    }
    PrivateScreen screen{640, 480};
    Display* display = nullptr;
};

TEST_F(FullScreenSmokeTest, GrantedModeGivesATopLeftPopupAskingNothing) {
    Launched game = launch(nullptr);
    ASSERT_GT(game.pid, 0);
    Window w = waitForWindow(display, "OGL", game.pid);
    ASSERT_NE(w, 0u);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display, w, &a));
    Window child;
    int x = -1, y = -1;
    XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(a.height, 480);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    requestClose(display, w);
    EXPECT_EQ(waitForExit(game), 0);
    EXPECT_EQ(drain(game).find("Quorr GL"), std::string::npos);
}

}  // namespace

// X errors do not end the game inside Xlib with exit code 1: a rendering context the server
// refuses (an indirect GLX context here) ends start-up with the game's own message, and a window
// that another program destroys while the game runs ends it at once, with a line saying so.
TEST_F(SmokeTest, XErrorsEndTheGameWithItsOwnWordsAndExitCodeZero) {
    struct Case {
        const char* what;
        std::vector<std::string> env;
        bool destroyWindow;
        const char* says;
    };
    const Case cases[] = {
        {"an indirect context",
         {"LIBGL_ALWAYS_INDIRECT=1"},
         false,
         "ERROR: Can't Create A GL Rendering Context.\n"},
        {"the window destroyed by another program", {}, true, "the game's window has gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launched game = gamerun::launch(GLIMMERHAUS_BINARY, {"--windowed", "--mute"}, c.env);
        ASSERT_GT(game.pid, 0);
        if (c.destroyWindow) {
            const Window w = waitForWindow(display, "OGL", game.pid);
            ASSERT_NE(w, 0u);
            ASSERT_TRUE(waitForMenu(display, w));
            XDestroyWindow(display, w);
            XSync(display, False);
        }
        EXPECT_EQ(waitForExit(game), 0);
        const std::string err = drain(game);
        EXPECT_EQ(err.find("X Error of failed request"), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}
