// The screen controller: each frame's key rules for the screen in force, the engine and alarm
// sounds, the key snapshot, and the one screen that is drawn.
#include "game/frame_logic.h"
#include "game/input_state.h"
#include "platform/platform.h"
#include "world/sound_ids.h"
#include "world/world.h"

namespace {

FrameHost host;

uint32_t now() {
    return host.tickCount != nullptr ? host.tickCount() : 0u;
}

bool isHelpPage(int32_t screen) {
    return screen >= SCREEN_HELP_STORY && screen <= SCREEN_HELP_KEYS;
}

// The arrow keys in the order the controller tries them.
struct ArrowKey {
    uint8_t code;
    int dx, dy;
};
constexpr ArrowKey ARROWS[4] = {{platform::VK_UP, 0, -1},
                                {platform::VK_DOWN, 0, +1},
                                {platform::VK_LEFT, -1, 0},
                                {platform::VK_RIGHT, +1, 0}};

void livePlayKeys() {
    bool anyArrow = false;
    for (const ArrowKey& a : ARROWS) {
        if (!keyState.held(a.code)) continue;
        anyArrow = true;
        dozerState.moveBulldozer(a.dx, a.dy);
        sfx::keepLooping(SND_MACHINE);
    }
    // The engine runs on after the key is let go until the bulldozer has settled in its square.
    const Cell* b = dozerState.cell();
    if (!anyArrow && b != nullptr && b->slideX == 0.0f && b->slideY == 0.0f) {
        sfx::stopSound(SND_MACHINE);
    }
    if (keyState.held(platform::VK_ESCAPE)) {
        gameState.screen = SCREEN_MENU;
        sfx::stopSound(SND_ALARM);
        sfx::stopSound(SND_MACHINE);
    }
}

void turnMenu(int direction) {
    gameState.menuItem += direction;
    if (gameState.menuItem < MENU_PLAY) gameState.menuItem = MENU_CREDITS;
    if (gameState.menuItem > MENU_CREDITS) gameState.menuItem = MENU_PLAY;
    gameState.menuAngleTarget += 90.0f * static_cast<float>(direction);
    sfx::playSound(SND_FLIP, 0);
}

void menuKeys() {
    // A turn is accepted only while the carousel is at rest, so LEFT blocks RIGHT in its frame.
    if (keyState.held(platform::VK_LEFT) && gameState.menuAngle == gameState.menuAngleTarget) {
        turnMenu(-1);
    }
    if (keyState.held(platform::VK_RIGHT) && gameState.menuAngle == gameState.menuAngleTarget) {
        turnMenu(+1);
    }
    if (!keyState.pressed(platform::VK_RETURN)) return;
    sfx::playSound(SND_PUNCH, 0);
    switch (gameState.menuItem) {
        case MENU_PLAY:
            // Play resumes where the level was left; only the play clock's reference moves.
            gameState.screen = SCREEN_PLAY;
            lastSecondTick = now();
            break;
        case MENU_QUIT:
            gameState.quitRequested = 1;
            break;
        case MENU_HELP:
            gameState.screen = SCREEN_HELP_STORY;
            break;
        case MENU_CREDITS:
            gameState.screen = SCREEN_CREDITS;
            break;
        default:
            break;
    }
}

// SPACE while the dialog or a banner shows on the in-game screen.
void continueKey() {
    if (!keyState.pressed(platform::VK_SPACE)) return;
    if (gameState.briefing != 0 && !allPuzzlesBeaten(gameState)) {
        gameState.briefing = 0;
        return;
    }
    cameraFollowX = 0.0f;
    cameraFollowY = 0.0f;
    // After the closing banner as after a lost game: the menu, with level 1 and five lives.
    if (gameState.gameOver != 0 || gameState.briefing != 0) {
        gameState.levelNumber = 1;
        startLevel(1);
        gameState.lives = START_LIVES;
        gameState.screen = SCREEN_MENU;
        return;
    }
    // After a death the same level reloads (lives kept by the load); after a win, the next.
    if (gameState.completed != 0) gameState.levelNumber = wrapAdd(gameState.levelNumber, 1);
    startLevel(gameState.levelNumber);
}

void helpPageKeys() {
    if (keyState.pressed(platform::VK_LEFT) && gameState.screen > SCREEN_HELP_STORY) {
        gameState.screen -= 1;
        sfx::playSound(SND_FLIP, 0);
    }
    if (keyState.pressed(platform::VK_RIGHT) && gameState.screen < SCREEN_HELP_KEYS) {
        gameState.screen += 1;
        sfx::playSound(SND_FLIP, 0);
    }
}

// The main menu's clocks: the frame's tick, the shared spin and the carousel's 5-degree step.
void advanceMenuClocks() {
    frameTick = now();
    gameState.spinAngle += 1.0f;
    if (gameState.menuAngle < gameState.menuAngleTarget) gameState.menuAngle += MENU_TURN_STEP;
    if (gameState.menuAngle > gameState.menuAngleTarget) gameState.menuAngle -= MENU_TURN_STEP;
}

void drawScreen() {
    const int32_t screen = gameState.screen;
    if (screen == SCREEN_PLAY) {
        drawGameScreen();
    } else if (screen == SCREEN_MENU) {
        advanceMenuClocks();
        if (host.screens != nullptr) host.screens->drawMenuScreen();
    } else if (screen == SCREEN_CREDITS) {
        gameState.spinAngle += 1.0f;
        if (host.screens != nullptr) host.screens->drawCreditsScreen();
    } else if (isHelpPage(screen)) {
        gameState.spinAngle += 1.0f;
        if (host.screens != nullptr) host.screens->drawHelpScreen();
    }
}

}  // namespace

void setFrameHost(const FrameHost& newHost) {
    host = newHost;
}
const FrameHost& frameHost() {
    return host;
}

void runScreenController() {
    lastTrace = TraceReport{};
    if (gameState.dead != 0 || gameState.completed != 0) {
        sfx::stopSound(SND_MACHINE);
        sfx::stopSound(SND_ALARM);
    }

    const bool livePlay = gameState.screen == SCREEN_PLAY && gameState.dead == 0 &&
                          gameState.completed == 0 && gameState.briefing == 0;
    if (livePlay) {
        livePlayKeys();
    } else if (gameState.screen == SCREEN_MENU) {
        menuKeys();
    } else if (gameState.screen == SCREEN_PLAY) {
        continueKey();
    }

    // Self-destruct, on any screen: the simulation lights the fuse once play runs.
    if (keyState.pressed(platform::VK_DELETE)) {
        if (Cell* b = dozerState.cell()) b->endurance = SELF_DESTRUCT_ENDURANCE;
    }
    if (keyState.held(platform::VK_HOME)) cameraZoom += 1.0f;
    if (keyState.held(platform::VK_END)) cameraZoom -= 1.0f;

    const bool pageScreen = gameState.screen == SCREEN_CREDITS || isHelpPage(gameState.screen);
    if (pageScreen && keyState.held(platform::VK_ESCAPE)) gameState.screen = SCREEN_MENU;
    if (isHelpPage(gameState.screen)) helpPageKeys();

    for (int code = 0; code < 256; ++code) {
        keyState.prevKeys[code] = keyState.keys[code] == 1 ? 1 : 0;
    }

    drawScreen();
}
