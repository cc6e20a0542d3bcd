// What the player's keyboard has left for the frame to read: the key-down flags with the previous
// frame's snapshot. Written by the shell's window procedure (or a key script), read and
// snapshotted by the screen controller. A member of the play session (game/play_session.h).
#pragma once

#include <cstdint>

struct KeyState {
    uint8_t keys[256] = {};      // 1 while the key is down, by virtual-key code
    uint8_t prevKeys[256] = {};  // keys as they stood after the last frame's key rules

    bool held(int code) const { return keys[code & 0xFF] != 0; }
    bool pressed(int code) const { return keys[code & 0xFF] != 0 && prevKeys[code & 0xFF] == 0; }
};
