// The game's picture on screens of other sizes, each an X server of the test's own (Xvfb): full
// screen covers the screen at its own resolution with the 4:3 picture centred between black bars
// and the menu, the dialog and the head-up display at their places scaled; a window resized from
// outside keeps its picture 4:3; Alt+Enter and F11 switch to full screen and back with the game
// going on; a mouse drag in a window twice the size turns the camera as far; and the picture drawn
// at 640 x 480 and scaled up is the 640 x 480 frame, scaled.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/shell/game_run.h"
#include "tests/shell/picture.h"
#include "tests/tool_check.h"

using namespace gamerun;
using namespace pictures;
namespace fs = std::filesystem;

namespace {

// xdotool on the test's own screen; every xdotool of a command after it gets the screen too.
std::string xdotool(const PrivateScreen& screen) {
    return "export DISPLAY=" + screen.name() + "; xdotool ";
}

// The 4:3 area's place on screens and windows of the sizes the tests use, from the top left.
struct Area {
    int x, y, width, height;
};

// A folder of its own for one test's demo files and pictures.
class Folder {
  public:
    Folder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("glimmerhaus-display-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() { fs::remove_all(path_); }
    std::string path(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name) << text;
        return path(name);
    }

  private:
    fs::path path_;
};

// What X says the window is: its size and where its top left corner lies on the screen.
struct Placed {
    int x = -1, y = -1, width = 0, height = 0;
};

Placed placeOf(Display* d, Window w) {
    Placed p;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return p;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &p.x, &p.y, &child);
    p.width = a.width;
    p.height = a.height;
    return p;
}

// Waits until the window has that size (the game follows a resize or a switch on its own time).
bool waitForSize(Display* d, Window w, int width, int height) {
    for (int i = 0; i < 200; ++i) {
        const Placed p = placeOf(d, w);
        if (p.width == width && p.height == height) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The window's picture as the X server holds it.
Picture grab(Display* d, Window w, int width, int height) {
    Picture p;
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return p;
    p.width = width;
    p.height = height;
    p.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long v = XGetPixel(image, x, y);
            uint8_t* out = &p.rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                                   static_cast<size_t>(x)) *
                                  3];
            out[0] = static_cast<uint8_t>((v >> 16) & 0xFF);
            out[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
            out[2] = static_cast<uint8_t>(v & 0xFF);
        }
    }
    XDestroyImage(image);
    p.areaWidth = width;
    p.areaHeight = height;
    return p;
}

// How many pixels outside the 4:3 area are not black.
int litOutside(const Picture& p, const Area& a) {
    int lit = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool inside = x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
            if (inside) continue;
            const Picture::Colour c = p.pixel(x, y);
            lit += c.r + c.g + c.b > 0 ? 1 : 0;
        }
    }
    return lit;
}

// The area's picture brought down to 160 x 120 by averaging, as the eye sees it from afar: the
// common size two pictures of one frame at different sizes are compared at.
std::vector<double> shrunk(const Picture& p, const Area& a) {
    std::vector<double> out(160 * 120 * 3, 0.0);
    std::vector<int> counts(160 * 120, 0);
    for (int y = a.y; y < a.y + a.height; ++y) {
        for (int x = a.x; x < a.x + a.width; ++x) {
            const int cell = ((y - a.y) * 120 / a.height) * 160 + (x - a.x) * 160 / a.width;
            const Picture::Colour c = p.pixel(x, y);
            out[static_cast<size_t>(cell) * 3] += c.r;
            out[static_cast<size_t>(cell) * 3 + 1] += c.g;
            out[static_cast<size_t>(cell) * 3 + 2] += c.b;
            ++counts[static_cast<size_t>(cell)];
        }
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] /= std::max(counts[i / 3], 1);
    return out;
}

