// Starts the real game binary on the X display of the test run, finds its window, checks it and
// closes it the way a window manager would, and expects a clean exit.
#include "tests/shell/game_run.h"

#include <array>

using namespace gamerun;

namespace {

// The game with message boxes on stderr (the full-screen question answered Yes) and no sound card.
Launched launch(const char* fullscreenMode) {
    if (fullscreenMode == nullptr) return gamerun::launch(GLIMMERHAUS_BINARY, {});
    return gamerun::launch(GLIMMERHAUS_BINARY, {},
                           {std::string("GLIMMERHAUS_FULLSCREEN=") + fullscreenMode});
}

class SmokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        if (!display) GTEST_SKIP() << "no X display (the test script runs these under Xvfb)";
        XSetErrorHandler(countXError);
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
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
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

// A private X server whose only mode is the game's own 640 x 480, so full screen is granted.
class FullScreenSmokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        server = fork();
        if (server == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number = drainLine(fds[0]);
        if (number.empty()) GTEST_SKIP() << "Xvfb could not be started";
        std::string name = ":" + number;
        display = XOpenDisplay(name.c_str());
        ASSERT_NE(display, nullptr);
        XSetErrorHandler(countXError);
        setenv("DISPLAY", name.c_str(), 1);
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
    static std::string drainLine(int fd) {
        std::string out;
        char c;
        while (read(fd, &c, 1) == 1 && c != '\n') out += c;
        close(fd);
        return out;
    }
    pid_t server = -1;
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
