// The screen controller: each frame's key rules for the screen in force, the engine and alarm
// sounds, the key snapshot, and the one screen that is drawn.
#include "game/screen_controller.h"

#include "game/frame_host.h"
#include "game/level_load.h"
#include "game/play_frame.h"
#include "game/play_session.h"
#include "game/undo_history.h"
#include "platform/platform.h"
#include "world/sound_ids.h"
#include "world/world.h"
#include "world/wrap_add.h"

namespace {

// One frame's world, session and host, as every rule below works on them.
struct Frame {
    World& world;
    PlaySession& session;
    const FrameHost& host;

    GameState& game() const { return world.state; }
    const KeyState& keys() const { return session.keys; }
    SoundPort* sounds() const { return world.grid.sounds; }
    uint32_t now() const { return host.tickCount != nullptr ? host.tickCount() : 0u; }
};

bool isHelpPage(int32_t screen) {
    return screen >= SCREEN_HELP_STORY && screen <= SCREEN_HELP_KEYS;
}

// The arrow keys in the order the controller tries them.
struct ArrowKey {
    uint8_t code;
    int dx, dy;
};
constexpr ArrowKey ARROWS[4] = {{platform::KEY_UP, 0, -1},
                                {platform::KEY_DOWN, 0, +1},
                                {platform::KEY_LEFT, -1, 0},
                                {platform::KEY_RIGHT, +1, 0}};

// The bulldozer still moving drops an arrow key's request (moveBulldozer); one at rest takes it.
bool takesOrders(const Cell* b) {
    return b != nullptr && b->motion <= 0 && b->velX == 0.0f && b->velY == 0.0f;
}

// The arrow keys held this frame; true when any is. An arrow that starts the bulldozer from rest
// is an order: the world as it stood before it goes into the undo history.
bool arrowKeys(const Frame& f) {
    bool anyArrow = false;
    for (const ArrowKey& a : ARROWS) anyArrow = anyArrow || f.keys().held(a.code);
    UndoHistory* history = f.session.undo;
    const bool atRest = takesOrders(f.world.dozer.cell());
    if (history != nullptr && anyArrow && atRest) history->notePending(f.world);
    for (const ArrowKey& a : ARROWS) {
        if (!f.keys().held(a.code)) continue;
        f.world.dozer.moveBulldozer(a.dx, a.dy);
        sfx::keepLooping(f.sounds(), SND_MACHINE);
    }
    if (history != nullptr && atRest && !takesOrders(f.world.dozer.cell())) {
        history->commitPending();
    }
    return anyArrow;
}

// R: the level as it was loaded, with the lives as they are, without the dialog, the clock from
// zero and nothing to take back. A level file that can no longer be read leaves play as it is.
void restartKey(const Frame& f) {
    if (restartLevel(f.world) == 0) return;
    f.session.lastSecondTick = f.now();
    if (f.session.undo != nullptr) f.session.undo->clear();
}

void livePlayKeys(const Frame& f) {
    // R wins over an undo in the same frame, and either takes the place of the arrow keys.
    bool anyArrow = false;
    if (f.keys().pressed(platform::KEY_R)) {
        restartKey(f);
    } else if (f.keys().pressed(platform::KEY_Z) || f.keys().pressed(platform::KEY_BACK)) {
        if (f.session.undo != nullptr) f.session.undo->undo(f.world);
    } else {
        anyArrow = arrowKeys(f);
    }
    // The engine runs on after the key is let go until the bulldozer has settled in its square.
    const Cell* b = f.world.dozer.cell();
    if (!anyArrow && b != nullptr && b->slideX == 0.0f && b->slideY == 0.0f) {
        sfx::stopSound(f.sounds(), SND_MACHINE);
    }
    if (f.keys().held(platform::KEY_ESCAPE)) {
        f.game().screen = SCREEN_MENU;
        sfx::stopSound(f.sounds(), SND_ALARM);
        sfx::stopSound(f.sounds(), SND_MACHINE);
    }
}

void turnMenu(const Frame& f, int direction) {
    GameState& game = f.game();
    game.menuItem += direction;
    if (game.menuItem < MENU_PLAY) game.menuItem = MENU_CREDITS;
    if (game.menuItem > MENU_CREDITS) game.menuItem = MENU_PLAY;
    game.menuAngleTarget += 90.0f * static_cast<float>(direction);
    sfx::playSound(f.sounds(), SND_FLIP, 0);
}

void menuKeys(const Frame& f) {
    GameState& game = f.game();
    // A turn is accepted only while the carousel is at rest, so LEFT blocks RIGHT in its frame.
    if (f.keys().held(platform::KEY_LEFT) && game.menuAngle == game.menuAngleTarget) {
        turnMenu(f, -1);
    }
    if (f.keys().held(platform::KEY_RIGHT) && game.menuAngle == game.menuAngleTarget) {
        turnMenu(f, +1);
    }
    if (!f.keys().pressed(platform::KEY_RETURN)) return;
    sfx::playSound(f.sounds(), SND_PUNCH, 0);
    switch (game.menuItem) {
        case MENU_PLAY:
            // Play resumes where the level was left; only the play clock's reference moves.
            game.screen = SCREEN_PLAY;
            f.session.lastSecondTick = f.now();
            break;
        case MENU_QUIT:
            game.quitRequested = 1;
            break;
        case MENU_HELP:
            game.screen = SCREEN_HELP_STORY;
            break;
        case MENU_CREDITS:
            game.screen = SCREEN_CREDITS;
            break;
        default:
            break;
    }
}

// SPACE while the dialog or a banner shows on the in-game screen.
void continueKey(const Frame& f) {
    GameState& game = f.game();
    if (!f.keys().pressed(platform::KEY_SPACE)) return;
    if (game.briefing != 0 && !allPuzzlesBeaten(game)) {
        game.briefing = 0;
        return;
    }
    f.session.cameraFollowX = 0.0f;
    f.session.cameraFollowY = 0.0f;
    // Every load below starts the level's history afresh.
    if (f.session.undo != nullptr) f.session.undo->clear();
    // After the closing banner as after a lost game: the menu, with level 1 and five lives.
    if (game.gameOver != 0 || game.briefing != 0) {
        game.levelNumber = 1;
        startLevel(f.world, 1);
        game.lives = START_LIVES;
        game.screen = SCREEN_MENU;
        return;
    }
    // After a death the same level reloads (lives kept by the load); after a win, the next.
    if (game.completed != 0) game.levelNumber = wrapAdd(game.levelNumber, 1);
    startLevel(f.world, game.levelNumber);
}

void helpPageKeys(const Frame& f) {
    GameState& game = f.game();
    if (f.keys().pressed(platform::KEY_LEFT) && game.screen > SCREEN_HELP_STORY) {
        game.screen -= 1;
        sfx::playSound(f.sounds(), SND_FLIP, 0);
    }
    if (f.keys().pressed(platform::KEY_RIGHT) && game.screen < SCREEN_HELP_KEYS) {
        game.screen += 1;
        sfx::playSound(f.sounds(), SND_FLIP, 0);
    }
}

// The main menu's clocks: the frame's tick, the shared spin and the carousel's 5-degree step.
void advanceMenuClocks(const Frame& f) {
    GameState& game = f.game();
    f.session.frameTick = f.now();
    game.spinAngle += 1.0f;
    if (game.menuAngle < game.menuAngleTarget) game.menuAngle += MENU_TURN_STEP;
    if (game.menuAngle > game.menuAngleTarget) game.menuAngle -= MENU_TURN_STEP;
}

void drawScreen(const Frame& f) {
    GameState& game = f.game();
    const int32_t screen = game.screen;
    if (screen == SCREEN_PLAY) {
        drawGameScreen(f.world, f.session, f.host);
    } else if (screen == SCREEN_MENU) {
        advanceMenuClocks(f);
        if (f.host.screens != nullptr) f.host.screens->drawMenuScreen(f.world, f.session);
    } else if (screen == SCREEN_CREDITS) {
        game.spinAngle += 1.0f;
        if (f.host.screens != nullptr) f.host.screens->drawCreditsScreen();
    } else if (isHelpPage(screen)) {
        game.spinAngle += 1.0f;
        if (f.host.screens != nullptr) f.host.screens->drawHelpScreen(f.world);
    }
}

}  // namespace

