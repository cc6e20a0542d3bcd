#include "platform/win32/controller.h"

#include "platform/win32/win32_window.h"
// clang-format off
#include <xinput.h>
// clang-format on

namespace platform {
namespace {

struct PadKey {
    uint16_t button;  // XInput button bit; 0 for a stick direction
    uint8_t key;
};

// D-pad and stick drive and turn the menu; A chooses and continues (ENTER and SPACE: each screen
// takes the one it knows); B goes back; BACK blows up a stuck bulldozer; the shoulders zoom; X
// takes the last move back and a click of the right stick restarts the level.
const PadKey padKeys[] = {
    {XINPUT_GAMEPAD_DPAD_LEFT, KEY_LEFT},     {XINPUT_GAMEPAD_DPAD_UP, KEY_UP},
    {XINPUT_GAMEPAD_DPAD_RIGHT, KEY_RIGHT},   {XINPUT_GAMEPAD_DPAD_DOWN, KEY_DOWN},
    {XINPUT_GAMEPAD_A, KEY_RETURN},           {XINPUT_GAMEPAD_A, KEY_SPACE},
    {XINPUT_GAMEPAD_START, KEY_SPACE},        {XINPUT_GAMEPAD_B, KEY_ESCAPE},
    {XINPUT_GAMEPAD_BACK, KEY_DELETE},        {XINPUT_GAMEPAD_LEFT_SHOULDER, KEY_HOME},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, KEY_END}, {XINPUT_GAMEPAD_X, KEY_Z},
    {XINPUT_GAMEPAD_RIGHT_THUMB, KEY_R},
};
constexpr int PAD_KEY_COUNT = sizeof padKeys / sizeof padKeys[0];

using GetState = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

GetState loadXInput() {
    const char* const libraries[] = {"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll"};
    for (const char* name : libraries) {
        if (HMODULE library = LoadLibraryA(name)) {
            if (FARPROC found = GetProcAddress(library, "XInputGetState"))
                return reinterpret_cast<GetState>(reinterpret_cast<void*>(found));
            FreeLibrary(library);
        }
    }
    return nullptr;
}

struct ControllerState {
    bool loaded = false;
    GetState getState = nullptr;
    DWORD lastPoll = 0;
    PadKeys keys;
};
ControllerState controller;

}  // namespace

PadKeys padKeysFor(uint16_t buttons, int16_t stickX, int16_t stickY) {
    // The stick counts as the d-pad once it leaves XInput's own dead zone.
    constexpr int DEAD = XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE;
    if (stickX < -DEAD) buttons |= XINPUT_GAMEPAD_DPAD_LEFT;
    if (stickX > DEAD) buttons |= XINPUT_GAMEPAD_DPAD_RIGHT;
    if (stickY > DEAD) buttons |= XINPUT_GAMEPAD_DPAD_UP;  // the stick's y grows upward
    if (stickY < -DEAD) buttons |= XINPUT_GAMEPAD_DPAD_DOWN;
    PadKeys keys;
    for (int i = 0; i < PAD_KEY_COUNT; ++i)
        if (buttons & padKeys[i].button) keys.held |= 1u << i;
    return keys;
}

void queueKeyChanges(PadKeys before, PadKeys now, std::deque<Message>& queue) {
    // A key two buttons share (SPACE) is down while either holds it; each key is looked at once,
    // at its first entry in the table.
    auto keyHeld = [](PadKeys pad, uint8_t key) {
        for (int i = 0; i < PAD_KEY_COUNT; ++i)
            if (padKeys[i].key == key && (pad.held & (1u << i))) return true;
        return false;
    };
    for (int i = 0; i < PAD_KEY_COUNT; ++i) {
        const uint8_t key = padKeys[i].key;
        bool seen = false;
        for (int j = 0; j < i; ++j) seen = seen || padKeys[j].key == key;
        if (seen) continue;
        const bool down = keyHeld(now, key);
        if (down != keyHeld(before, key))
            queue.push_back(Message{down ? MSG_KEYDOWN : MSG_KEYUP, key, 0});
    }
}

void pollController(std::deque<Message>& queue) {
    if (!controller.loaded) {
        controller.loaded = true;
        controller.getState = loadXInput();
    }
    if (!controller.getState) return;
    // Asking for a pad that is not there is slow on some systems: ask a hundred times a second.
    const DWORD now = GetTickCount();
    if (now - controller.lastPoll < 10) return;
    controller.lastPoll = now;
    XINPUT_STATE pad{};
    const PadKeys keys =
        controller.getState(0, &pad) == ERROR_SUCCESS
            ? padKeysFor(pad.Gamepad.wButtons, pad.Gamepad.sThumbLX, pad.Gamepad.sThumbLY)
            : PadKeys{};  // unplugged: every key it held comes up
    queueKeyChanges(controller.keys, keys, queue);
    controller.keys = keys;
}

}  // namespace platform
