// The Windows game itself, started as a player would (its own process, its own folder with data/
// beside it) and watched from outside: full screen over the desktop and Alt+Enter to a window and
// back, the switched display mode (--mode-switch), the main menu on the screen, the windowed
// fall-back after the question, closing, and the start-up failure boxes
// read and answered with a key press, and level 1's shipped solution played as a demo. Every wait
// is bounded and a game left running is killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/win32_window.h"
#include "tests/solution_demo.h"

namespace {

namespace fs = std::filesystem;

fs::path gameExe;       // from the command line
fs::path solutionKeys;  // levels/solutions/level01.keys, from the command line

constexpr DWORD WAIT_MS = 30000;

// What the game is handed for its standard output and error: nothing, as a program started by
// another gets by default; pipes, as a command prompt's redirection gives; or nothing and no
// console either, as a game started from Explorer has.
enum class Output { Default, Pipes, Detached };

class Game {
  public:
    // Copies the game and its data into a folder of its own, less the files named, and starts it
    // there from another working folder, with `refuseFullscreen` set as the player's display would
    // and `args` on its command line.
    Game(const std::vector<std::string>& missing, bool refuseFullscreen,
         const std::vector<std::wstring>& args = {}, Output output = Output::Default) {
        folder_ = fs::temp_directory_path() /
                  ("glimmer_win32_smoke_" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::copy_file(gameExe, folder_ / "glimmerhaus.exe");
        fs::copy(gameExe.parent_path() / "data", folder_ / "data");
        for (const std::string& name : missing) fs::remove(folder_ / "data" / name);

        SetEnvironmentVariableA("GLIMMERHAUS_FULLSCREEN", refuseFullscreen ? "refuse" : nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring command = L"\"" + (folder_ / "glimmerhaus.exe").wstring() + L"\"";
        for (const std::wstring& arg : args) command += L" \"" + arg + L"\"";
        const std::wstring elsewhere = fs::temp_directory_path().wstring();
        HANDLE outWrite = nullptr, errWrite = nullptr;
        if (output == Output::Pipes) {
            SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
            CreatePipe(&outRead_, &outWrite, &inherit, 1 << 16);
            CreatePipe(&errRead_, &errWrite, &inherit, 1 << 16);
            SetHandleInformation(outRead_, HANDLE_FLAG_INHERIT, 0);
            SetHandleInformation(errRead_, HANDLE_FLAG_INHERIT, 0);
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdOutput = outWrite;
            startup.hStdError = errWrite;
        }
        const DWORD flags = output == Output::Detached ? DETACHED_PROCESS : 0;
        started_ =
            CreateProcessW(nullptr, command.data(), nullptr, nullptr, output == Output::Pipes,
                           flags, nullptr, elsewhere.c_str(), &startup, &process_) != FALSE;
        if (outWrite) CloseHandle(outWrite);
        if (errWrite) CloseHandle(errWrite);
        SetEnvironmentVariableA("GLIMMERHAUS_FULLSCREEN", nullptr);
    }
    ~Game() {
        if (outRead_) CloseHandle(outRead_);
        if (errRead_) CloseHandle(errRead_);
        if (started_) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(process_.hProcess, 99);
                WaitForSingleObject(process_.hProcess, WAIT_MS);
            }
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    bool started() const { return started_; }

    // The game's top-level window of that class and title, once it is visible.
    HWND waitForWindow(const char* className, const char* title) const {
        for (DWORD waited = 0; waited < WAIT_MS; waited += 50) {
            HWND found = nullptr;
            while ((found = FindWindowExA(nullptr, found, className, title)) != nullptr) {
                DWORD owner = 0;
                GetWindowThreadProcessId(found, &owner);
                if (owner == process_.dwProcessId && IsWindowVisible(found)) return found;
            }
            if (WaitForSingleObject(process_.hProcess, 50) != WAIT_TIMEOUT) return nullptr;
        }
        return nullptr;
    }

    bool running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

    // The exit code, or -1 when the game is still running after the wait.
    long waitForExit(DWORD waitMs = WAIT_MS) const {
        if (WaitForSingleObject(process_.hProcess, waitMs) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return static_cast<long>(code);
    }

    // What the game wrote into its pipes, read to their end (once it has exited).
    std::string out() const { return drain(outRead_); }
    std::string err() const { return drain(errRead_); }

  private:
    static std::string drain(HANDLE pipe) {
        std::string text;
        char buffer[4096];
        DWORD got = 0;
        while (pipe && ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
            text.append(buffer, got);
        return text;
    }

    fs::path folder_;
    bool started_ = false;
    PROCESS_INFORMATION process_{};
    HANDLE outRead_ = nullptr, errRead_ = nullptr;
};

std::string boxText(HWND box) {
    char text[512] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the box's text control
    return text;
}

// The top-left width x height of the screen as GDI reads it back: (red, green, blue) per pixel.
struct Screen {
    explicit Screen(int w = 640, int h = 480)
        : width(w), height(h), bgra(static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {}
    int width, height;
    std::vector<uint8_t> bgra;
    std::array<int, 3> at(int x, int y) const {
        const uint8_t* p =
            &bgra[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                  4];
        return {p[2], p[1], p[0]};
    }
};

bool grabScreen(Screen& out) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = out.width;
    info.bmiHeader.biHeight = -out.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = target != nullptr;
    if (ok) {
        HGDIOBJ old = SelectObject(memory, target);
        ok = BitBlt(memory, 0, 0, out.width, out.height, screen, 0, 0, SRCCOPY) != FALSE;
        GdiFlush();
        if (ok) std::memcpy(out.bgra.data(), bits, out.bgra.size());
        SelectObject(memory, old);
        DeleteObject(target);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

// Dark green ink of the main menu's version text in the bottom right corner of a picture
// `scale` times the 640 x 480 one at the screen's top left (x 588 to 639 and the bottom 13 rows
// in picture units); looked at until it shows or the wait is over.
int waitForVersionInk(int width, int height, double scale) {
    int ink = 0;
    for (DWORD waited = 0; waited < WAIT_MS; waited += 100) {
        Screen shot(width, height);
        if (!grabScreen(shot)) return 0;
        ink = 0;
        for (int y = static_cast<int>(467 * scale); y < static_cast<int>(480 * scale); ++y) {
            for (int x = static_cast<int>(588 * scale); x < static_cast<int>(640 * scale); ++x) {
                const auto c = shot.at(x, y);
                if (c[1] > 90 && c[1] > c[0] + 50 && c[1] > c[2] + 50) ++ink;
            }
        }
        if (ink > 20 * scale * scale) break;
        Sleep(100);
    }
    return ink;
}

// The window stands at the screen's top left corner, width x height in all.
void expectCoversTopLeft(HWND window, int width, int height) {
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, width);
    EXPECT_EQ(rect.bottom, height);
}

// Alt+Enter as the keyboard sends it to the window: a system key with ALT held (bit 29).
void pressAltEnter(HWND window) {
    PostMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 0x201C0001);
    PostMessageA(window, WM_SYSKEYUP, VK_RETURN, static_cast<LPARAM>(0xE01C0001));
}

// Waits until the window's style has or lacks a caption, as asked.
bool waitForCaption(HWND window, bool caption) {
    for (DWORD waited = 0; waited < WAIT_MS; waited += 50) {
        const bool has = (GetWindowLongPtrA(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
        if (has == caption) return true;
        Sleep(50);
    }
    return false;
}

// Answers a box as the player does: ENTER on its default button.
void pressEnter(HWND box) {
    PostMessageA(box, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageA(box, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC01C0001));
}

// Full screen without a mode switch: a popup over the whole (virtual) desktop at its own size, the
// 4:3 picture filling the 1024 x 768 of it; Alt+Enter makes it a framed 640 x 480 window and back,
// and the game runs on through both.
TEST(WindowsGame, FullScreenFillsTheDesktopAtItsSizeAndAltEnterSwitchesToAWindowAndBack) {
    const int desktopWidth = GetSystemMetrics(SM_CXSCREEN);
    const int desktopHeight = GetSystemMetrics(SM_CYSCREEN);
    Game game({}, false);
    ASSERT_TRUE(game.started());
    HWND window = game.waitForWindow("OpenGL", "OGL");
    ASSERT_NE(window, nullptr) << "no game window";
    expectCoversTopLeft(window, desktopWidth, desktopHeight);
    EXPECT_FALSE(GetWindowLongPtrA(window, GWL_STYLE) & WS_CAPTION);
    // The virtual desktop of the test stage is 4:3, so the picture fills it.
    const double scale = desktopHeight / 480.0;
    EXPECT_GT(waitForVersionInk(desktopWidth, desktopHeight, scale), 20 * scale * scale)
        << "v1.0 in dark green in the bottom right corner of the desktop";

    pressAltEnter(window);
    ASSERT_TRUE(waitForCaption(window, true)) << "Alt+Enter: a framed window";
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), desktopWidth) << "no display mode was changed";

    pressAltEnter(window);
    ASSERT_TRUE(waitForCaption(window, false)) << "Alt+Enter again: full screen";
    expectCoversTopLeft(window, desktopWidth, desktopHeight);
    EXPECT_TRUE(game.running());
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.waitForExit(), 0);
}

TEST(WindowsGame, ModeSwitchStartsFullScreenOnTheMainMenuAndClosingExitsWithZero) {
    const int desktopWidth = GetSystemMetrics(SM_CXSCREEN);
    Game game({}, false, {L"--mode-switch"});
    ASSERT_TRUE(game.started());
    HWND window = game.waitForWindow("OpenGL", "OGL");
    ASSERT_NE(window, nullptr) << "no game window";
    expectCoversTopLeft(window, 640, 480);
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CAPTION);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640) << "the display mode was not changed";
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);

