// GLIMMERHAUS: steer the mini-bulldozer, push the boxes, let the laser burst the balloons.
#include "platform/platform.h"
#include "shell/frame_loop.h"

int main() {
    // The game's files sit in data/ beside the executable, wherever it was started from.
    platform::enterProgramFolder();
    return runGame();
}
