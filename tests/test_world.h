// The tests' own game: one world, one play session and one frame host that the world, frame-logic,
// screen and render tests, the benchmarks and the fuzz targets play, with the short names the
// tests use for their parts. Each test puts them back to their start itself.
#pragma once

#include "game/frame_host.h"
#include "game/play_session.h"
#include "game/undo_history.h"
#include "world/world.h"

inline constinit World testWorld;
inline UndoHistory testUndoHistory;  // the session's, as the game's session has one
inline PlaySession testSession = [] {
    PlaySession session;
    session.undo = &testUndoHistory;
    return session;
}();
inline FrameHost testHost;

inline GameState& gameState = testWorld.state;
inline LevelGrid& levelGrid = testWorld.grid;
inline DozerState& dozerState = testWorld.dozer;
inline BeamPath& beamPath = testWorld.beam;

inline KeyState& keyState = testSession.keys;
inline float& cameraPitch = testSession.cameraPitch;
inline float& cameraYaw = testSession.cameraYaw;
inline float& cameraRoll = testSession.cameraRoll;
inline float& cameraZoom = testSession.cameraZoom;
inline float& cameraFollowX = testSession.cameraFollowX;
inline float& cameraFollowY = testSession.cameraFollowY;
inline uint32_t& frameTick = testSession.frameTick;
inline uint32_t& lastSecondTick = testSession.lastSecondTick;
inline TraceReport& lastTrace = testSession.lastTrace;