    // The main menu: the backdrop behind everything and the version text in dark green at the
    // right end of the bottom row (x 588 to 639, the bottom 13 rows). The window shows before the
    // models load, so the screen is looked at until the menu is there or the wait is over.
    int versionInk = 0, greenLeftOfIt = 0, lit = 0;
    for (DWORD waited = 0; waited < WAIT_MS; waited += 100) {
        Screen shot;
        ASSERT_TRUE(grabScreen(shot));
        versionInk = greenLeftOfIt = lit = 0;
        for (int y = 467; y < 480; ++y) {
            for (int x = 540; x < 640; ++x) {
                const auto c = shot.at(x, y);
                const bool green = c[1] > 90 && c[1] > c[0] + 50 && c[1] > c[2] + 50;
                if (green) ++(x >= 588 ? versionInk : greenLeftOfIt);
            }
        }
        for (int y = 0; y < 480; y += 40) {
            for (int x = 0; x < 640; x += 40) {
                const auto c = shot.at(x, y);
                if (c[0] + c[1] + c[2] > 0) ++lit;
            }
        }
        if (versionInk > 20 && lit > 150) break;
        Sleep(100);
    }
    EXPECT_GT(versionInk, 20) << "v1.0 in dark green";
    EXPECT_EQ(greenLeftOfIt, 0) << "nothing green before x = 588";
    EXPECT_GT(lit, 150) << "the backdrop covers the frame (of 192 samples)";

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.waitForExit(), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), desktopWidth) << "the display mode stayed changed";
}

