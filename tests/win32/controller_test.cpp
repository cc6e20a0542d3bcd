// The game controller as key messages: which keys a pad holds, and the key messages a change of
// pad makes, without a pad (XInput's state is handed in as numbers).
#include "platform/win32/controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/win32_window.h"
// clang-format off
#include <xinput.h>
// clang-format on

namespace {

using namespace platform;

// The part of a queued message these tests compare. The defaulted equality lets whole vectors of
// keys be compared in one EXPECT_EQ.
struct Key {
    uint32_t message;
    uint32_t key;
    bool operator==(const Key&) const = default;
};

// Starts from an empty queue on each call, so the result holds just the messages this one change
// of pad makes, in the order they were queued.
std::vector<Key> changes(PadKeys before, PadKeys now) {
    std::deque<Message> queue;
    queueKeyChanges(before, now, queue);
    std::vector<Key> keys;
    for (const Message& m : queue) keys.push_back({m.message, m.wParam});
    return keys;
}

// The stick rests at its centre unless a case moves it; positive x is right and positive y is up.
PadKeys pad(uint16_t buttons, int16_t x = 0, int16_t y = 0) {
    return padKeysFor(buttons, x, y);
}

TEST(Controller, ButtonsAndStickPressAndReleaseTheGamesKeys) {
    struct Case {
        const char* what;
        PadKeys before, now;
        // Order counts: the vectors are compared element by element, so a row lists its messages
        // as they are queued, not as its buttons are written.
        std::vector<Key> expected;
    };
    // Messages follow the keys held, not the buttons. A with START holds RETURN and SPACE; letting
    // go of A leaves START holding SPACE, so the one message is RETURN going up. In the same way,
    // a stick at -30000 adds nothing to a d-pad already holding LEFT.
    const Case cases[] = {
        {"nothing changes", pad(XINPUT_GAMEPAD_B), pad(XINPUT_GAMEPAD_B), {}},
        {"d-pad left and B",
         pad(0),
         pad(XINPUT_GAMEPAD_DPAD_LEFT | XINPUT_GAMEPAD_B),
         {{MSG_KEYDOWN, KEY_LEFT}, {MSG_KEYDOWN, KEY_ESCAPE}}},
        {"released", pad(XINPUT_GAMEPAD_DPAD_DOWN), pad(0), {{MSG_KEYUP, KEY_DOWN}}},
        {"A chooses and continues",
         pad(0),
         pad(XINPUT_GAMEPAD_A),
         {{MSG_KEYDOWN, KEY_RETURN}, {MSG_KEYDOWN, KEY_SPACE}}},
        {"SPACE stays down while START still holds it",
         pad(XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START),
         pad(XINPUT_GAMEPAD_START),
         {{MSG_KEYUP, KEY_RETURN}}},
        {"A while START already holds SPACE",
         pad(XINPUT_GAMEPAD_START),
         pad(XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START),
         {{MSG_KEYDOWN, KEY_RETURN}}},
        {"stick right past the dead zone", pad(0), pad(0, 20000, 0), {{MSG_KEYDOWN, KEY_RIGHT}}},
        {"stick up is the arrow up", pad(0), pad(0, 0, 20000), {{MSG_KEYDOWN, KEY_UP}}},
        {"stick inside the dead zone", pad(0), pad(0, 7000, -7000), {}},
        {"stick and d-pad on one arrow",
         pad(XINPUT_GAMEPAD_DPAD_LEFT),
         pad(XINPUT_GAMEPAD_DPAD_LEFT, -30000, 0),
         {}},
        {"shoulders zoom, BACK blows up",
         pad(0),
         pad(XINPUT_GAMEPAD_LEFT_SHOULDER | XINPUT_GAMEPAD_RIGHT_SHOULDER | XINPUT_GAMEPAD_BACK),
         {{MSG_KEYDOWN, KEY_DELETE}, {MSG_KEYDOWN, KEY_HOME}, {MSG_KEYDOWN, KEY_END}}},
        {"X takes the move back, the right stick's click restarts",
         pad(0),
         pad(XINPUT_GAMEPAD_X | XINPUT_GAMEPAD_RIGHT_THUMB),
         {{MSG_KEYDOWN, KEY_Z}, {MSG_KEYDOWN, KEY_R}}},
        {"the left stick's click and Y do nothing",
         pad(0),
         pad(XINPUT_GAMEPAD_LEFT_THUMB | XINPUT_GAMEPAD_Y),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A mismatch doesn't stop the loop, so the remaining rows still run.
        EXPECT_EQ(changes(c.before, c.now), c.expected);
    }
}

}  // namespace
