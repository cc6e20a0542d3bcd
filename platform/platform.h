// The game's one seam to the operating system: the window and its OpenGL context, the message
// queue, the millisecond tick count, message boxes and the program's folder. The shell drives the
// window and the messages; the frame logic and the key scripts use only the key codes. Back ends
// are picked at link time: platform/sdl for the real game, platform/null for tests and headless
// programs (see platform/null/null_platform.h for its script controls).
// The audio device and the picture loader have their own small headers beside this one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace platform {

// Window messages, numbered as the Win32 ones the shell's window procedure was written against.
// What must happen inside the system's own window procedure, before the shell sees its copy of a
// message, is the back end's job: a close request never destroys the window by itself, and the
// screen saver and monitor power-off requests are swallowed there.
enum : uint32_t {
    MSG_SIZE = 0x0005,        // lParam: client width (low word), height (high word)
    MSG_ACTIVATE = 0x0006,    // wParam high word: 1 while minimised, 0 otherwise
    MSG_CLOSE = 0x0010,       // the player asked to close the window
    MSG_QUIT = 0x0012,        // wParam: exit code; posted by postQuit
    MSG_KEYDOWN = 0x0100,     // wParam: virtual-key code; lParam bit 30: the key was down already
    MSG_KEYUP = 0x0101,       // wParam: virtual-key code
    MSG_SYSKEYDOWN = 0x0104,  // a key while ALT is held, or F10
    MSG_SYSKEYUP = 0x0105,
    MSG_SYSCOMMAND = 0x0112,  // wParam: SYSCMD_*
    MSG_MOUSEMOVE = 0x0200,   // lParam: x (low word), y (high word), unsigned 16 bit
};

// lParam bit of a key message repeated while the key is held.
constexpr uint32_t KEY_REPEAT_BIT = 1u << 30;

enum : uint32_t {
    SYSCMD_SCREENSAVE = 0xF140,
    SYSCMD_MONITORPOWER = 0xF170,
};

struct Message {
    uint32_t message = 0;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
};

// Virtual-key codes the game names (the rest follow the same numbering: letters 'A'..'Z',
// digits '0'..'9', F1 = 0x70 ...).
enum : uint8_t {
    KEY_BACK = 0x08,
    KEY_TAB = 0x09,
    KEY_RETURN = 0x0D,
    KEY_SHIFT = 0x10,
    KEY_CONTROL = 0x11,
    KEY_MENU = 0x12,
    KEY_PAUSE = 0x13,
    KEY_CAPITAL = 0x14,
    KEY_ESCAPE = 0x1B,
    KEY_SPACE = 0x20,
    KEY_PRIOR = 0x21,
    KEY_NEXT = 0x22,
    KEY_END = 0x23,
    KEY_HOME = 0x24,
    KEY_LEFT = 0x25,
    KEY_UP = 0x26,
    KEY_RIGHT = 0x27,
    KEY_DOWN = 0x28,
    KEY_INSERT = 0x2D,
    KEY_DELETE = 0x2E,
    KEY_R = 0x52,  // restart the level in play
    KEY_Z = 0x5A,  // take the last order back (as BACKSPACE)
    KEY_F1 = 0x70,
    KEY_F10 = 0x79,
    KEY_F11 = 0x7A,
    KEY_OEM_5 = 0xDC,  // the backslash key: zoom drag modifier
};

enum class Icon { Exclamation, Stop, Information };
enum class Buttons { Ok, YesNo };
// NotShown: no box could be shown at all (no display, no way to draw one), so nobody answered.
enum class Answer { Ok, Yes, No, NotShown };

// Message box without owner. With GLIMMERHAUS_MESSAGES=stderr it prints "TITLE: text" on one
// line instead and answers Yes/Ok; when no box can be shown it prints to stderr as well and
// answers NotShown.
Answer messageBox(const char* title, const char* text, Icon icon, Buttons buttons);

