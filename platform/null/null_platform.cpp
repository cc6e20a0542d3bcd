// The null back end: every window step succeeds unless a test says otherwise, the clock only moves
// when told to, and the message queue is a script.
#include "platform/null/null_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>

#include "platform/message_line.h"

namespace platform {
namespace {

// A message and the number of earlier peeks it waits for.
struct Scripted {
    Message message;
    uint32_t turn;
};

// Everything a test can set or read back here sits in one struct, so that reset can replace it
// whole. Posted messages are kept apart from scripted ones because they go out first and wait for
// no turn.
struct NullState {
    std::set<std::string> failing;
    Answer answer = Answer::Yes;
    std::deque<Scripted> script;
    std::deque<Message> posted;
    uint32_t peeks = 0;
    uint32_t turnLimit = 1000000;
    uint32_t tick = 0;
    ClockSource clock = nullptr;
    std::vector<std::string> calls;
    std::vector<null::ShownBox> boxes;
    int desktopWidth = 1024, desktopHeight = 768;
    int framedWidth = 0, framedHeight = 0;  // the framed window's client size
    WindowMode mode = WindowMode::Framed;
};

// Built on first use, so it is ready even when called during another file's static initialisation.
NullState& st() {
    static NullState s;
    return s;
}

// Logs the name before looking up the failure, so a step that fails still shows in the call log.
bool step(const char* name) {
    st().calls.emplace_back(name);
    return st().failing.count(name) == 0;
}

}  // namespace

namespace null {

// Also removes the clock source and the window's size and mode. References got from calls() and
// boxes() stay valid but then show empty logs.
void reset() {
    st() = NullState{};
}
void failStep(const std::string& name) {
    st().failing.insert(name);
}
bool failing(const std::string& name) {
    return st().failing.count(name) != 0;
}
void answerQuestions(Answer answer) {
    st().answer = answer;
}
// Only the front of the script is ever examined, so a message holds back those behind it: scripted
// for turns 5 and then 2, the second comes out at turn 6 at the earliest.
void scriptMessage(const Message& message, uint32_t turn) {
    st().script.push_back({message, turn});
}
void setTurnLimit(uint32_t turns) {
    st().turnLimit = turns;
}
uint32_t peekCount() {
    return st().peeks;
}
void setTick(uint32_t ms) {
    st().tick = ms;
}
void advanceTick(uint32_t ms) {
    st().tick += ms;
}
const std::vector<std::string>& calls() {
    return st().calls;
}
const std::vector<ShownBox>& boxes() {
    return st().boxes;
}
void setDesktopSize(int width, int height) {
    st().desktopWidth = width;
    st().desktopHeight = height;
}
int callCount(const std::string& name) {
    return static_cast<int>(std::count(st().calls.begin(), st().calls.end(), name));
}

}  // namespace null

// The scripted answer applies to Yes/No boxes only; any other box returns Ok. The box is recorded
// whether or not it is also printed to stderr.
Answer messageBox(const char* title, const char* text, Icon icon, Buttons buttons) {
    st().calls.emplace_back("messageBox");
    st().boxes.push_back({title, text, icon, buttons});
    const char* mode = std::getenv("GLIMMERHAUS_MESSAGES");
    if (mode && std::strcmp(mode, "stderr") == 0) printOneLine(title, text);
    return buttons == Buttons::YesNo ? st().answer : Answer::Ok;
}

bool registerWindowClass() {
    return step("registerWindowClass");
}
bool changeDisplayMode(int, int, int) {
    return step("changeDisplayMode");
}
void restoreDisplayMode() {
    st().calls.emplace_back("restoreDisplayMode");
}
void showCursor(bool visible) {
    st().calls.emplace_back(visible ? "showCursor(1)" : "showCursor(0)");
}
namespace {

const char* modeName(WindowMode mode) {
    switch (mode) {
        case WindowMode::Framed:
            return "framed";
        case WindowMode::Desktop:
            return "desktop";
        case WindowMode::ModeSwitch:
            return "modeSwitch";
    }
    return "?";
}

}  // namespace

// Leaves two log entries, such as "framedWindow" and then "createWindow"; only the second name can
// be made to fail. Size and mode are stored even then.
bool createWindow(const char*, int width, int height, WindowMode mode) {
    st().calls.emplace_back(std::string(modeName(mode)) + "Window");
    st().framedWidth = width;
    st().framedHeight = height;
    st().mode = mode;
    return step("createWindow");
}
// A refused switch is logged but keeps the old mode and posts no size message.
bool setWindowMode(WindowMode mode) {
    st().calls.emplace_back(std::string("setWindowMode(") + modeName(mode) + ")");
    if (st().failing.count("setWindowMode") != 0) return false;
    st().mode = mode;
    int w = 0, h = 0;
    // Must follow the change of mode, which decides the size reported.
    drawableSize(w, h);
    // Width goes in the low 16 bits and height in the high 16: 1024 x 768 becomes 0x03000400.
    st().posted.push_back(Message{
        MSG_SIZE, 0,
        (static_cast<uint32_t>(w) & 0xFFFFu) | ((static_cast<uint32_t>(h) & 0xFFFFu) << 16)});
    return true;
}
void desktopSize(int& width, int& height) {
    width = st().desktopWidth;
    height = st().desktopHeight;
}
void drawableSize(int& width, int& height) {
    // ModeSwitch reports the size given to createWindow, just as Framed does; only Desktop takes
    // the desktop's.
    const bool desktop = st().mode == WindowMode::Desktop;
    width = desktop ? st().desktopWidth : st().framedWidth;
    height = desktop ? st().desktopHeight : st().framedHeight;
}
bool getDeviceContext() {
    return step("getDeviceContext");
}
bool choosePixelFormat(int, int) {
    return step("choosePixelFormat");
}
bool setPixelFormat() {
    return step("setPixelFormat");
}
bool createContext() {
    return step("createContext");
}
bool makeCurrent() {
    return step("makeCurrent");
}
bool releaseCurrent() {
    return step("releaseCurrent");
}
bool deleteContext() {
    return step("deleteContext");
}
bool releaseDeviceContext() {
    return step("releaseDeviceContext");
}
bool destroyWindow() {
    return step("destroyWindow");
}
void showWindow() {
    st().calls.emplace_back("showWindow");
}
void swapBuffers() {
    st().calls.emplace_back("swapBuffers");
}

// Posted messages come first, then the script's front once due, then the turn limit's quit. Every
// call counts as a turn, including those that return nothing.
bool peekMessage(Message& out) {
    NullState& s = st();
    uint32_t turn = s.peeks++;
    if (!s.posted.empty()) {
        out = s.posted.front();
        s.posted.pop_front();
        s.calls.emplace_back("message");
        return true;
    }
    // At or past its turn, not exactly on it, since posted messages may have used up the turn it
    // was due.
    if (!s.script.empty() && s.script.front().turn <= turn) {
        out = s.script.front().message;
        s.script.pop_front();
        s.calls.emplace_back("message");
        return true;
    }
    // A script entry still waiting holds this off, however many turns pass. Once reached, each
    // further peek with nothing queued gets the quit again, and it is not logged as a message.
    if (s.script.empty() && turn >= s.turnLimit) {
        out = Message{MSG_QUIT, 99, 0};
        return true;
    }
    return false;
}

void postQuit(int exitCode) {
    st().calls.emplace_back("postQuit");
    st().posted.push_back(Message{MSG_QUIT, static_cast<uint32_t>(exitCode), 0});
}

int32_t defaultWindowProc(const Message&) {
    return 0;
}

// An installed clock source takes over entirely: setTick, advanceTick and the sleeps still move
// the stored tick, but it is not seen here until the source is set back to null.
uint32_t tickCount() {
    return st().clock ? st().clock() : st().tick;
}
void setClockSource(ClockSource source) {
    st().clock = source;
}
// Moves the virtual clock instead of waiting, so tests take no real time.
void sleepMs(uint32_t ms) {
    st().tick += ms;
}
// Counts as one millisecond, so a loop that naps until a stored-tick deadline does end.
void napBriefly() {
    st().tick += 1;
}
void setSwapWait(bool wait) {
    st().calls.emplace_back(wait ? "setSwapWait(1)" : "setSwapWait(0)");
}

std::FILE* terminalStream(bool error) {
    return error ? stderr : stdout;
}

// Uses the error-code overload, so a system without this link yields an empty path instead of an
// exception.
std::filesystem::path programFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

}  // namespace platform
