// The game window's message handler: records key flags, the active state, the mouse position and
// the camera drag, follows size changes and turns the close request into the quit message.
#pragma once

#include <cstdint>

#include "platform/platform.h"

extern uint8_t windowActive;  // 0 only while the window is minimised; frames are drawn while 1
// The cursor position of the last mouse move, in the 640 x 480 picture's units.
extern int mouseX;
extern int mouseY;

int32_t windowProc(const platform::Message& message);

// Start values of the window procedure's own state (tests).
void resetWindowState();
