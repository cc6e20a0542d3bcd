/*
 * Turns SDL game-controller events into key presses and releases. translate looks a button up in a
 * fixed table or hands a left-stick axis to stick; both routes end in press, which counts how many
 * controls hold a key and reports a change only when that count leaves zero or returns to it.
 * releaseAll empties the same counts and centres the stick, so later events start from nothing
 * held.
 */
#include "platform/sdl/sdl_controller.h"

#include "platform/platform.h"

namespace platform {
namespace {

struct ButtonKeys {
    SDL_GameControllerButton button;
    uint8_t first;
    uint8_t second;  // 0: the button stands for one key
};

const ButtonKeys buttonKeys[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KEY_UP, 0},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KEY_DOWN, 0},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KEY_LEFT, 0},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KEY_RIGHT, 0},
    {SDL_CONTROLLER_BUTTON_A, KEY_RETURN, KEY_SPACE},
    {SDL_CONTROLLER_BUTTON_START, KEY_RETURN, KEY_SPACE},
    {SDL_CONTROLLER_BUTTON_B, KEY_ESCAPE, 0},
    {SDL_CONTROLLER_BUTTON_BACK, KEY_ESCAPE, 0},
    {SDL_CONTROLLER_BUTTON_Y, KEY_DELETE, 0},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KEY_HOME, 0},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KEY_END, 0},
    {SDL_CONTROLLER_BUTTON_X, KEY_Z, 0},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, KEY_R, 0},
};

}  // namespace

// A release with no holder is ignored, so a button let go after releaseAll neither reports a
// second key up nor wraps the unsigned count from 0 to 255.
void ControllerKeys::press(uint8_t code, bool down, KeyChange (&out)[MAX_CHANGES], int& count) {
    uint8_t& holders = holders_[code];
    if (down) {
        if (holders++ == 0 && count < MAX_CHANGES) out[count++] = {code, true};
    } else if (holders > 0) {
        if (--holders == 0 && count < MAX_CHANGES) out[count++] = {code, false};
    }
}

void ControllerKeys::stick(int& lean, int value, uint8_t negative, uint8_t positive,
                           KeyChange (&out)[MAX_CHANGES], int& count) {
    int now = lean;
    // Between the two thresholds the lean stays as it was: 12000 keeps a right lean begun at 16000
    // but does not start one from the centre, so a trembling stick cannot repeat the key.
    if (value <= -STICK_PRESS)
        now = -1;
    else if (value >= STICK_PRESS)
        now = +1;
    else if (value > -STICK_RELEASE && value < STICK_RELEASE)
        now = 0;
    if (now == lean) return;
    // A jump from -20000 to 17000 in one event lets the old arrow go before pressing the opposite
    // one: two changes.
    if (lean != 0) press(lean < 0 ? negative : positive, false, out, count);
    if (now != 0) press(now < 0 ? negative : positive, true, out, count);
    lean = now;
}

int ControllerKeys::translate(const SDL_Event& event, KeyChange (&out)[MAX_CHANGES]) {
    int count = 0;
    switch (event.type) {
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            for (const ButtonKeys& b : buttonKeys) {
                if (b.button != event.cbutton.button) continue;
                press(b.first, down, out, count);
                if (b.second != 0) press(b.second, down, out, count);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                stick(leanX_, event.caxis.value, KEY_LEFT, KEY_RIGHT, out, count);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // SDL's vertical axis grows downwards, so negative values mean up.
                stick(leanY_, event.caxis.value, KEY_UP, KEY_DOWN, out, count);
            }
            break;
        default:
            break;
    }
    return count;
}

int ControllerKeys::releaseAll(KeyChange* out, int capacity) {
    int count = 0;
    for (int code = 0; code < 256; ++code) {
        if (holders_[code] == 0) continue;
        holders_[code] = 0;
        if (count < capacity) out[count++] = {static_cast<uint8_t>(code), false};
    }
    leanX_ = 0;
    leanY_ = 0;
    return count;
}

}  // namespace platform