void runScreenController(World& world, PlaySession& session, const FrameHost& host) {
    const Frame f{world, session, host};
    GameState& game = world.state;
    session.lastTrace = TraceReport{};
    if (game.dead != 0 || game.completed != 0) {
        sfx::stopSound(f.sounds(), SND_MACHINE);
        sfx::stopSound(f.sounds(), SND_ALARM);
    }

    const bool livePlay =
        game.screen == SCREEN_PLAY && game.dead == 0 && game.completed == 0 && game.briefing == 0;
    if (livePlay) {
        livePlayKeys(f);
    } else if (game.screen == SCREEN_MENU) {
        menuKeys(f);
    } else if (game.screen == SCREEN_PLAY) {
        continueKey(f);
    }

    // Self-destruct, on any screen: the simulation lights the fuse once play runs.
    if (session.keys.pressed(platform::KEY_DELETE)) {
        if (Cell* b = world.dozer.cell()) b->endurance = SELF_DESTRUCT_ENDURANCE;
    }
    if (session.keys.held(platform::KEY_HOME)) session.cameraZoom += 1.0f;
    if (session.keys.held(platform::KEY_END)) session.cameraZoom -= 1.0f;

    const bool pageScreen = game.screen == SCREEN_CREDITS || isHelpPage(game.screen);
    if (pageScreen && session.keys.held(platform::KEY_ESCAPE)) game.screen = SCREEN_MENU;
    if (isHelpPage(game.screen)) helpPageKeys(f);

    for (int code = 0; code < 256; ++code) {
        session.keys.prevKeys[code] = session.keys.keys[code] == 1 ? 1 : 0;
    }

    drawScreen(f);
}
