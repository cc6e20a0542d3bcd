/*
 * Makes the key and camera names references into theSession, so either spelling reaches the same
 * storage; the reset copies back a default-built session's values and leaves its clocks, trace and
 * undo history alone.
 */
#include "game/input_state.h"

#include "game/frame_logic.h"

KeyState& keyState = theSession.keys;

float& cameraPitch = theSession.cameraPitch;
float& cameraYaw = theSession.cameraYaw;
float& cameraRoll = theSession.cameraRoll;
float& cameraZoom = theSession.cameraZoom;
float& cameraFollowX = theSession.cameraFollowX;
float& cameraFollowY = theSession.cameraFollowY;

void resetInputState() {
    const PlaySession start;
    theSession.keys = start.keys;
    cameraPitch = start.cameraPitch;
    cameraYaw = start.cameraYaw;
    cameraRoll = start.cameraRoll;
    cameraZoom = start.cameraZoom;
    cameraFollowX = start.cameraFollowX;
    cameraFollowY = start.cameraFollowY;
}
