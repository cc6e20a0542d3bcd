// What the frame logic keeps beside the world for one player: the keys, the in-game camera that
// the mouse drag, the HOME/END keys and the follow easing move, and the frame's clocks. The game's
// one session is the shell's (its application object); the simulator and a search keep sessions
// of their own.
#pragma once

#include <cstdint>

#include "game/input_state.h"

class UndoHistory;

// This frame's traceBeam call: whether it was made, and its result.
struct TraceReport {
    bool called = false;
    int result = 0;
};

struct PlaySession {
    KeyState keys;
    // In-game camera: turns in degrees, zoom in world units (more negative is farther away).
    float cameraPitch = 60.0f;
    float cameraYaw = 0.0f;
    float cameraRoll = 0.0f;
    float cameraZoom = -35.0f;
    // How far the camera has eased toward the bulldozer (world units).
    float cameraFollowX = 0.0f;
    float cameraFollowY = 0.0f;
    uint32_t frameTick = 0;  // tick sampled at the start of the frame (in-game and menu)
    uint32_t lastSecondTick =
        0;  // tick of the last second of play counted; ENTER on PLAY resets it
    TraceReport lastTrace;
    // The orders taken on this level, for Z and BACKSPACE; nullptr: nothing to take back (a
    // search's sessions keep none). The game's session uses its application object's history.
    UndoHistory* undo = nullptr;
};
