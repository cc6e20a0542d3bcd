// The command line: options for players (window, level, volume, sound) and testers (a demo file
// in place of the keyboard, screenshots, a frame limit, per-frame figures). Without any, the game
// runs full screen at the desktop's resolution from level 1, full volume, sound on, keyboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/key_script.h"

struct Screenshot {
    int frame = 0;     // frames count from 1, the first drawn frame
    std::string path;  // PNG file written just before that frame is shown
};

// How many pixels the scene is drawn with: the picture's real size, or 640 x 480 scaled up to it.
// Auto picks 640 x 480 on a software renderer, where every pixel costs, and the real size
// elsewhere.
enum class RenderSize { Auto, Native, Small };

struct GameOptions {
    bool windowed = false;    // a resizable window instead of full screen
    bool modeSwitch = false;  // full screen by switching the display to 640 x 480 x 32
    RenderSize renderSize = RenderSize::Auto;
    int level = 1;            // the level loaded behind the main menu
    bool levelGiven = false;  // --level was on the command line
    int volume = 100;         // percent of the mixer's full output
    bool mute = false;        // no audio device at all
    std::string demoPath;     // key script read in place of the keyboard ("" for the keyboard)
    std::vector<KeyEvent> demo;
    std::string recordPath;  // the keys pressed are written here as a key script ("" for none)
    std::vector<Screenshot> screenshots;
    long frames = 0;  // quit after this many drawn frames (0: no limit)
    bool stats = false;
    bool help = false;
};

// What the command line asks for.
enum class OptionsResult { Run, Help, Error };

// Reads argv[1..argc-1]. On Error, `error` is one line saying what was wrong, the input it quotes
// escaped and cut short. Reads nothing from the disk: the files named are checked by
// readOptionFiles.
OptionsResult parseOptions(int argc, const char* const* argv, GameOptions& options,
                           std::string& error);

// Makes the screenshot and recording paths absolute, so they keep naming the player's files once
// the game has entered its own folder, and checks that each screenshot path can take a picture (a
// new or regular file in a folder the player may write to; no FIFO, device or folder). Then reads
// the demo file (a regular file of at most 1 MiB, in the key script format). False with `error`
// set, giving the reason, when a screenshot path or the demo file cannot be used.
bool readOptionFiles(GameOptions& options, std::string& error);

// Checks that a level asked for with --level has a level file in data/ (run from the game's
// folder) that the level switch can read, through the same reader; the error gives the reason
// ("no such file", "permission denied", "not a regular file", a short file). Without --level the
// game starts as always, and a missing level 1 is start-up's "Initialization Failed.".
bool checkLevelFile(const GameOptions& options, std::string& error);

// The --help text.
const char* usageText();
