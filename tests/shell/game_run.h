// Starting the real game binary for the tests that run it in a real X window: a started game is
// killed and reaped whatever way the test leaves, its window is found by title and owner, and its
// exit status and stderr are collected.
#pragma once

// Xlib after gtest: its None and Bool macros clash with gtest's names.
// clang-format off
#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace gamerun {

// A started game; whatever path the test leaves by, a game still running is killed and reaped.
struct Launched {
    pid_t pid = -1;
    int stderrFd = -1;

    Launched() = default;
    Launched(pid_t p, int fd) : pid(p), stderrFd(fd) {}
    Launched(const Launched&) = delete;
    Launched& operator=(const Launched&) = delete;
    Launched(Launched&& other) noexcept : pid(other.pid), stderrFd(other.stderrFd) {
        other.pid = -1;
        other.stderrFd = -1;
    }
    ~Launched() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (stderrFd >= 0) close(stderrFd);
    }
};

// X errors (the game's window gone away under us) fail the test instead of ending the process.
inline int xErrors = 0;
inline int countXError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

// Each test counts its own X errors from nought.
inline void countXErrors() {
    xErrors = 0;
    XSetErrorHandler(countXError);
}

// While the window tree is walked, windows of other programs (a game of an earlier test whose
// connection the server has not closed yet, say) may go between listing them and asking for
// their name: that BadWindow is theirs, not the game's, and is not counted.
inline int countXErrorButGoneWindows(Display* d, XErrorEvent* e) {
    return e->error_code == BadWindow ? 0 : countXError(d, e);
}

inline bool titled(Display* d, Window w, const char* title) {
    char* name = nullptr;
    bool same = XFetchName(d, w, &name) && name && std::string(name) == title;
    if (name) XFree(name);
    return same;
}

// Other programs may share the display: the window must belong to the game we started.
inline bool ownedBy(Display* d, Window w, pid_t pid) {
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Atom wmPid = XInternAtom(d, "_NET_WM_PID", False);
    bool same = XGetWindowProperty(d, w, wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                                   &after, &data) == Success &&
                data && count == 1 &&
                static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data) XFree(data);
    return same;
}

inline Window findWindow(Display* d, Window root, const char* title, pid_t pid) {
    if (titled(d, root, title) && ownedBy(d, root, pid)) return root;
    Window parent, rootOut, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, root, &rootOut, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = findWindow(d, children[i], title, pid);
    if (children) XFree(children);
    return found;
}

// The XSync makes sure every error of the walk has come in before the test's own handler is
// put back.
inline Window findWindowAmongOthers(Display* d, const char* title, pid_t pid) {
    XErrorHandler before = XSetErrorHandler(countXErrorButGoneWindows);
    const Window w = findWindow(d, DefaultRootWindow(d), title, pid);
    XSync(d, False);
    XSetErrorHandler(before);
    return w;
}

inline Window waitForWindow(Display* d, const char* title, pid_t pid) {
    for (int i = 0; i < 200; ++i) {
        Window w = findWindowAmongOthers(d, title, pid);
        XWindowAttributes a;
        if (w && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

// Dark green ink of the main menu's version text (x 588 to 639, the bottom 13 rows) in the
// window's picture: the first frames have been drawn and shown.
inline int versionInk(Display* d, Window w) {
    XImage* image = XGetImage(d, w, 0, 0, 640, 480, AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    int ink = 0;
    for (int y = 467; y < 480; ++y) {
        for (int x = 588; x < 640; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            if (g > 90 && g > r + 50 && g > b + 50) ++ink;
        }
    }
    XDestroyImage(image);
    return ink;
}

// Waits until the game shows its main menu (start-up done, frames running), at most `seconds`:
// keys sent before that would all wait in the queue and be taken before any frame sees them.
inline bool waitForMenu(Display* d, Window w, int seconds = 20) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (versionInk(d, w) > 20) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

inline void requestClose(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

// Exit status after waiting at most `seconds`; -1 if it had to be killed.
inline int waitForExit(Launched& game, int seconds = 10) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (waitpid(game.pid, &status, WNOHANG) == game.pid) {
            game.pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(game.pid, SIGKILL);
    waitpid(game.pid, nullptr, 0);
    game.pid = -1;
    return -1;
}

// What the game wrote on stderr; call once it has exited.
inline std::string drain(Launched& game) {
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(game.stderrFd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(game.stderrFd);
    game.stderrFd = -1;
    return out;
}

// An X server of the test's own (Xvfb) with one screen of the size asked for, stopped when the
// test is done with it. Games started with env() in their environment open their window there.
class PrivateScreen {
  public:
    // Xvfb picks a free display number itself; another server starting at the same moment may
    // take it first, so a start that leaves no display of that size to open is tried again.
    PrivateScreen(int width, int height) {
        for (int attempt = 0; attempt < 4 && display_ == nullptr; ++attempt) {
            stop();
            start(width, height);
        }
    }
    PrivateScreen(const PrivateScreen&) = delete;
    PrivateScreen& operator=(const PrivateScreen&) = delete;
    ~PrivateScreen() { stop(); }
    Display* display() const { return display_; }
    const std::string& name() const { return name_; }
    std::string env() const { return "DISPLAY=" + name_; }

  private:
    void start(int width, int height) {
        int fds[2];
        if (pipe(fds) != 0) return;
        server_ = fork();
        if (server_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(),
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return;
        name_ = ":" + number;
        display_ = XOpenDisplay(name_.c_str());
        // Another server under that number would not be ours.
        const int screen = display_ ? DefaultScreen(display_) : 0;
        if (display_ && (DisplayWidth(display_, screen) != width ||
                         DisplayHeight(display_, screen) != height)) {
            XCloseDisplay(display_);
            display_ = nullptr;
        }
    }
    void stop() {
        if (display_) XCloseDisplay(display_);
        display_ = nullptr;
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        server_ = -1;
    }

    pid_t server_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

// Starts `binary` with `args`, message boxes on stderr (the full-screen question answered Yes),
// no sound card, and the extra environment given as NAME=value (a bare NAME removes it).
inline Launched launch(const std::string& binary, const std::vector<std::string>& args,
                       const std::vector<std::string>& env = {}) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        setenv("GLIMMERHAUS_MESSAGES", "stderr", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const std::string& e : env) {
            if (e.find('=') == std::string::npos) {
                unsetenv(e.c_str());
            } else {
                putenv(const_cast<char*>(e.c_str()));
            }
        }
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    return Launched(pid, pipeFds[0]);
}

}  // namespace gamerun