TEST(WindowsGame, RefusedModeAskedAndAnsweredYesRunsInAWindow) {
    Game game({}, true, {L"--mode-switch"});
    ASSERT_TRUE(game.started());
    HWND question = game.waitForWindow("#32770", "Quorr GL");
    ASSERT_NE(question, nullptr) << "no question about windowed mode";
    EXPECT_EQ(boxText(question),
              "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed "
              "Mode Instead?");
    pressEnter(question);  // Yes is the default button
    HWND window = game.waitForWindow("OpenGL", "OGL");
    ASSERT_NE(window, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);
    EXPECT_TRUE(GetWindowLongPtrA(window, GWL_STYLE) & WS_CAPTION);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.waitForExit(), 0);
}

TEST(WindowsGame, StartUpFailuresShowTheirBoxAfterTheDisplayIsRestored) {
    struct Case {
        const char* what;
        std::vector<std::string> missing;
        const char* text;
    };
    const Case cases[] = {
        {"the last sound file missing", {"wooddrag.wav"}, "Error opening file"},
        {"the music missing", {"music.wav"}, "Error opening file"},
        {"model 7 missing", {"model07.3DOBJ"}, "Initialization Failed."},
        {"level 1 missing", {"level1.map"}, "Initialization Failed."},
        {"the font sheet missing", {"font.bmp"}, "Initialization Failed."},
    };
    const int desktopWidth = GetSystemMetrics(SM_CXSCREEN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game(c.missing, false, {L"--mode-switch"});
        ASSERT_TRUE(game.started());
        HWND box = game.waitForWindow("#32770", "ERROR");
        ASSERT_NE(box, nullptr) << "no error box";
        EXPECT_EQ(boxText(box), c.text);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), desktopWidth)
            << "the box came before the display mode was restored";
        EXPECT_EQ(FindWindowA("OpenGL", "OGL"), nullptr) << "the game window is still there";
        pressEnter(box);
        EXPECT_EQ(game.waitForExit(), 0);
    }
}

