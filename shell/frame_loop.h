// The program's entry and its polling frame loop: one message per turn, or a frame when the
// queue is empty, until the quit message or the menu's quit entry (or the --frames limit).
#pragma once

#include "shell/options.h"

class KeyRecording;
struct GameApp;

// Makes the game's application object, starts up, runs the loop, shuts down; returns the exit
// code (always 0 in play). With a recording, every drawn frame's keys go into it.
int runGame(const GameOptions& options = GameOptions{}, KeyRecording* recording = nullptr);
// The same on an application object of the caller's (the tests read it afterwards).
int runGame(GameApp& app, const GameOptions& options, KeyRecording* recording = nullptr);
