// The Win32 back end's window procedure and queue in a real window under the system's own message
// handling: what the procedure answers the system at once, and the copy the shell gets on the
// next turn of its loop.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/win32/win32_window.h"

namespace {

using namespace platform;

class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(registerWindowClass());
        ASSERT_TRUE(createWindow("messages", 320, 240, WindowMode::Framed));
        window = gameWindowHandle();
        drain();
    }
    void TearDown() override {
        destroyWindow();
        drain();
    }
    // Hands out everything waiting; what the window said while it was made is of no interest.
    void drain() {
        Message m;
        for (int i = 0; i < 1000 && peekMessage(m); ++i) {
        }
    }
    HWND window = nullptr;
};

TEST_F(RealWindow, TheProcedureAnswersTheSystemAndTheShellGetsACopy) {
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        uint32_t shellMessage;
    };
    const Case cases[] = {
        {"key down", WM_KEYDOWN, VK_LEFT, 0x014B0001, MSG_KEYDOWN},
        {"key up", WM_KEYUP, VK_OEM_5, 0xC02B0001, MSG_KEYUP},
        {"minimised", WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0, MSG_ACTIVATE},
        {"size", WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480), MSG_SIZE},
        {"mouse", WM_MOUSEMOVE, 0, MAKELPARAM(65535, 12), MSG_MOUSEMOVE},
        {"close", WM_CLOSE, 0, 0, MSG_CLOSE},
        {"screen saver", WM_SYSCOMMAND, SC_SCREENSAVE, 0, MSG_SYSCOMMAND},
        {"monitor power-off", WM_SYSCOMMAND, SC_MONITORPOWER, 2, MSG_SYSCOMMAND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SendMessageA(window, c.message, c.wParam, c.lParam), 0);
        Message copy;
        ASSERT_TRUE(peekMessage(copy));
        EXPECT_EQ(copy.message, c.shellMessage);
        EXPECT_EQ(copy.wParam, static_cast<uint32_t>(c.wParam));
        EXPECT_EQ(copy.lParam, static_cast<uint32_t>(c.lParam));
        drain();
    }
    // The close request left the window standing: shut-down destroys it, not the procedure.
    EXPECT_TRUE(IsWindow(window));
}

// The system's default procedure announces every system command it is about to carry out to a
// CBT hook; the hook here counts them and then stops them, so nothing is really carried out.
int commandsCarriedOut = 0;
LRESULT CALLBACK countCommands(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_SYSCOMMAND) {
        ++commandsCarriedOut;
        return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(RealWindow, ScreenSaverAndMonitorPowerOffNeverReachTheDefaultProcedure) {
    HHOOK hook = SetWindowsHookExA(WH_CBT, countCommands, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    struct Case {
        WPARAM command;
        int carriedOut;
    };
    const Case cases[] = {{SC_SCREENSAVE, 0}, {SC_MONITORPOWER, 0}, {SC_RESTORE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        commandsCarriedOut = 0;
        SendMessageA(window, WM_SYSCOMMAND, c.command, 0);
        EXPECT_EQ(commandsCarriedOut, c.carriedOut);
    }
    UnhookWindowsHookEx(hook);
}

TEST_F(RealWindow, PostedMessagesComeOutOneATurnInOrderAndQuitEndsTheLoop) {
    // Arrow keys make no character messages; a message the game has no use for still takes its
    // turn, so no frame is drawn in it.
    const UINT unused = WM_USER + 7;
    PostMessageA(window, WM_KEYDOWN, VK_LEFT, 0);
    PostMessageA(window, unused, 1, 2);
    PostMessageA(window, WM_KEYUP, VK_LEFT, 0);
    postQuit(0);
    struct Turn {
        uint32_t message;
        uint32_t wParam;
    };
    const Turn turns[] = {{MSG_KEYDOWN, VK_LEFT}, {unused, 0}, {MSG_KEYUP, VK_LEFT}, {MSG_QUIT, 0}};
    for (const Turn& turn : turns) {
        Message m;
        ASSERT_TRUE(peekMessage(m));
        EXPECT_EQ(m.message, turn.message);
        EXPECT_EQ(m.wParam, turn.wParam);
    }
    Message none;
    EXPECT_FALSE(peekMessage(none));
}

TEST(Win32System, TickCountAndClockSource) {
    const uint32_t before = tickCount();
    Sleep(50);
    const uint32_t elapsed = tickCount() - before;
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 5000u);
    setClockSource([]() -> uint32_t { return 1234; });
    EXPECT_EQ(tickCount(), 1234u);
    setClockSource(nullptr);
}

TEST(Win32System, ProgramFolderIsTheExecutablesAndCanBeEntered) {
    char self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    const std::filesystem::path folder = programFolder();
    EXPECT_EQ(folder, std::filesystem::path(self).parent_path());
    SetCurrentDirectoryA("C:\\");
    ASSERT_TRUE(enterProgramFolder());
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), folder));
}

TEST(Win32System, MessagesToStderrAnswerYes) {
    SetEnvironmentVariableA("GLIMMERHAUS_MESSAGES", "stderr");
    testing::internal::CaptureStderr();
    const Answer answer = messageBox("Quorr GL", "Two\nlines", Icon::Exclamation, Buttons::YesNo);
    const std::string printed = testing::internal::GetCapturedStderr();
    SetEnvironmentVariableA("GLIMMERHAUS_MESSAGES", nullptr);
    EXPECT_EQ(answer, Answer::Yes);
    EXPECT_EQ(printed, "Quorr GL: Two lines\n");
}

}  // namespace
