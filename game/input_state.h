// What the player's keyboard and mouse have left for the frame to read: the key-down flags with
// the previous frame's snapshot, and the in-game camera values that the mouse drag, the HOME/END
// keys and the follow easing move. Written by the shell's window procedure and the controller.
// They are members of the game's play session (theSession, game/frame_logic.h); a search keeps
// sessions of its own.
#pragma once

#include <cstdint>

struct KeyState {
    uint8_t keys[256] = {};      // 1 while the key is down, by virtual-key code
    uint8_t prevKeys[256] = {};  // keys as they stood after the last frame's key rules

    bool held(int code) const { return keys[code & 0xFF] != 0; }
    bool pressed(int code) const { return keys[code & 0xFF] != 0 && prevKeys[code & 0xFF] == 0; }
};

extern KeyState& keyState;

// In-game camera: turns in degrees, zoom in world units (more negative is farther away).
extern float& cameraPitch;
extern float& cameraYaw;
extern float& cameraRoll;
extern float& cameraZoom;
// How far the camera has eased toward the bulldozer (world units).
extern float& cameraFollowX;
extern float& cameraFollowY;

// Puts the game's key flags and camera values back to their start values (tests and replays).
void resetInputState();
