// Game controller events as key messages: the mapping on its own, and events pushed into SDL's
// queue coming out of the game's message queue.
#include "platform/sdl/sdl_controller.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

using namespace platform;

namespace {

// Type and state are set from the same flag, so the two agree as they do in SDL's own events. The
// other fields stay zero.
SDL_Event button(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Values run from -32768 to 32767. Negative is left on the X axis and up on the Y axis.
SDL_Event axis(SDL_GameControllerAxis a, int16_t value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = value;
    return e;
}

// Key changes written as "+0D" (down) and "-0D" (up), in order.
std::string describe(const KeyChange* changes, int count) {
    // The order is part of the text, so comparing two strings also checks which change came first.
    // A code of 0x0D going down adds "+0D ", and no changes give an empty string.
    std::string out;
    char text[8];
    for (int i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, "%c%02X ", changes[i].down ? '+' : '-', changes[i].code);
        out += text;
    }
    return out;
}

std::string run(const std::vector<SDL_Event>& events) {
    // One translator serves the whole list because it remembers which keys are held and where the
    // stick leans. A new one for each call keeps the cases apart.
    ControllerKeys keys;
    std::string out;
    for (const SDL_Event& e : events) {
        // One event can change several keys, as button A does with 0D and 20, so the array has
        // room for the most that translate may write.
        KeyChange changes[ControllerKeys::MAX_CHANGES];
        // translate runs first, as an argument, and fills `changes`; the count it returns tells
        // describe how many entries to read.
        out += describe(changes, keys.translate(e, changes));
    }
    return out;
}

TEST(ControllerKeys, ButtonsAndStickBecomeTheGamesKeys) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        const char* keys;
    };
    // The stick has two marks. It presses its arrow at 16000 and lets go only below 8000, so 15999
    // gives nothing, 8000 still holds and 7999 releases; a stick trembling near one mark does not
    // repeat the key. Flung from -32768 to 32767 it releases 26 before it presses 28. A key held
    // from two sources goes down with the first and up with the last: with A and START both down,
    // letting go of A changes nothing.
    const Case cases[] = {
        {"d-pad",
         {button(SDL_CONTROLLER_BUTTON_DPAD_UP, true), button(SDL_CONTROLLER_BUTTON_DPAD_UP, false),
          button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true),
          button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true),
          button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)},
         "+26 -26 +28 +25 +27 "},
        {"A confirms the menu and closes the dialog",
         {button(SDL_CONTROLLER_BUTTON_A, true), button(SDL_CONTROLLER_BUTTON_A, false)},
         "+0D +20 -0D -20 "},
        {"B and BACK leave, Y blows up, shoulders zoom",
         {button(SDL_CONTROLLER_BUTTON_B, true), button(SDL_CONTROLLER_BUTTON_B, false),
          button(SDL_CONTROLLER_BUTTON_BACK, true), button(SDL_CONTROLLER_BUTTON_Y, true),
          button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true),
          button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true)},
         "+1B -1B +1B +2E +24 +23 "},
        {"X takes the move back, the right stick's click restarts",
         {button(SDL_CONTROLLER_BUTTON_X, true), button(SDL_CONTROLLER_BUTTON_X, false),
          button(SDL_CONTROLLER_BUTTON_RIGHTSTICK, true)},
         "+5A -5A +52 "},
        {"buttons the game has no key for",
         {button(SDL_CONTROLLER_BUTTON_LEFTSTICK, true), button(SDL_CONTROLLER_BUTTON_GUIDE, true)},
         ""},
        {"stick leans past the press mark, back through the release mark",
         {axis(SDL_CONTROLLER_AXIS_LEFTX, 15999), axis(SDL_CONTROLLER_AXIS_LEFTX, 16000),
          axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), axis(SDL_CONTROLLER_AXIS_LEFTX, 8000),
          axis(SDL_CONTROLLER_AXIS_LEFTX, 7999)},
         "+27 -27 "},
        {"stick up and down; flung across the centre",
         {axis(SDL_CONTROLLER_AXIS_LEFTY, -32768), axis(SDL_CONTROLLER_AXIS_LEFTY, 32767),
          axis(SDL_CONTROLLER_AXIS_LEFTY, 0)},
         "+26 -26 +28 -28 "},
        {"the right stick and the triggers do nothing",
         {axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)},
         ""},
        {"d-pad and stick on one arrow: up only when both let go",
         {button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), axis(SDL_CONTROLLER_AXIS_LEFTX, -20000),
          button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false), axis(SDL_CONTROLLER_AXIS_LEFTX, 0)},
         "+25 -25 "},
        {"A and START together",
         {button(SDL_CONTROLLER_BUTTON_A, true), button(SDL_CONTROLLER_BUTTON_START, true),
          button(SDL_CONTROLLER_BUTTON_A, false), button(SDL_CONTROLLER_BUTTON_START, false)},
         "+0D +20 -0D -20 "},
        {"a release without its press", {button(SDL_CONTROLLER_BUTTON_B, false)}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.events), c.keys) << c.what;
}

TEST(ControllerKeys, UnpluggingLetsGoOfEveryHeldKey) {
    ControllerKeys keys;
    KeyChange changes[ControllerKeys::MAX_CHANGES];
    // What these two calls write to `changes` is not looked at; they are here to leave 0D, 20 and
    // 28 held.
    keys.translate(button(SDL_CONTROLLER_BUTTON_A, true), changes);
    keys.translate(axis(SDL_CONTROLLER_AXIS_LEFTY, 30000), changes);
    KeyChange released[256];
    // One call releases the keys of the button and of the stick alike. The 256 passed is the room
    // in `released`.
    EXPECT_EQ(describe(released, keys.releaseAll(released, 256)), "-0D -20 -28 ");
    // The stick is centred again: leaning it presses its arrow anew.
    EXPECT_EQ(describe(changes, keys.translate(axis(SDL_CONTROLLER_AXIS_LEFTY, 30000), changes)),
              "+28 ");
}

// Events pushed into SDL's own queue, as a controller's would arrive, reach the game as key
// messages through peekMessage. SDL's dummy video driver needs no display.
TEST(ControllerKeys, InjectedControllerEventsArriveAsKeyMessages) {
    // SDL chooses its video driver when video starts, so the variable must be set before the next
    // call. The last argument replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(registerWindowClass());
    SDL_Event down = button(SDL_CONTROLLER_BUTTON_A, true);
    SDL_Event lean = axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on failure. It copies the event, so a local variable will do.
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    ASSERT_EQ(SDL_PushEvent(&lean), 1);
    std::string got;
    Message m;
    char text[24];
    // Reads until the queue is empty. Messages other than key presses and releases may be waiting
    // as well and are passed over, so they cannot disturb the expected text.
    while (peekMessage(m)) {
        if (m.message != MSG_KEYDOWN && m.message != MSG_KEYUP) continue;
        // wParam holds the key code. The buffer is larger than the one in describe because an
        // unsigned value can take up to eight hex digits.
        std::snprintf(text, sizeof text, "%s%02X ", m.message == MSG_KEYDOWN ? "+" : "-",
                      static_cast<unsigned>(m.wParam));
        got += text;
    }
    // Two SDL events become three key messages in the order they were pushed: A gives 0D and 20,
    // then the lean to -30000, past the press mark, gives 25.
    EXPECT_EQ(got, "+0D +20 +25 ");
}

}  // namespace
