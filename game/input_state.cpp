#include "game/input_state.h"

KeyState keyState;

float cameraPitch = 60.0f;
float cameraYaw = 0.0f;
float cameraRoll = 0.0f;
float cameraZoom = -35.0f;
float cameraFollowX = 0.0f;
float cameraFollowY = 0.0f;

void resetInputState() {
    keyState = KeyState{};
    cameraPitch = 60.0f;
    cameraYaw = 0.0f;
    cameraRoll = 0.0f;
    cameraZoom = -35.0f;
    cameraFollowX = 0.0f;
    cameraFollowY = 0.0f;
}
