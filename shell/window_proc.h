// The game window's message handler: records key flags, the active state, the mouse position and
// the camera drag, follows size changes and turns the close request into the quit message.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct GameApp;

// Writes what the message says into the game's application object: key flags and the camera drag
// into its session, the active state and the mouse position into its window state, a new client
// size into its view.
int32_t windowProc(GameApp& app, const platform::Message& message);
