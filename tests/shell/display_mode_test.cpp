// --mode-switch on an X server that can change modes (Xorg's dummy driver, 1024 x 768 with a
// 640 x 480 mode): however the game ends, the display goes back to the desktop's 1024 x 768 —
// on the signals whose default would end it on the spot, when its connection is cut or its window
// destroyed by another program, and when a second game started while the first held 640 x 480
// ends after it. The mode is read back with xrandr.
// clang-format off
#include <gtest/gtest.h>
#include <X11/Xlib.h>
// clang-format on
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/shell/game_run.h"
#include "tests/tool_check.h"

namespace fs = std::filesystem;
using namespace gamerun;

namespace {

const char* const DUMMY_CONFIG = R"(Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 16384
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
    Modeline "640x480" 25.18 640 656 752 800 480 490 492 525 -hsync -vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1024x768" "640x480"
        Virtual 1024 768
    EndSubSection
EndSection
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
)";

class DisplayMode : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("glimmerhaus-mode-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "conf.d");
        std::ofstream(folder / "dummy.conf") << DUMMY_CONFIG;
        // Another server starting at the same moment can take the display number this one
        // named: then it gives up, and a new one is started.
        for (int attempt = 0; attempt < 3 && display == nullptr; ++attempt) {
            stopServer();
            if (!startServer()) {
                GLIMMER_SKIP_WITHOUT("no X server that can change modes (Xorg's dummy driver)");
            }
            // Xorg may take many seconds to start on a loaded machine.
            for (int i = 0; i < 300 && display == nullptr; ++i) {
                display = XOpenDisplay(name.c_str());
                if (display == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            // A server that lost the number has ended; the display opened is another's.
            if (display != nullptr && waitpid(server, nullptr, WNOHANG) == server) {
                server = -1;
                XCloseDisplay(display);
                display = nullptr;
            }
        }
        ASSERT_NE(display, nullptr) << name;
        countXErrors();
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
        stopServer();
        fs::remove_all(folder);
    }

    void stopServer() {
        if (server <= 0) return;
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        server = -1;
    }

    bool startServer() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        server = fork();
        if (server == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string config = (folder / "dummy.conf").string();
            const std::string configDir = (folder / "conf.d").string();
            const std::string log = (folder / "xorg.log").string();
            std::freopen("/dev/null", "w", stderr);
            execlp("Xorg", "Xorg", "-noreset", "-nolisten", "tcp", "-config", config.c_str(),
                   "-configdir", configDir.c_str(), "-logfile", log.c_str(), "-displayfd",
                   fd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[16] = {};
        const ssize_t got = read(fds[0], number, sizeof number - 1);  // the server's display
        close(fds[0]);
        if (got <= 0) return false;
        name = ":" + std::string(number, number + std::strcspn(number, "\n"));
        return true;
    }

    // The current mode as xrandr prints it ("1024x768"); "" when it cannot tell.
    std::string mode() const {
        const std::string command = "DISPLAY=" + name + " xrandr 2>/dev/null";
        std::FILE* out = popen(command.c_str(), "r");
        if (out == nullptr) return "";
        char line[256];
        std::string current;
        while (std::fgets(line, sizeof line, out)) {
            const std::string text = line;
            if (text.find('*') == std::string::npos || !current.empty()) continue;
            const size_t start = text.find_first_not_of(' ');
            current = text.substr(start, text.find(' ', start) - start);
        }
        pclose(out);
        return current;
    }
    bool waitForMode(const std::string& wanted, int seconds = 20) const {
        for (int i = 0; i < seconds * 10; ++i) {
            if (mode() == wanted) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    void setMode(const std::string& size) const {
        std::system(("DISPLAY=" + name + " xrandr -s " + size + " 2>/dev/null").c_str());
    }

    Launched start() const {
        return launch(GLIMMERHAUS_BINARY, {"--mode-switch", "--mute"},
                      {"DISPLAY=" + name, "LIBGL_ALWAYS_SOFTWARE=1"});
    }
    // The raw wait status after at most 15 s; -1 when the game had to be killed.
    static int waitForEnd(Launched& game) {
        for (int i = 0; i < 300; ++i) {
            int status = 0;
            if (waitpid(game.pid, &status, WNOHANG) == game.pid) {
                game.pid = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    fs::path folder;
    pid_t server = -1;
    std::string name;
    Display* display = nullptr;
};

TEST_F(DisplayMode, EveryWayOutThatRunsCodePutsTheDesktopModeBack) {
    enum class End { Signal, CutConnection, DestroyWindow };
    struct Case {
        const char* what;
        End end;
        int signal;
    };
    const Case cases[] = {
        {"SIGHUP", End::Signal, SIGHUP},
        {"SIGQUIT", End::Signal, SIGQUIT},
        {"SIGPIPE", End::Signal, SIGPIPE},
        {"SIGALRM", End::Signal, SIGALRM},
        {"SIGUSR1", End::Signal, SIGUSR1},
        {"SIGUSR2", End::Signal, SIGUSR2},
        {"SIGTERM", End::Signal, SIGTERM},
        {"its connection cut by another program", End::CutConnection, 0},
        {"its window destroyed by another program", End::DestroyWindow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setMode("1024x768");
        Launched game = start();
        ASSERT_GT(game.pid, 0);
        ASSERT_TRUE(waitForMode("640x480")) << "the game never switched the mode";
        const Window w = waitForWindow(display, "OGL", game.pid);
        ASSERT_NE(w, 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // frames are running
        if (c.end == End::Signal) kill(game.pid, c.signal);
        if (c.end == End::CutConnection) XKillClient(display, w);
        if (c.end == End::DestroyWindow) XDestroyWindow(display, w);
        XSync(display, False);
        const int status = waitForEnd(game);
        EXPECT_NE(status, -1) << "the game did not end";
        if (c.end == End::Signal && c.signal != SIGTERM) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
                << "it ends by the signal, as without the game's help";
        }
        EXPECT_EQ(mode(), "1024x768");
        drain(game);
    }
    EXPECT_EQ(xErrors, 0);
}

// A second game started while the first holds 640 x 480 comes back to the desktop's 1024 x 768,
// not to the 640 x 480 it found, also when it ends after the first. The first game is held
// stopped while the second starts, so the two do not trade the screen back and forth meanwhile.
TEST_F(DisplayMode, ASecondGameComesBackToTheDesktopsModeNotTheFirstGames) {
    setMode("1024x768");
    Launched first = start();
    ASSERT_GT(first.pid, 0);
    ASSERT_TRUE(waitForMode("640x480"));
    ASSERT_NE(waitForWindow(display, "OGL", first.pid), 0u);
    kill(first.pid, SIGSTOP);
    Launched second = start();
    ASSERT_GT(second.pid, 0);
    ASSERT_NE(waitForWindow(display, "OGL", second.pid), 0u);
    EXPECT_EQ(mode(), "640x480");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(first.pid, SIGCONT);
    kill(first.pid, SIGTERM);
    EXPECT_NE(waitForEnd(first), -1);
    kill(second.pid, SIGTERM);
    EXPECT_NE(waitForEnd(second), -1);
    EXPECT_EQ(mode(), "1024x768");
    drain(first);
    drain(second);
}

}  // namespace
