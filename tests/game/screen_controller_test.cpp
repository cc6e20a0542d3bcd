/*
 * Drives the game the way a player does: a test sets a screen and a state, presses keys, runs
 * frames and checks where the controller went, what it played and what it left alone. Keys held
 * over several frames tell actions that fire once per press from those that repeat. The tests that
 * load levels save boards as files first, since a lost, won or finished game reads its next board
 * from disk. World and session are shared, so loops over cases start with resetGameLogic.
 */
#include <cstring>

#include "game/level_load.h"
#include "tests/game/game_fixture.h"
#include "world/level_file.h"

using namespace testworld;
using namespace testgame;
using namespace platform;

namespace {

class ScreenControllerTest : public GameTest {
  protected:
    TempDir dir;

    // Saves the board as data/level<n>.map with a marker square that tells the levels apart.
    void saveLevel(int n) {
        // The marker also stays on the board in memory and overwrites whatever was on (0, 19), so
        // a test must keep that square free.
        Cell marker = wall();
        marker.param = n;
        at(0, 19) = marker;
        char name[256];
        levelFileName(n, name);
        const std::vector<unsigned char> bytes = boardBytes();
        writeFile(name, bytes.data(), bytes.size());
    }
    static int loadedMarker() { return at(0, 19).param; }
};

TEST_F(ScreenControllerTest, FromStartUpEnterOpensTheDialogAndSpaceStartsPlay) {
    at(4, 4) = bulldozer();
    saveLevel(1);
    ASSERT_EQ(startLevel(testWorld, 1), 1);
    gameState.lives = 5;
    gameState.screen = SCREEN_MENU;
    // ENTER on Play moves the play clock's reference to the current tick, so the time spent in the
    // menu is not counted as play.
    fakeClock = 4321;
    tap(KEY_RETURN);
    EXPECT_EQ(gameState.screen, SCREEN_PLAY);
    EXPECT_EQ(lastSecondTick, 4321u);
    EXPECT_EQ(sounds.calls.front(), "play 1 0");
    EXPECT_EQ(gameState.briefing, 1);
    tap(KEY_SPACE);
    EXPECT_EQ(gameState.briefing, 0);
    EXPECT_EQ(gameState.levelNumber, 1);
}

TEST_F(ScreenControllerTest, MenuEntriesWrapAndTurnOnlyAtRest) {
    struct Case {
        int32_t item;
        float angle;
        bool left, right;
        int32_t itemAfter;
        float targetAfter;
        size_t flips;
    };
    // The entries sit 90 degrees apart, Play at 0 and Credits at 270. Wrapping goes on past the
    // end, to -90 or 360, so the menu turns a quarter onwards and not three quarters back.
    const Case cases[] = {
        {MENU_PLAY, 0.0f, true, false, MENU_CREDITS, -90.0f, 1},
        {MENU_CREDITS, 270.0f, false, true, MENU_PLAY, 360.0f, 1},
        {MENU_QUIT, 90.0f, true, true, MENU_PLAY, 0.0f, 1},  // LEFT's turn blocks RIGHT
        {MENU_HELP, 180.0f, false, false, MENU_HELP, 180.0f, 0},
    };
    for (const Case& c : cases) {
        resetGameLogic(testWorld, testSession);
        sounds.calls.clear();
        gameState.screen = SCREEN_MENU;
        gameState.menuItem = c.item;
        gameState.menuAngle = c.angle;
        gameState.menuAngleTarget = c.angle;
        if (c.left) hold(KEY_LEFT);
        if (c.right) hold(KEY_RIGHT);
        frame();
        EXPECT_EQ(gameState.menuItem, c.itemAfter) << c.item;
        EXPECT_EQ(gameState.menuAngleTarget, c.targetAfter) << c.item;
        EXPECT_EQ(sounds.calls.size(), c.flips);
        for (const std::string& s : sounds.calls) EXPECT_EQ(s, "play 0 0");
    }
}

TEST_F(ScreenControllerTest, HoldingRightTurnsOneEntryPerEighteenFrames) {
    gameState.screen = SCREEN_MENU;
    hold(KEY_RIGHT);
    std::vector<int> turnFrames;
    for (int f = 1; f <= 40; ++f) {
        const int32_t before = gameState.menuItem;
        frame();
        if (gameState.menuItem != before) turnFrames.push_back(f);
    }
    // A quarter turn takes 90 / 5 = 18 frames, so turns are accepted in frames 1, 19 and 37. The
    // frame of a turn already moves the angle: 40 frames give 40 * 5 = 200.
    EXPECT_EQ(turnFrames, (std::vector<int>{1, 19, 37}));
    EXPECT_EQ(gameState.menuAngle, 200.0f);  // 5 degrees per frame toward 270
}

TEST_F(ScreenControllerTest, EnterActsOnTheEntryOncePerPress) {
    struct Case {
        int32_t item;
        int32_t screen;
        int32_t quit;
    };
    const Case cases[] = {{MENU_PLAY, SCREEN_PLAY, 0},
                          {MENU_QUIT, SCREEN_MENU, 1},
                          {MENU_HELP, SCREEN_HELP_STORY, 0},
                          {MENU_CREDITS, SCREEN_CREDITS, 0}};
    for (const Case& c : cases) {
        resetGameLogic(testWorld, testSession);
        sounds.calls.clear();
        gameState.screen = SCREEN_MENU;
        gameState.briefing = 1;
        gameState.menuItem = c.item;
        hold(KEY_RETURN);
        // The key is held for three frames. Quit is the telling case: the screen stays on the
        // menu, so an action that repeated while ENTER is down would play its sound again.
        frame(3);
        EXPECT_EQ(gameState.screen, c.screen) << c.item;
        EXPECT_EQ(gameState.quitRequested, c.quit) << c.item;
        EXPECT_EQ(std::count(sounds.calls.begin(), sounds.calls.end(), "play 1 0"), 1);
    }
}

TEST_F(ScreenControllerTest, SpaceClosesTheDialogOrRestartsAdvancesOrEndsTheGame) {
    struct Case {
        const char* name;
        GameState state;
        int markerAfter;  // which level's board is loaded afterwards
        int32_t levelAfter, livesAfter, screenAfter, briefingAfter;
        bool cameraReset;
    };
    // A death reloads the same level with the lives left, a win loads the next one with 5. Game
    // over ends with 5 lives although dead is set, where a plain load after a death keeps the
    // count. After level 5 the load of level 6 fails, so board 2 stays up and the level number
    // becomes 0. SPACE in that state, or in the dialog of level 12, starts over from level 1 in
    // the menu; level 11 still has a normal dialog.
    const Case cases[] = {
        {"dialog", GameState{.levelNumber = 2, .lives = 4, .briefing = 1}, 2, 2, 4, SCREEN_PLAY, 0,
         false},
        {"dead with 3 lives", GameState{.dead = 1, .levelNumber = 2, .lives = 3}, 2, 2, 3,
         SCREEN_PLAY, 1, true},
        {"completed level 4", GameState{.levelNumber = 4, .completed = 1, .lives = 2}, 5, 5, 5,
         SCREEN_PLAY, 1, true},
        {"game over", GameState{.dead = 1, .levelNumber = 2, .lives = 0, .gameOver = 1}, 1, 1, 5,
         SCREEN_MENU, 1, true},
        {"completed the last level", GameState{.levelNumber = 5, .completed = 1, .lives = 3}, 2, 0,
         5, SCREEN_PLAY, 1, true},
        {"dialog of level 11", GameState{.levelNumber = 11, .lives = 5, .briefing = 1}, 2, 11, 5,
         SCREEN_PLAY, 0, false},
        // The closing banner that the failed load after the last level leaves up.
        {"all puzzles beaten", GameState{.levelNumber = 0, .lives = 5, .briefing = 1}, 1, 1, 5,
         SCREEN_MENU, 1, true},
        {"beyond the uncle's texts", GameState{.levelNumber = 12, .lives = 2, .briefing = 1}, 1, 1,
         5, SCREEN_MENU, 1, true},
    };
    // Level 6 has no file, which makes the load after level 5 fail.
    for (int n : {1, 2, 4, 5}) saveLevel(n);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameLogic(testWorld, testSession);
        at(0, 19).param = 2;  // level 2's board is up
        gameState = c.state;
        // Values other than 0 make a reset visible. For the death on level 2 the marker is 2
        // before and after, so the camera and the dialog are what show the reload.
        cameraFollowX = 3.0f;
        cameraFollowY = 4.0f;
        tap(KEY_SPACE);
        EXPECT_EQ(loadedMarker(), c.markerAfter);
        EXPECT_EQ(gameState.levelNumber, c.levelAfter);
        EXPECT_EQ(gameState.lives, c.livesAfter);
        EXPECT_EQ(gameState.screen, c.screenAfter);
        EXPECT_EQ(gameState.briefing, c.briefingAfter);
        EXPECT_EQ(cameraFollowX, c.cameraReset ? 0.0f : 3.0f);
        EXPECT_EQ(cameraFollowY, c.cameraReset ? 0.0f : 4.0f);
    }
}