// Where text the player asked for on the command line goes, as on a terminal: --help to
// standard output, an option's one-line error to standard error. A Windows program has no
// console of its own: it writes where it was given a handle (a pipe, a file) or takes the
// console of the prompt it was started from; nullptr when it has neither (started from
// Explorer), and the caller shows the text in a message box instead.
std::FILE* terminalStream(bool error);

// How the game window covers the screen.
enum class WindowMode {
    Framed,      // caption and border, any size the player drags it to
    Desktop,     // borderless over the whole monitor, at the desktop's own resolution
    ModeSwitch,  // over the screen in the display mode changeDisplayMode found
};

// Window life cycle, step by step so the shell can report each failure on its own.
bool registerWindowClass();
bool changeDisplayMode(int width, int height, int bits);  // full screen; false when refused
void restoreDisplayMode();
void showCursor(bool visible);
// width x height is the framed window's client size (and the switched mode's size); a window
// made full screen keeps it for when it is framed again.
bool createWindow(const char* title, int width, int height, WindowMode mode);
// Takes the standing window (and its context) to another mode; a size message follows with the
// new drawable size. For ModeSwitch, changeDisplayMode must have been accepted first.
bool setWindowMode(WindowMode mode);
// The primary monitor's desktop size in pixels (640 x 480 when it cannot be told).
void desktopSize(int& width, int& height);
// The window's drawable size in real pixels (bigger than its size in points on a scaled
// desktop). Size messages carry it, and mouse positions are counted in the same pixels.
void drawableSize(int& width, int& height);
bool getDeviceContext();
bool choosePixelFormat(int colourBits, int depthBits);  // double-buffered RGBA
bool setPixelFormat();
bool createContext();
bool makeCurrent();
bool releaseCurrent();  // no context current
bool deleteContext();
bool releaseDeviceContext();
bool destroyWindow();
void showWindow();  // show, bring to the front, take the keyboard focus
void swapBuffers();

// The message queue: one message per call, in arrival order, without waiting.
bool peekMessage(Message& out);
void postQuit(int exitCode);
// What a message the window procedure does not handle gets by default (nothing here).
int32_t defaultWindowProc(const Message& message);

// Milliseconds since some fixed start; wraps modulo 2^32, so take differences as uint32_t.
uint32_t tickCount();
// Tests and scripted runs put a clock of their own in place of the real one; nullptr restores it.
using ClockSource = uint32_t (*)();
void setClockSource(ClockSource source);
// Gives up the processor for about `ms` milliseconds (the SDL back end may wake a little late;
// the null back end moves its virtual clock on by exactly `ms`).
void sleepMs(uint32_t ms);
// Gives up the processor for a small part of a millisecond: the frame cap naps through its last
// milliseconds instead of reading the clock in a busy loop. The SDL back end sleeps about 0.2 ms;
// Windows, whose sleeps are coarse, only yields the rest of its time slice; the null back end
// moves its virtual clock on by a millisecond.
void napBriefly();
// Whether the buffer swap waits for the display's refresh. The game asks for none: its frame cap
// and the menus' pace set the frame rate, whatever the monitor's rate.
void setSwapWait(bool wait);

// The folder the executable lives in; the game's data/ sits there. Empty when the system cannot
// tell.
std::filesystem::path programFolder();
// Makes programFolder() the working directory, so "data/..." names the game's own files whatever
// folder the player started it from. False when the folder cannot be entered. One version for
// every back end (platform/program_folder.cpp).
bool enterProgramFolder();

// The folder whose data/ holds the game's files, for a program in `program`: that folder itself
// (the build folder, the Windows game's folder), or else the installed data folder, which lies
// at GLIMMER_INSTALLED_DATA from the program's folder (../share/games/glimmerhaus in the Debian
// layout). The candidates in the order they are tried; an empty `program` has none.
std::vector<std::filesystem::path> gameFolderCandidates(const std::filesystem::path& program);
// The first candidate that has a data/ folder; empty when none has.
std::filesystem::path findGameFolder(const std::filesystem::path& program);

}  // namespace platform