// The mean difference of two shrunk pictures, in colour levels of 255.
double difference(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
            GLIMMER_SKIP_WITHOUT("Xvfb is not installed (scripts/packages/test.txt lists it)");
        }
        countXErrors();
    }
    void TearDown() override { EXPECT_EQ(xErrors, 0); }

    // Runs the game on `screen` with `args`, the demo `keys` and screenshots of `frames`, until
    // the last of them; the window is looked at while it runs. The pictures come back in order.
    std::vector<Picture> run(const PrivateScreen& screen, std::vector<std::string> args,
                             const std::string& keys, const std::vector<int>& frames,
                             Placed* window = nullptr) {
        args.push_back("--mute");
        args.push_back("--demo");
        args.push_back(folder.write("demo.txt", keys));
        int last = 0;
        for (int f : frames) {
            args.push_back("--screenshot");
            args.push_back(std::to_string(f) + ":" + folder.path(std::to_string(f) + ".png"));
            last = std::max(last, f);
        }
        args.push_back("--frames");
        args.push_back(std::to_string(last));
        Launched game = launch(GLIMMERHAUS_BINARY, args, {screen.env()});
        EXPECT_GT(game.pid, 0);
        const Window w = waitForWindow(screen.display(), "OGL", game.pid);
        EXPECT_NE(w, 0u) << "no window titled OGL appeared";
        if (w != 0 && window != nullptr) *window = placeOf(screen.display(), w);
        EXPECT_EQ(waitForExit(game, 60), 0) << drain(game);
        std::vector<Picture> pictures(frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_TRUE(readPng(folder.path(std::to_string(frames[i]) + ".png"), pictures[i]))
                << "frame " << frames[i];
        }
        return pictures;
    }
    Folder folder;
};

