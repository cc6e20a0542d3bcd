// The game's flow written once for the game and the simulator: the screen controller's key rules
// and screen switches, and the in-game frame's order of work (clock, play time, camera easing,
// beam, laser sound and pulse, simulation step, heat watch, frame cap). Drawing goes through the
// hooks below, which the simulator leaves empty; sounds go through the world's sound port.
#pragma once

#include <cstdint>

#include "game/input_state.h"
#include "world/game_state.h"

struct World;
class UndoHistory;

// Drawing of one in-game frame, called in this order. Each hook only draws: the frame has done
// the logic that precedes it (the camera values are eased before setCamera, the beam is traced
// and its pulse advanced before drawBeam).
struct PlayDrawer {
    virtual ~PlayDrawer() = default;
    virtual void clearFrame() {}    // clear colour and depth; polygons filled
    virtual void drawBackdrop() {}  // the full-screen backdrop quad
    virtual void setCamera() {}     // perspective, zoom, follow offsets, pitch, yaw, roll
    virtual void drawFloor() {}     // texture 0, white, the floor model
    virtual void drawWorld() {}     // every occupied square
    virtual void drawBeam() {}      // the beam's lines; only when a beam was traced this frame
    virtual void drawOverlay() {}   // the head-up display and banners, or the uncle's dialog
    virtual void flush() {}         // flush the rendering commands
};

// Drawing of the other screens. The controller advances their clocks first (spinAngle on every
// screen; frameTick and the carousel step on the menu), so these only draw.
struct ScreenDrawer {
    virtual ~ScreenDrawer() = default;
    virtual void drawMenuScreen() {}
    virtual void drawCreditsScreen() {}
    virtual void drawHelpScreen() {}  // the page follows gameState.screen
};

// What the program around the frame logic provides.
struct FrameHost {
    // The millisecond tick count (the game: platform::tickCount; the simulator: its virtual
    // clock). Without one the clock reads 0 and the frame cap is skipped.
    uint32_t (*tickCount)() = nullptr;
    // Called by the frame cap with the milliseconds still missing; it may sleep or advance a
    // virtual clock. nullptr: the cap busy-waits on tickCount.
    void (*waitMs)(uint32_t ms) = nullptr;
    PlayDrawer* play = nullptr;       // nullptr: the in-game frame draws nothing
    ScreenDrawer* screens = nullptr;  // nullptr: the other screens draw nothing
};

void setFrameHost(const FrameHost& host);
const FrameHost& frameHost();

// The uncle briefs levels 1 to 11. The level switch after the last level finds no file and
// leaves a level number outside that range behind its pending dialog: then all the puzzles are
// beaten, the closing banner shows instead of a dialog, and SPACE returns to the main menu.
inline constexpr int32_t BRIEFED_LEVEL_COUNT = 11;
inline bool allPuzzlesBeaten(const GameState& state) {
    return state.briefing != 0 &&
           (state.levelNumber < 1 || state.levelNumber > BRIEFED_LEVEL_COUNT);
}
// A level of the game (1 to 11) whose file the level switch could not read leaves the same state
// behind, and SPACE still returns to the menu; but the screen says that the game's data is
// incomplete, and which file, instead of congratulating the player.
inline bool levelFileUnread(const GameState& state, int32_t levelAsked) {
    return allPuzzlesBeaten(state) && levelAsked >= 1 && levelAsked <= BRIEFED_LEVEL_COUNT;
}

inline constexpr uint32_t FRAME_MINIMUM_MS = 30;  // the in-game frame's cap, and the game's pace
inline constexpr float CAMERA_FOLLOW_FACTOR = -0.1f;
inline constexpr float CAMERA_FOLLOW_MAX_STEP = 1.0f;
inline constexpr float MENU_TURN_STEP = 5.0f;

// This frame's traceBeam call: whether it was made, and its result.
struct TraceReport {
    bool called = false;
    int result = 0;
};

// What the frame logic keeps beside the world for one player: the keys, the in-game camera and
// the frame's clocks. The game has one, theSession; the program-wide names below and in
// game/input_state.h are its members.
struct PlaySession {
    KeyState keys;
    float cameraPitch = 60.0f;
    float cameraYaw = 0.0f;
    float cameraRoll = 0.0f;
    float cameraZoom = -35.0f;
    float cameraFollowX = 0.0f;
    float cameraFollowY = 0.0f;
    uint32_t frameTick = 0;       // tick sampled at the start of the frame (in-game and menu)
    uint32_t lastSecondTick = 0;  // tick of the last second of play counted
    TraceReport lastTrace;
    // The orders taken on this level, for Z and BACKSPACE; nullptr: nothing to take back (a
    // search's sessions keep none). The game's session uses theUndoHistory.
    UndoHistory* undo = nullptr;
};

extern PlaySession theSession;
extern UndoHistory theUndoHistory;

// Tick count sampled at the start of the frame (in-game screen and main menu).
extern uint32_t& frameTick;
// Tick at which the last second of play was counted; ENTER on the menu's PLAY entry resets it.
extern uint32_t& lastSecondTick;
extern TraceReport& lastTrace;

// One drawn frame's flow: the key rules of the screen in force, the engine and alarm sounds, the
// key snapshot, then exactly one screen. The frame loop calls it once per frame. The form without
// arguments plays theWorld and theSession with the program's frame host.
void runScreenController(World& world, PlaySession& session, const FrameHost& host);
void runScreenController();

// One in-game frame: draw through the PlayDrawer, trace the beam, step the world, watch the heat,
// hold the frame to FRAME_MINIMUM_MS.
void drawGameScreen(World& world, PlaySession& session, const FrameHost& host);
void drawGameScreen();

// Steps of the in-game frame, also callable on their own.
// Toward the bulldozer; nothing while it names no square.
void easeCameraFollow(const World& world, PlaySession& session);
void easeCameraFollow();
// The laser sound on a changed path, then the pulse (with a head node).
void beamSoundAndPulse(World& world);
void beamSoundAndPulse();
// The heat line's percentage for the bulldozer's square: 100 - endurance / enduranceMax * 100,
// truncated toward zero; 0 without a capacity or a bulldozer square. Saturates at the int range
// (and gives 0 for a value that is not a number) instead of overflowing.
int bulldozerHeatPercent(const World& world);
int bulldozerHeatPercent();

// The world's, the keys' and camera's and this module's values back to their program start; the
// session keeps its history, emptied.
void resetGameLogic(World& world, PlaySession& session);
void resetGameLogic();
