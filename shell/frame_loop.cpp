#include "shell/frame_loop.h"

#include "platform/platform.h"
#include "shell/game_window.h"
#include "shell/scene.h"
#include "shell/window_proc.h"
#include "world/game_state.h"

int runGame() {
    fullscreen = 1;
    if (!openGameWindow("OGL", 640, 480, 32, fullscreen)) return 0;

    int exitCode = 0;
    platform::Message message;
    for (;;) {
        if (platform::peekMessage(message)) {
            if (message.message == platform::MSG_QUIT) {
                exitCode = static_cast<int>(message.wParam);
                break;
            }
            windowProc(message);
            continue;  // a turn that handled a message draws no frame
        }
        if (windowActive == 1) drawFrame();
        if (gameState.quitRequested) break;  // the last frame is never shown
        platform::swapBuffers();             // also while minimised and nothing was drawn
    }
    shutDown();
    return exitCode;
}