// Full screen covers the whole screen at its own size, without a mode switch: the 4:3 picture as
// large as fits in the middle, black bars beside it, and every screen inside it where it is at
// 640 x 480, drawn at the real size or at 640 x 480 scaled up.
TEST_F(DisplayTest, FullScreenFillsTheScreenWithThePictureCentredBetweenBlackBars) {
    struct Case {
        int width, height;
        const char* renderSize;
        Area area;
    };
    const Case cases[] = {
        {1920, 1080, "native", {240, 0, 1440, 1080}},
        {1920, 1080, "640x480", {240, 0, 1440, 1080}},
        {1024, 768, "native", {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " +
                     c.renderSize);
        PrivateScreen screen(c.width, c.height);
        ASSERT_NE(screen.display(), nullptr) << "Xvfb could not be started";
        Placed window;
        const std::vector<Picture> shots =
            run(screen, {"--render-size", c.renderSize},
                "35 ENTER down\n36 ENTER up\n50 SPACE down\n51 SPACE up\n", {30, 45, 62}, &window);
        EXPECT_EQ(window.x, 0);
        EXPECT_EQ(window.y, 0);
        EXPECT_EQ(window.width, c.width);
        EXPECT_EQ(window.height, c.height);
        for (const Picture& p : shots) {
            ASSERT_EQ(p.width, c.width);
            ASSERT_EQ(p.height, c.height);
            EXPECT_EQ(litOutside(p, c.area), 0) << "the bars are black";
        }
        const Area& a = c.area;
        expectMainMenuWithPlayFacing(shots[0].inArea(a.x, a.y, a.width, a.height));
        expectLevelOneDialog(shots[1].inArea(a.x, a.y, a.width, a.height));
        expectPlayersDisplay(shots[2].inArea(a.x, a.y, a.width, a.height));
    }
}

// A window resized from outside (xdotool, as a player dragging its edge) keeps the picture 4:3:
// bars left and right of a wide window, above and below a tall one, the menu inside.
TEST_F(DisplayTest, AResizedWindowKeepsItsPicture4To3) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
        FAIL() << "xdotool is not installed (scripts/packages/test.txt lists it)";
    }
    PrivateScreen screen(1920, 1080);
    ASSERT_NE(screen.display(), nullptr);
    Launched game = launch(GLIMMERHAUS_BINARY, {"--windowed", "--mute"}, {screen.env()});
    ASSERT_GT(game.pid, 0);
    Display* d = screen.display();
    const Window w = waitForWindow(d, "OGL", game.pid);
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(waitForMenu(d, w)) << "the main menu never showed";
    struct Case {
        int width, height;
        Area area;
    };
    const Case cases[] = {
        {1000, 500, {166, 0, 667, 500}},
        {800, 1000, {0, 200, 800, 600}},
        {1280, 960, {0, 0, 1280, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string resize = xdotool(screen) + "windowsize " + std::to_string(w) + " " +
                                   std::to_string(c.width) + " " + std::to_string(c.height);
        ASSERT_EQ(std::system(resize.c_str()), 0);
        ASSERT_TRUE(waitForSize(d, w, c.width, c.height));
        // A few frames for the game to follow the new size.
        Picture p;
        for (int i = 0; i < 150; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            p = grab(d, w, c.width, c.height);
            if (!p.rgb.empty() && litOutside(p, c.area) == 0 &&
                inCells(p.inArea(c.area.x, c.area.y, c.area.width, c.area.height), 588, 0, 3,
                        green) > 20) {
                break;
            }
        }
        ASSERT_FALSE(p.rgb.empty());
        EXPECT_EQ(litOutside(p, c.area), 0) << "the bars are black";
        expectMainMenuWithPlayFacing(p.inArea(c.area.x, c.area.y, c.area.width, c.area.height));
    }
    requestClose(d, w);
    EXPECT_EQ(waitForExit(game), 0);
    drain(game);
}

// Alt+Enter takes the window to full screen and F11 back, without starting anything again: the
// menu turned to QUIT before the switches is still turned there after them, so ENTER ends the
// game; in full screen the picture fills the 4:3 screen with its textures in place.
TEST_F(DisplayTest, AltEnterAndF11SwitchToFullScreenAndBackWithTheGameGoingOn) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
        FAIL() << "xdotool is not installed (scripts/packages/test.txt lists it)";
    }
    PrivateScreen screen(1024, 768);
    ASSERT_NE(screen.display(), nullptr);
    // With its sound bank open on SDL's silent driver: the switch leaves the sounds alone too.
    Launched game = launch(GLIMMERHAUS_BINARY, {"--windowed"}, {screen.env()});
    ASSERT_GT(game.pid, 0);
    Display* d = screen.display();
    const Window w = waitForWindow(d, "OGL", game.pid);
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(waitForMenu(d, w)) << "the main menu never showed";
    const std::string id = std::to_string(w);
    const std::string xdo = xdotool(screen) + "windowfocus --sync " + id + " && xdotool ";
    auto press = [&](const std::string& keys) {
        EXPECT_EQ(std::system((xdo + keys).c_str()), 0) << keys;
    };
    // Held for 250 ms and let go well before the 18 frames of a quarter turn: one turn.
    press("keydown Right && sleep 0.25 && xdotool keyup Right && sleep 0.7");
    press("key alt+Return");
    ASSERT_TRUE(waitForSize(d, w, 1024, 768)) << "Alt+Enter: full screen";
    const Placed full = placeOf(d, w);
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
    int ink = 0;
    for (int i = 0; i < 150 && ink <= 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ink = inCells(grab(d, w, 1024, 768), 588, 0, 3, green);
    }
    EXPECT_GT(ink, 20) << "the version, from the font texture, at its place 1.6 times as large";
    press("key F11");
    ASSERT_TRUE(waitForSize(d, w, 640, 480)) << "F11: the 640 x 480 window again";
    press("keydown Return && sleep 0.25 && xdotool keyup Return");
    EXPECT_EQ(waitForExit(game, 10), 0) << "ENTER on QUIT, still facing, ends the game";
    drain(game);
}

