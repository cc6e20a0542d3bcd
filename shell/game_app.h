// The running game's one owner, made by the program's entry (runGame): the window's state, the
// view size, the world, the play session with its undo history, the screens and the frame host that
// draws them, and the sound bank with the port the world plays through. The window procedure writes
// into it, the frame loop hands it to whoever needs a part of it; nothing else in the shell keeps
// state.
#pragma once

#include <cstdint>

#include "game/frame_host.h"
#include "game/play_session.h"
#include "game/undo_history.h"
#include "screens/screens.h"
#include "shell/game_window.h"
#include "sound/sound_bank.h"
#include "world/sound_port.h"
#include "world/world.h"

// The game rules play their sounds through the bank.
class BankSoundPort final : public SoundPort {
  public:
    explicit BankSoundPort(SoundBank& bank) : bank_(bank) {}
    int playSound(int id, int loop) override { return bank_.playSound(id, loop); }
    int keepLooping(int id) override { return bank_.keepLooping(id); }
    int stopSound(int id) override { return bank_.stopSound(id); }
    int soundStatus(int id) override { return bank_.soundStatus(id); }

  private:
    SoundBank& bank_;
};

struct GameApp {
    WindowState window;
    ViewSize view;
    World world;
    UndoHistory undoHistory;  // the orders of the level in play, for Z and BACKSPACE
    PlaySession session;
    PlayScreen playScreen{view};
    PageScreens pageScreens{view};
    // The platform's clock, the screens as drawers; start-up adds the frame cap's sleeping wait.
    FrameHost host{nullptr, nullptr, &playScreen, &pageScreens};
    SoundBank soundBank;
    BankSoundPort bankSoundPort{soundBank};
    unsigned framesDrawn = 0;  // frames drawn since start; the frame loop's tests read it

    GameApp() { session.undo = &undoHistory; }
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;
};