// Level 1's shipped solution, fed as a demo one frame later than the simulator runs it (the
// game's first frame is the menu, where ENTER starts play), completes the level: the blue
// "LEVEL COMPLETED!" banner at x = 64 to 576, y = 240 to 272 (upward from the bottom edge, so
// screen rows 208 to 239) on its panel. The screen is looked at until the banner shows or the
// game ends; --frames ends the run well after the banner, with exit code 0.
// A Windows program has no console, yet --help and the one-line option errors reach the player:
// into the pipes a command prompt's redirection hands it, or, started with neither handles nor a
// console (from Explorer), in a message box titled "glimmerhaus"; the exit codes are the same.
TEST(WindowsGame, HelpAndOptionErrorsReachThePlayerWithoutAConsole) {
    struct Case {
        const char* what;
        std::vector<std::wstring> args;
        Output output;
        long exitCode;
        const char* text;  // the start of what the pipe or the box shows
    };
    const Case cases[] = {
        {"--help into a pipe", {L"--help"}, Output::Pipes, 0, "usage: glimmerhaus [options]"},
        {"a bad option into a pipe",
         {L"--bogus"},
         Output::Pipes,
         2,
         "glimmerhaus: unknown option '--bogus' (--help lists them)"},
        {"--help from Explorer", {L"--help"}, Output::Detached, 0, "usage: glimmerhaus [options]"},
        {"a bad value from Explorer",
         {L"--volume", L"200"},
         Output::Detached,
         2,
         "glimmerhaus: bad value '200' for --volume (0-100)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game({}, false, c.args, c.output);
        ASSERT_TRUE(game.started());
        if (c.output == Output::Pipes) {
            EXPECT_EQ(game.waitForExit(), c.exitCode);
            const std::string text = c.exitCode == 0 ? game.out() : game.err();
            EXPECT_EQ(text.substr(0, std::strlen(c.text)), c.text) << text;
            EXPECT_EQ(c.exitCode == 0 ? game.err() : game.out(), "");
            continue;
        }
        HWND box = game.waitForWindow("#32770", "glimmerhaus");
        ASSERT_NE(box, nullptr) << "no message box";
        EXPECT_EQ(boxText(box).substr(0, std::strlen(c.text)), c.text);
        pressEnter(box);
        EXPECT_EQ(game.waitForExit(), c.exitCode);
    }
}

TEST(WindowsGame, TheShippedSolutionOfLevelOnePlayedAsADemoCompletesIt) {
    std::ifstream solution(solutionKeys);
    ASSERT_TRUE(solution) << solutionKeys.string();
    int last = 0;
    const std::string keys = solutionAsDemo(solution, last);
    ASSERT_GT(last, 2);
    const fs::path demo = fs::temp_directory_path() /
                          ("glimmer_win32_demo_" + std::to_string(GetCurrentProcessId()) + ".keys");
    std::ofstream(demo) << keys;
    struct Removed {
        fs::path path;
        ~Removed() {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } removed{demo};

    // Play runs at 30 ms a frame: the banner is up from about 40 frames after the last key until
    // the run ends, some seconds later.
    const int frames = last + 200;
    Game game({}, false,
              {L"--mode-switch", L"--mute", L"--demo", demo.wstring(), L"--frames",
               std::to_wstring(frames)});
    ASSERT_TRUE(game.started());
    ASSERT_NE(game.waitForWindow("OpenGL", "OGL"), nullptr) << "no game window";
    int bannerInk = 0;
    for (DWORD waited = 0; waited < 2 * WAIT_MS && game.running(); waited += 100) {
        Screen shot;
        ASSERT_TRUE(grabScreen(shot));
        bannerInk = 0;
        for (int y = 208; y < 240; ++y) {
            for (int x = 64; x < 576; ++x) {
                const auto c = shot.at(x, y);
                if (c[2] > 120 && c[2] > c[0] + 60 && c[2] > c[1] + 60) ++bannerInk;
            }
        }
        if (bannerInk > 1500) break;
        Sleep(100);
    }
    EXPECT_GT(bannerInk, 1500) << "LEVEL COMPLETED! in blue";
    EXPECT_EQ(game.waitForExit(2 * WAIT_MS), 0) << "the run ends after --frames " << frames;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: win32_smoke_tests PATH\\TO\\glimmerhaus.exe LEVEL01.KEYS\n");
        return 2;
    }
    gameExe = fs::absolute(argv[1]);
    solutionKeys = fs::absolute(argv[2]);
    return RUN_ALL_TESTS();
}