// The camera drag counts in the picture's units: dragging twice as far in a window twice the
// size (the one a 2560-pixel desktop opens) turns the camera as far, so the two frames of play
// look alike once brought to one size, while the drag itself changes the frame plainly.
TEST_F(DisplayTest, AMouseDragInAWindowTwiceTheSizeTurnsTheCameraAsFar) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
        FAIL() << "xdotool is not installed (scripts/packages/test.txt lists it)";
    }
    // SHIFT held from the first frame (the demo's keys are the keyboard); the drag may come at
    // any time before the frame looked at, since the window procedure turns the camera whatever
    // the screen.
    const std::string keys = "1 0x10 down\n5 ENTER down\n6 ENTER up\n20 SPACE down\n21 SPACE up\n";
    struct Case {
        const char* what;
        int screenWidth, screenHeight;
        int windowWidth, windowHeight;
        int scale;  // window pixels per picture unit; 0 drags nothing
    };
    const Case cases[] = {
        {"no drag", 1024, 768, 640, 480, 0},
        {"dragged at 640 x 480", 1024, 768, 640, 480, 1},
        {"dragged twice as far at 1280 x 960", 2560, 1440, 1280, 960, 2},
    };
    std::vector<std::vector<double>> frames;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateScreen screen(c.screenWidth, c.screenHeight);
        ASSERT_NE(screen.display(), nullptr);
        Display* d = screen.display();
        // The pointer waits in the far corner, off the window, so the drag's first move is where
        // the game first hears of it.
        const std::string corner = xdotool(screen) + "mousemove " +
                                   std::to_string(c.screenWidth - 1) + " " +
                                   std::to_string(c.screenHeight - 1);
        ASSERT_EQ(std::system(corner.c_str()), 0);
        const std::string shot = folder.path(std::to_string(c.scale) + ".png");
        Launched game = launch(
            GLIMMERHAUS_BINARY,
            {"--windowed", "--mute", "--render-size", "native", "--demo",
             folder.write("demo.txt", keys), "--screenshot", "100:" + shot, "--frames", "100"},
            {screen.env()});
        ASSERT_GT(game.pid, 0);
        const Window w = waitForWindow(d, "OGL", game.pid);
        ASSERT_NE(w, 0u);
        const Placed window = placeOf(d, w);
        EXPECT_EQ(window.width, c.windowWidth);
        EXPECT_EQ(window.height, c.windowHeight);
        // Frames are being drawn (so SHIFT is down) once the picture is no longer black.
        bool drawing = false;
        for (int i = 0; i < 1000 && !drawing; ++i) {
            const Picture p = grab(d, w, c.windowWidth, c.windowHeight);
            drawing = !p.rgb.empty() && litOutside(p, {0, 0, 0, 0}) > 1000;
            if (!drawing) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(drawing);
        if (c.scale > 0) {
            // (100, 100) to (300, 160) in picture units: yaw -40 and pitch -12 degrees.
            const std::string id = std::to_string(w);
            auto at = [&](int x, int y) {
                return "mousemove --window " + id + " " + std::to_string(x * c.scale) + " " +
                       std::to_string(y * c.scale);
            };
            const std::string drag = xdotool(screen) + at(100, 100) + " sleep 0.1 " + at(200, 130) +
                                     " sleep 0.1 " + at(300, 160);
            EXPECT_EQ(std::system(drag.c_str()), 0);
        }
        EXPECT_EQ(waitForExit(game, 30), 0) << drain(game);
        Picture p;
        ASSERT_TRUE(readPng(shot, p));
        ASSERT_EQ(p.width, c.windowWidth);
        frames.push_back(shrunk(p, {0, 0, p.width, p.height}));
    }
    const double dragShows = difference(frames[0], frames[1]);
    const double sizesDiffer = difference(frames[1], frames[2]);
    EXPECT_GT(dragShows, 8.0) << "the drag turns the camera";
    EXPECT_LT(sizesDiffer, dragShows / 4) << "the drag at twice the size turns it as far";
}

// Drawn at 640 x 480 and scaled up, the full-screen picture is the 640 x 480 window's frame made
// larger: brought back to one size, the two differ only by the filter's blur, far less than the
// same picture looked at 4 units off its place. (Level 1's dialog: the menu sways by the clock,
// the dialog's frames are the same in every run.)
TEST_F(DisplayTest, TheScaledUpPictureIsThe640x480FrameScaled) {
    PrivateScreen screen(1920, 1080);
    ASSERT_NE(screen.display(), nullptr);
    const std::string keys = "5 ENTER down\n6 ENTER up\n";
    const Picture small = run(screen, {"--windowed", "--render-size", "640x480"}, keys, {15})[0];
    const Picture large = run(screen, {"--render-size", "640x480"}, keys, {15})[0];
    ASSERT_EQ(small.width, 640);
    ASSERT_EQ(large.width, 1920);
    const std::vector<double> a = shrunk(small, {0, 0, 640, 480});
    const double scaled = difference(a, shrunk(large, {240, 0, 1440, 1080}));
    const double misplaced = difference(a, shrunk(large, {249, 0, 1440, 1080}));
    EXPECT_LT(scaled, 1.5) << "levels of 255";
    EXPECT_GT(misplaced, 4 * scaled) << "a picture 4 units off its place differs plainly";
    EXPECT_EQ(litOutside(large, {240, 0, 1440, 1080}), 0) << "the bars are black";
}

}  // namespace
