// Game controllers as the keyboard: SDL's game-controller events turned into the key messages a
// player would press for them. The d-pad and the left stick are the arrow keys; A and START
// confirm (ENTER and SPACE, so one button starts from the menu and closes the dialog); B and
// BACK are ESC; Y is DELETE; the right and left shoulder buttons zoom in and out (HOME, END); X
// takes the last move back (Z) and a click of the right stick restarts the level (R).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

struct KeyChange {
    uint8_t code;  // virtual-key code
    bool down;
};

class ControllerKeys {
  public:
    static constexpr int MAX_CHANGES = 4;
    // How far the stick must lean to press its arrow, and how far back it must come to let go.
    static constexpr int16_t STICK_PRESS = 16000;
    static constexpr int16_t STICK_RELEASE = 8000;

    // The key changes one event makes, written to `out`; returns how many (0 for events that
    // are not a controller's, or that change no key). A key held by two controls at once (the
    // d-pad and the stick, A and START) goes up only when both have let go.
    int translate(const SDL_Event& event, KeyChange (&out)[MAX_CHANGES]);
    // Lets go of every key the controllers hold (a controller unplugged mid-press).
    int releaseAll(KeyChange* out, int capacity);

  private:
    void press(uint8_t code, bool down, KeyChange (&out)[MAX_CHANGES], int& count);
    void stick(int& lean, int value, uint8_t negative, uint8_t positive,
               KeyChange (&out)[MAX_CHANGES], int& count);

    uint8_t holders_[256] = {};  // how many controls hold each key down
    int leanX_ = 0;              // -1 left, 0 centre, +1 right
    int leanY_ = 0;              // -1 up, 0 centre, +1 down
};

}  // namespace platform
