// One frame of the in-game screen, written once for the game, the simulator and the solver: its
// order of work (clock, play time, camera easing, beam, laser sound and pulse, simulation step,
// heat watch, frame cap), with the drawing done through the host's PlayDrawer and the sounds
// through the world's sound port.
#pragma once

#include <cstdint>

struct FrameHost;
struct PlaySession;
struct World;

inline constexpr uint32_t FRAME_MINIMUM_MS = 30;  // the in-game frame's cap, and the game's pace
inline constexpr float CAMERA_FOLLOW_FACTOR = -0.1f;
inline constexpr float CAMERA_FOLLOW_MAX_STEP = 1.0f;

// One in-game frame: draw through the PlayDrawer, trace the beam, step the world, watch the heat,
// hold the frame to FRAME_MINIMUM_MS.
void drawGameScreen(World& world, PlaySession& session, const FrameHost& host);

// Steps of the in-game frame, also callable on their own.
// Toward the bulldozer; nothing while it names no square.
void easeCameraFollow(const World& world, PlaySession& session);
// The laser sound on a changed path, then the pulse (with a head node).
void beamSoundAndPulse(World& world);
// The heat line's percentage for the bulldozer's square: 100 - endurance / enduranceMax * 100,
// truncated toward zero; 0 without a capacity or a bulldozer square. Saturates at the int range
// (and gives 0 for a value that is not a number) instead of overflowing.
int bulldozerHeatPercent(const World& world);

// The world and the session back to their program start; the session keeps its history, emptied.
void resetGameLogic(World& world, PlaySession& session);