TEST_F(ScreenControllerTest, SpaceDoesNothingInLivePlayNorOnTheOtherScreens) {
    for (int32_t screen : {SCREEN_PLAY, SCREEN_MENU, SCREEN_CREDITS, SCREEN_HELP_STORY,
                           SCREEN_HELP_OBJECTS, SCREEN_HELP_MORE_OBJECTS, SCREEN_HELP_KEYS}) {
        resetGameLogic(testWorld, testSession);
        gameState = GameState{.levelNumber = 3, .lives = 4, .screen = screen};
        gameState.spinAngle = 0.0f;
        tap(KEY_SPACE);
        EXPECT_EQ(gameState.screen, screen);
        EXPECT_EQ(gameState.levelNumber, 3);
        EXPECT_EQ(gameState.briefing, 0);
    }
}

TEST_F(ScreenControllerTest, EscapeLeavesPlayCreditsAndHelpButNotTheDialogOrBanners) {
    struct Case {
        const char* name;
        GameState state;
        int32_t screenAfter;
        std::vector<std::string> sounds;
    };
    // The order of the two stops tells their source: leaving live play stops the alarm, sound 8,
    // before the engine, sound 2, while the stops after a death are those repeated in every frame,
    // engine first.
    const Case cases[] = {
        {"live play",
         GameState{.lives = 5, .screen = SCREEN_PLAY},
         SCREEN_MENU,
         {"stop 8", "stop 2"}},
        {"dialog", GameState{.lives = 5, .briefing = 1, .screen = SCREEN_PLAY}, SCREEN_PLAY, {}},
        {"dead",
         GameState{.dead = 1, .lives = 4, .screen = SCREEN_PLAY},
         SCREEN_PLAY,
         {"stop 2", "stop 8"}},
        {"credits", GameState{.screen = SCREEN_CREDITS}, SCREEN_MENU, {}},
        {"help page 2", GameState{.screen = SCREEN_HELP_OBJECTS}, SCREEN_MENU, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameLogic(testWorld, testSession);
        sounds.calls.clear();
        gameState = c.state;
        gameState.turretGone = 1;  // keep the in-game frame quiet
        hold(KEY_ESCAPE);
        frame();
        EXPECT_EQ(gameState.screen, c.screenAfter);
        EXPECT_EQ(sounds.calls, c.sounds);
    }
}

TEST_F(ScreenControllerTest, HelpPagesTurnOnPressesWithinTheirRange) {
    struct Case {
        int32_t screen;
        uint8_t key;
        bool escape;
        int32_t screenAfter;
        size_t flips;
        int frames;  // the key stays held: one page per press
    };
    // The ESC case runs a single frame: with RIGHT still held, a second one would already be in
    // the menu and turn it with a flip sound.
    const Case cases[] = {
        {SCREEN_HELP_STORY, KEY_LEFT, false, SCREEN_HELP_STORY, 0, 3},
        {SCREEN_HELP_STORY, KEY_RIGHT, false, SCREEN_HELP_OBJECTS, 1, 3},
        {SCREEN_HELP_MORE_OBJECTS, KEY_LEFT, false, SCREEN_HELP_OBJECTS, 1, 3},
        {SCREEN_HELP_KEYS, KEY_RIGHT, false, SCREEN_HELP_KEYS, 0, 3},
        {SCREEN_HELP_OBJECTS, KEY_RIGHT, true, SCREEN_MENU, 0, 1},  // ESC wins
        {SCREEN_CREDITS, KEY_RIGHT, false, SCREEN_CREDITS, 0, 3},
    };
    for (const Case& c : cases) {
        resetGameLogic(testWorld, testSession);
        sounds.calls.clear();
        gameState.screen = c.screen;
        hold(c.key);
        if (c.escape) hold(KEY_ESCAPE);
        frame(c.frames);
        EXPECT_EQ(gameState.screen, c.screenAfter) << c.screen << " key " << int(c.key);
        EXPECT_EQ(sounds.calls.size(), c.flips);
    }
}

TEST_F(ScreenControllerTest, DeleteSetsTheSelfDestructOncePerPressOnAnyScreen) {
    Cell& b = placeBulldozer(6, 6);
    gameState.screen = SCREEN_MENU;
    hold(KEY_DELETE);
    frame();
    EXPECT_EQ(b.endurance, SELF_DESTRUCT_ENDURANCE);
    b.endurance = 50;
    frame();  // still held: no new press
    EXPECT_EQ(b.endurance, 50);
    release(KEY_DELETE);
    // A frame with the key up is needed for the snapshot of previous keys to see the release;
    // without it the next press would not count as new.
    frame();
    tap(KEY_DELETE);
    EXPECT_EQ(b.endurance, SELF_DESTRUCT_ENDURANCE);

    resetGameLogic(testWorld, testSession);
    tap(KEY_DELETE);  // no bulldozer square: nothing is written anywhere
    for (const Cell& c : levelGrid.cells) EXPECT_EQ(c.endurance, 0);
}

TEST_F(ScreenControllerTest, HomeAndEndZoomOnEveryScreenWithoutLimit) {
    gameState.screen = SCREEN_CREDITS;
    hold(KEY_HOME);
    // HOME adds 1 a frame, so 35 frames from the starting zoom of -35 end at 0. Five more go past
    // it to 5, and two frames of END bring it to 3.
    frame(35);
    EXPECT_EQ(cameraZoom, 0.0f);
    frame(5);
    EXPECT_EQ(cameraZoom, 5.0f);
    release(KEY_HOME);
    hold(KEY_END);
    gameState.screen = SCREEN_MENU;
    frame(2);
    EXPECT_EQ(cameraZoom, 3.0f);
}

TEST_F(ScreenControllerTest, EachArrowDrivesTheBulldozerItsOwnWay) {
    struct Case {
        uint8_t key;
        const char* name;
        float velX, velY, heading;
        int columnAfter, rowAfter;
    };
    // Rows grow downwards, so up is a negative velY. Headings count from 0 for down through 90 for
    // right and 180 for up to 270 for left.
    const Case cases[] = {
        {KEY_UP, "up", 0.0f, -0.4f, 180.0f, 5, 4},
        {KEY_DOWN, "down", 0.0f, 0.4f, 0.0f, 5, 6},
        {KEY_LEFT, "left", -0.4f, 0.0f, 270.0f, 4, 5},
        {KEY_RIGHT, "right", 0.4f, 0.0f, 90.0f, 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameLogic(testWorld, testSession);
        Cell& b = placeBulldozer(5, 5);
        play();
        gameState.turretGone = 1;
        tap(c.key);
        // b refers to the square (5, 5), not to the bulldozer itself, so it has to be read before
        // the frames below carry the bulldozer to the next square.
        EXPECT_EQ(b.velX, c.velX);
        EXPECT_EQ(b.velY, c.velY);
        EXPECT_EQ(b.animA, c.heading);
        // A square is 4 units wide and a frame covers 0.4, so the move takes about 10 frames; 12
        // leave time to settle.
        frame(12);
        EXPECT_EQ(dozerState.column, c.columnAfter);
        EXPECT_EQ(dozerState.row, c.rowAfter);
        EXPECT_EQ(at(c.columnAfter, c.rowAfter).cellType, CELL_BULLDOZER);
    }
}

TEST_F(ScreenControllerTest, TheEngineRunsUntilTheBulldozerHasSettled) {
    placeBulldozer(5, 5);
    play();
    gameState.turretGone = 1;
    hold(KEY_RIGHT);
    frame();
    EXPECT_EQ(sounds.calls.front(), "stop 7");  // the move cuts off a drag sound
    EXPECT_EQ(sounds.calls[1], "keep 2");
    release(KEY_RIGHT);
    int stoppedAt = 0;
    for (int f = 2; f <= 12 && stoppedAt == 0; ++f) {
        sounds.calls.clear();
        frame();
        if (std::count(sounds.calls.begin(), sounds.calls.end(), "stop 2") > 0) stoppedAt = f;
    }
    // Frame 9's step settles the bulldozer within the rest threshold; frame 10's step zeroes
    // the remainder, and the exact test of frame 11's controller stops the engine.
    EXPECT_EQ(stoppedAt, 11);
    EXPECT_EQ(dozerState.column, 6);
}

TEST_F(ScreenControllerTest, ALostOrWonLevelStopsEngineAndAlarmEveryFrameOnEveryScreen) {
    for (int32_t screen : {SCREEN_PLAY, SCREEN_MENU, SCREEN_HELP_KEYS}) {
        for (const GameState& state :
             {GameState{.dead = 1, .lives = 4}, GameState{.completed = 1, .lives = 4}}) {
            resetGameLogic(testWorld, testSession);
            sounds.calls.clear();
            gameState = state;
            gameState.screen = screen;
            gameState.turretGone = 1;
            frame(2);
            ASSERT_GE(sounds.calls.size(), 2u);
            EXPECT_EQ(sounds.calls[0], "stop 2");
            EXPECT_EQ(sounds.calls[1], "stop 8");
            // Two frames have to give two or more stops: they are repeated in each frame, not sent
            // once when the level ends.
            EXPECT_GE(std::count(sounds.calls.begin(), sounds.calls.end(), "stop 2"), 2);
        }
    }
}

TEST_F(ScreenControllerTest, TheKeySnapshotCopiesOnlyKeysThatAreDown) {
    keyState.keys[uint8_t{'A'}] = 1;
    keyState.keys[uint8_t{'B'}] = 0;
    // B was down in the frame before and is up now; the snapshot has to clear old entries as well
    // as set new ones.
    keyState.prevKeys[uint8_t{'B'}] = 1;
    keyState.keys[uint8_t{'C'}] = 2;  // not a value the window procedure writes
    gameState.screen = SCREEN_CREDITS;
    frame();
    EXPECT_EQ(keyState.prevKeys[uint8_t{'A'}], 1);
    EXPECT_EQ(keyState.prevKeys[uint8_t{'B'}], 0);
    // A key counts as down only at exactly 1, so the 2 leaves no trace in the snapshot.
    EXPECT_EQ(keyState.prevKeys[uint8_t{'C'}], 0);
}

TEST_F(ScreenControllerTest, EveryScreenAdvancesTheSpinAndTheMenuSamplesTheTick) {
    for (int32_t screen : {SCREEN_MENU, SCREEN_CREDITS, SCREEN_HELP_STORY}) {
        resetGameLogic(testWorld, testSession);
        gameState.screen = screen;
        fakeClock = 777;
        frame(3);
        EXPECT_EQ(gameState.spinAngle, 3.0f);
        // The credits and help screens leave the tick at the 0 of the reset, while the spin grows
        // by 1 a frame on all three.
        EXPECT_EQ(frameTick, screen == SCREEN_MENU ? 777u : 0u);
        EXPECT_TRUE(waits.empty());  // only the in-game screen holds its frames
    }
}

}  // namespace
