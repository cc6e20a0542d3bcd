/*
 * Feeds platform messages straight into windowProc and checks what they leave in the camera, the
 * mouse position, the key flags, the window and view sizes and the call log of the null back end.
 * No message loop runs, so a test decides exactly which messages arrive and in what order. Where
 * one case must not see the state of another, SetUp runs again before it; the full-screen steps
 * share one app because each builds on the step before.
 */
#include <iterator>
#include <vector>

#include "shell_fixture.h"

using namespace platform;

namespace {

// The defaults are the camera and mouse before any drag. Rows give all six values by position, so
// a new field belongs at the end.
struct Expect {
    float pitch = 60, yaw = 0, roll = 0, zoom = -35;
    int mouseX = 0, mouseY = 0;
};

// The messages run in order on one app, and expect describes the state after the last of them, not
// after each.
struct DragCase {
    const char* name;
    std::vector<Message> messages;
    Expect expect;
};

// dragCases copies these while it is being initialised, and objects in one source file initialise
// from top to bottom, so they must stay above it.
const Message shiftDown = msg(MSG_KEYDOWN, KEY_SHIFT);
const Message controlDown = msg(MSG_KEYDOWN, KEY_CONTROL);
const Message backslashDown = msg(MSG_KEYDOWN, KEY_OEM_5);
// The column goes in the low 16 bits and the row in the high 16.
Message move(uint32_t x, uint32_t y) {
    return msg(MSG_MOUSEMOVE, 0, words(x, y));
}

// A drag turns the camera 0.2 per unit moved since the last position, against the pointer: 10 up
// gives pitch 60 + 2 = 62, 10 right gives yaw -2. A last coordinate of 0 counts as no position
// yet, for that axis alone, which keeps the first move from making the camera jump. In the last
// row 0xFFFF has to be read as 65535, a turn of about -13087; read as a signed -1 it would give
// about +20.
const DragCase dragCases[] = {
    {"first move with shift turns nothing", {shiftDown, move(100, 100)}, {60, 0, 0, -35, 100, 100}},
    {"shift, dragged 10 up: pitch +2",
     {move(100, 100), shiftDown, move(100, 90)},
     {62, 0, 0, -35, 100, 90}},
    {"shift, dragged 10 right: yaw -2",
     {move(100, 100), shiftDown, move(110, 100)},
     {60, -2, 0, -35, 110, 100}},
    {"backslash, 50 down: zoom -10",
     {move(100, 100), backslashDown, move(100, 150)},
     {60, 0, 0, -45, 100, 150}},
    {"control turns roll only",
     {move(100, 100), controlDown, move(90, 80)},
     {60, 0, 2, -35, 90, 80}},
    {"shift and control together",
     {move(100, 100), shiftDown, controlDown, move(90, 110)},
     {58, 2, 2, -35, 90, 110}},
    {"from column 0 no yaw, pitch still",
     {move(0, 100), shiftDown, move(10, 90)},
     {62, 0, 0, -35, 10, 90}},
    {"from row 0 no pitch, yaw still",
     {move(100, 0), shiftDown, move(90, 10)},
     {60, 2, 0, -35, 90, 10}},
    {"no modifier: only the position", {move(100, 100), move(50, 40)}, {60, 0, 0, -35, 50, 40}},
    {"released shift stops the drag",
     {move(100, 100), shiftDown, msg(MSG_KEYUP, KEY_SHIFT), move(100, 50)},
     {60, 0, 0, -35, 100, 50}},
    {"position read as unsigned 16 bit",
     {move(100, 100), shiftDown, msg(MSG_MOUSEMOVE, 0, 0xFFFFFFFFu)},
     {60 + 0.2f * (100 - 65535), 0.2f * (100 - 65535), 0, -35, 65535, 65535}},
};

class WindowProcTest : public ShellTest {};

TEST_F(WindowProcTest, MouseDragTurnsAndZoomsTheCamera) {
    for (const DragCase& c : dragCases) {
        // Each row expects to start from pitch 60 with no mouse position yet, so what the row
        // before left has to go.
        SetUp();
        for (const Message& m : c.messages) windowProc(*app, m);
        EXPECT_FLOAT_EQ(app->session.cameraPitch, c.expect.pitch) << c.name;
        EXPECT_FLOAT_EQ(app->session.cameraYaw, c.expect.yaw) << c.name;
        EXPECT_FLOAT_EQ(app->session.cameraRoll, c.expect.roll) << c.name;
        EXPECT_FLOAT_EQ(app->session.cameraZoom, c.expect.zoom) << c.name;
        // The position is stored even when no modifier is held, because the next move is measured
        // from it.
        EXPECT_EQ(app->window.mouseX, c.expect.mouseX) << c.name;
        EXPECT_EQ(app->window.mouseY, c.expect.mouseY) << c.name;
    }
}

// The same drag over the picture turns the camera as far at any window size: positions count in
// the 640 x 480 picture's units, from its corner past the bars. Each drags from (100, 100) to
// (300, 160) in those units: yaw -40, pitch -12.
TEST_F(WindowProcTest, ADragAcrossThePictureTurnsAsFarAtAnySize) {
    struct Case {
        const char* name;
        uint32_t width, height;
        uint32_t x0, y0, x1, y1;  // in the drawable's pixels
    };
    // The picture keeps 4:3. In 1920 x 1080 it is 1440 x 1080, scale 2.25, with bars of 240, so
    // column 100 lies at pixel 240 + 225 = 465. In 800 x 1000 it is 800 x 600, scale 1.25, with
    // bars of 200, so row 160 lies at 200 + 200 = 400.
    const Case cases[] = {
        {"640 x 480", 640, 480, 100, 100, 300, 160},
        {"twice that", 1280, 960, 200, 200, 600, 320},
        {"1920 x 1080, bars left and right", 1920, 1080, 240 + 225, 225, 240 + 675, 360},
        {"800 x 1000, bars above and below", 800, 1000, 125, 200 + 125, 375, 200 + 200},
    };
    for (const Case& c : cases) {
        SetUp();
        // The size has to arrive before the first move, since turning pixels into picture units
        // depends on it.
        windowProc(*app, msg(MSG_SIZE, 0, words(c.width, c.height)));
        for (const Message& m : {move(c.x0, c.y0), shiftDown, move(c.x1, c.y1)})
            windowProc(*app, m);
        EXPECT_FLOAT_EQ(app->session.cameraYaw, -40.0f) << c.name;
        EXPECT_FLOAT_EQ(app->session.cameraPitch, 48.0f) << c.name;
        // The stored position is in picture units as well: pixel column 240 + 675 comes back as
        // 300.
        EXPECT_EQ(app->window.mouseX, 300) << c.name;
        EXPECT_EQ(app->window.mouseY, 160) << c.name;
    }
}

// Alt+Enter and F11 switch between full screen and the window, once per press (the key's own
// repeats do nothing), in whatever screen; Alt+Enter is no ENTER for the menu.
TEST_F(WindowProcTest, AltEnterAndF11SwitchFullScreenOncePerPress) {
    // The window opens in full screen, so the first press leads to the framed window and the four
    // presses alternate 0, 1, 0, 1.
    ASSERT_EQ(openGameWindow(app->window, app->view, "OGL", 640, 480, 32, 1, false), 1);
    struct Step {
        Message message;
        uint8_t fullscreen;
    };
    const Step steps[] = {
        {msg(MSG_SYSKEYDOWN, KEY_RETURN), 0}, {msg(MSG_SYSKEYDOWN, KEY_RETURN, KEY_REPEAT_BIT), 0},
        {msg(MSG_SYSKEYUP, KEY_RETURN), 0},   {msg(MSG_SYSKEYDOWN, KEY_RETURN), 1},
        {msg(MSG_KEYDOWN, KEY_F11), 0},       {msg(MSG_KEYDOWN, KEY_F11, KEY_REPEAT_BIT), 0},
        {msg(MSG_KEYUP, KEY_F11), 0},         {msg(MSG_KEYDOWN, KEY_F11), 1},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        windowProc(*app, steps[i].message);
        EXPECT_EQ(app->window.fullscreen, steps[i].fullscreen) << "step " << i;
    }
    // Counting the mode changes catches a message that switches there and back, which the flag
    // alone would not show.
    EXPECT_EQ(null::callCount("setWindowMode(framed)"), 2);
    EXPECT_EQ(null::callCount("setWindowMode(desktop)"), 2);
    // Alt+Enter arrives as a system key-down, which sets no key flag, so the menu sees no ENTER.
    EXPECT_EQ(app->session.keys.keys[KEY_RETURN], 0);
    closeGameWindow(app->window);
}

TEST_F(WindowProcTest, KeyFlagsFollowDownAndUp) {
    windowProc(*app, msg(MSG_KEYDOWN, KEY_LEFT));
    windowProc(*app, msg(MSG_KEYDOWN, KEY_LEFT));  // auto-repeat leaves the flag at 1
    EXPECT_EQ(app->session.keys.keys[KEY_LEFT], 1);
    windowProc(*app, msg(MSG_KEYUP, KEY_LEFT));
    EXPECT_EQ(app->session.keys.keys[KEY_LEFT], 0);
    // System keys (ALT held, F10) are not recorded.
    windowProc(*app, msg(MSG_SYSKEYDOWN, 'X'));
    windowProc(*app, msg(MSG_SYSKEYDOWN, KEY_F10));
    EXPECT_EQ(app->session.keys.keys[uint8_t{'X'}], 0);
    EXPECT_EQ(app->session.keys.keys[KEY_F10], 0);
    // A code beyond the table is dropped rather than written past it or wrapped onto another key.
    windowProc(*app, msg(MSG_KEYDOWN, 0x100 + KEY_LEFT));
    // LEFT was released above, so a code cut down to 8 bits would show here as a 1.
    EXPECT_EQ(app->session.keys.keys[KEY_LEFT], 0);
    // The window procedure never writes the previous-frame copy.
    windowProc(*app, msg(MSG_KEYDOWN, KEY_SPACE));
    EXPECT_EQ(app->session.keys.prevKeys[KEY_SPACE], 0);
    EXPECT_TRUE(app->session.keys.pressed(KEY_SPACE));
}

TEST_F(WindowProcTest, TheLastKeyCodeHasAFlagAndTheFirstBeyondItTouchesNothing) {
    struct Case {
        uint32_t code;
        bool recorded;
    };
    // Cut down to 8 bits, the last three codes would land on keys 0, 1 and 255; the scan over all
    // 256 flags below would find that.
    const Case cases[] = {{0, true}, {255, true}, {256, false}, {257, false}, {0xFFFFFFFFu, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        for (uint32_t message : {MSG_KEYDOWN, MSG_KEYUP}) {
            SetUp();
            // The flags as a key-up or key-down would not leave them, so any write shows.
            const uint8_t start = message == MSG_KEYDOWN ? 0 : 1;
            for (int k = 0; k < 256; ++k) {
                app->session.keys.keys[k] = start;
                app->session.keys.prevKeys[k] = start;
            }
            windowProc(*app, msg(message, c.code));
            for (int k = 0; k < 256; ++k) {
                const bool written = c.recorded && static_cast<uint32_t>(k) == c.code;
                // A key-down takes the one flag from 0 to 1 and a key-up from 1 to 0, so 1 - start
                // covers both.
                EXPECT_EQ(app->session.keys.keys[k], written ? 1 - start : start) << "key " << k;
                EXPECT_EQ(app->session.keys.prevKeys[k], start)
                    << "previous-frame copy of key " << k;
            }
        }
    }
}

TEST_F(WindowProcTest, ActivationFollowsTheMinimisedWord) {
    struct Case {
        uint32_t wParam;
        uint8_t active;
    };
    const Case cases[] = {
        {words(0, 1), 0},  // minimised
        {words(1, 0), 1},  // restored
        {words(0, 0), 1},  // deactivated, not minimised
        {words(1, 1), 0},  // the low word is not looked at
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowProc(*app, msg(MSG_ACTIVATE, c.wParam)), 0);
        EXPECT_EQ(app->window.active, c.active) << std::hex << c.wParam;
    }
}

TEST_F(WindowProcTest, CloseSizeAndSystemCommands) {
    EXPECT_EQ(windowProc(*app, msg(MSG_CLOSE)), 0);
    EXPECT_EQ(null::callCount("postQuit"), 1);
    EXPECT_EQ(null::callCount("destroyWindow"), 0);  // the loop ends first; closing comes later
    Message quit;
    // The count has to be read on the left, before peekMessage runs; the peek then yields the quit
    // message that the close posted.
    ASSERT_TRUE(null::peekCount() == 0 && platform::peekMessage(quit));
    EXPECT_EQ(quit.message, MSG_QUIT);
    EXPECT_EQ(quit.wParam, 0u);

    windowProc(*app, msg(MSG_SIZE, 0, words(800, 600)));
    EXPECT_EQ(app->view.width, 800);
    EXPECT_EQ(app->view.height, 600);
    windowProc(*app, msg(MSG_SIZE, 0, words(320, 0)));  // minimising: no zero height
    EXPECT_EQ(app->window.drawable.width, 320);
    EXPECT_EQ(app->window.drawable.height, 1);
    EXPECT_EQ(app->view.height, 1);

    EXPECT_EQ(windowProc(*app, msg(MSG_SYSCOMMAND, SYSCMD_SCREENSAVE)), 0);
    EXPECT_EQ(windowProc(*app, msg(MSG_SYSCOMMAND, SYSCMD_MONITORPOWER)), 0);
}

}  // namespace
