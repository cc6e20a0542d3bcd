// Start-up and shut-down in one place. Start-up opens the window and its context, builds the scene
// (textures, font, level, models, dialog texts) and opens the sound bank, in that order; a failing
// step takes down what the earlier ones made, in reverse order, before the player sees its
// message. Shut-down runs once the frame loop ends, whichever way it ended.
#pragma once

#include "shell/options.h"

struct GameApp;

// 1 when everything is ready for the first frame; 0 after a failure has been shown to the player,
// with nothing left open.
int startGame(GameApp& app, const GameOptions& options);

// After the frame loop, in order: the font's lists (context still current), the window and its
// contexts, the sound bank.
void shutDownGame(GameApp& app);
