#include <climits>

#include "tests/game/game_fixture.h"

using namespace testworld;
using namespace testgame;
using namespace platform;

namespace {

using PlayFrameTest = GameTest;

// Keeps the hook names in call order and the addresses of the world and session handed over, not
// copies: equal addresses show that a frame draws the very objects it was given.
struct HookLog : PlayDrawer {
    std::vector<std::string> calls;
    void clearFrame() override { calls.push_back("clear"); }
    void drawBackdrop() override { calls.push_back("backdrop"); }
    void setCamera(const PlaySession& session) override {
        calls.push_back("camera");
        sessions.push_back(&session);
    }
    void drawFloor() override { calls.push_back("floor"); }
    void drawWorld(const World& world) override {
        calls.push_back("world");
        worlds.push_back(&world);
        fakeClock += slowDrawing;
    }
    void drawBeam(const World& world) override {
        calls.push_back("beam");
        worlds.push_back(&world);
    }
    void drawOverlay(const World& world) override {
        calls.push_back("overlay");
        worlds.push_back(&world);
    }
    void flush() override { calls.push_back("flush"); }
    uint32_t slowDrawing = 0;
    std::vector<const World*> worlds;  // what each hook that draws the world was handed
    std::vector<const PlaySession*> sessions;
};

TEST_F(PlayFrameTest, DrawingHooksComeInOrderAndTheBeamOnlyWhenTraced) {
    struct Case {
        const char* name;
        bool turret;
        int32_t turretGone;
        bool beamDrawn;
    };
    // The two cases without a beam get there differently: after the explosion the trace is not run
    // at all, even though the turret square is still set, while an empty board is traced and gives
    // TRACE_NO_PATH.
    const Case cases[] = {{"turret", true, 0, true},
                          {"turret exploded", true, 1, false},
                          {"no turret", false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameLogic(testWorld, testSession);
        HookLog log;
        FrameHost host = testHost;
        host.play = &log;
        testHost = host;
        if (c.turret) at(5, 5) = turret(3, 2);
        beamPath.startBeam();
        gameState.turretGone = c.turretGone;
        drawGameScreen(testWorld, testSession, testHost);
        std::vector<std::string> expected = {"clear", "backdrop", "camera", "floor", "world"};
        if (c.beamDrawn) expected.push_back("beam");
        expected.insert(expected.end(), {"overlay", "flush"});
        EXPECT_EQ(log.calls, expected);
        // Every hook draws what it was handed: the frame's own world and session.
        EXPECT_EQ(log.worlds, std::vector<const World*>(c.beamDrawn ? 3 : 2, &testWorld));
        EXPECT_EQ(log.sessions, std::vector<const PlaySession*>{&testSession});
        EXPECT_EQ(lastTrace.called, c.turretGone == 0);
        if (lastTrace.called) {
            // From (5, 5) the staircase reaches (19, 19) in 28 steps and leaves the board.
            EXPECT_EQ(lastTrace.result, c.turret ? 29 : TRACE_NO_PATH);
        }
    }
}

TEST_F(PlayFrameTest, TheFrameCapHoldsEveryFrameToThirtyMilliseconds) {
    HookLog log;
    FrameHost host = testHost;
    host.play = &log;
    testHost = host;
    std::vector<uint32_t> starts;
    for (uint32_t slow : {0u, 10u, 29u, 30u, 45u}) {
        log.slowDrawing = slow;
        drawGameScreen(testWorld, testSession, testHost);
        starts.push_back(frameTick);
    }
    // The wait is what drawing leaves of the 30 ms: 30 - 0, 30 - 10 and 30 - 29. The frames of 30
    // and 45 ms have nothing left and add no wait, not even one of 0.
    EXPECT_EQ(waits, (std::vector<uint32_t>{30, 20, 1}));
    EXPECT_EQ(starts, (std::vector<uint32_t>{0, 30, 60, 90, 120}));
    EXPECT_EQ(fakeClock, 165u);

    // Without a clock there is nothing to wait for.
    testHost = FrameHost{};
    drawGameScreen(testWorld, testSession, testHost);
}

TEST_F(PlayFrameTest, PlayTimeCountsWholeSecondsOnlyInLivePlay) {
    placeBulldozer(3, 3);
    play();
    for (int f = 0; f < 100; ++f)
        drawGameScreen(testWorld, testSession, testHost);  // ticks 0 .. 2970
    // Frames start 30 ms apart, so the first tick past 1000 is 1020. The reference moves to that
    // tick, not to 1000, and the next second is counted at 2040; a third would need a tick of at
    // least 3040.
    EXPECT_EQ(gameState.elapsedSeconds, 2);
    EXPECT_EQ(lastSecondTick, 2040u);

    gameState.briefing = 1;  // the dialog: the clock stands still, its reference too
    for (int f = 0; f < 100; ++f) drawGameScreen(testWorld, testSession, testHost);
    EXPECT_EQ(gameState.elapsedSeconds, 2);
    EXPECT_EQ(lastSecondTick, 2040u);
    gameState.briefing = 0;
    drawGameScreen(testWorld, testSession,
                   testHost);  // the first live frame after the pause counts a second at once
    // The dialog frames ran from tick 3000 to 5970, so this one starts at 6000. The gap of 3960 ms
    // since 2040 counts as one second, not three: a frame adds at most one and then moves the
    // reference to its own tick.
    EXPECT_EQ(gameState.elapsedSeconds, 3);
    EXPECT_EQ(lastSecondTick, 6000u);
}

TEST_F(PlayFrameTest, TheCameraClosesOnTheBulldozerByAtMostOneUnitAFrame) {
    placeBulldozer(10, 10);
    gameState.briefing = 1;
    // The camera starts at 0 with 40 units to go. A tenth of the distance is more than 1 until 10
    // units are left, so the limit applies to these frames and 30 of them end at exactly -30.
    for (int f = 0; f < 30; ++f) drawGameScreen(testWorld, testSession, testHost);
    EXPECT_EQ(cameraFollowX, -30.0f);
    EXPECT_EQ(cameraFollowY, -30.0f);
    drawGameScreen(testWorld, testSession, testHost);
    EXPECT_EQ(cameraFollowX, -31.0f);
    drawGameScreen(testWorld, testSession, testHost);
    const float tenth = -0.1f * (-31.0f + 40.0f + 0.0f);
    EXPECT_EQ(cameraFollowX, -31.0f + tenth);
    EXPECT_EQ(cameraFollowY, cameraFollowX);

    // No bulldozer square: the camera stays where it is.
    resetGameLogic(testWorld, testSession);
    cameraFollowX = 7.0f;
    drawGameScreen(testWorld, testSession, testHost);
    EXPECT_EQ(cameraFollowX, 7.0f);
    EXPECT_EQ(cameraFollowY, 0.0f);
}

TEST_F(PlayFrameTest, TheCameraFollowsTheBulldozerWhereItSlidesTo) {
    // The bulldozer at (10, 10) is followed at -40 on both axes, plus its slide offset.
    struct Case {
        float slideX, slideY;
        float followX, followY;  // before the frame
        float afterX, afterY;
    };
    // Each axis moves by -0.1 * (follow + 40 + slide). In the second case X moves by -0.1 * 1.5 =
    // -0.15 to -40.15; in the third Y moves by -0.1 * (-45 + 40 + 0.8) = 0.42 to -44.58.
    const Case cases[] = {
        {-2.0f, 2.0f, -38.0f, -42.0f, -38.0f, -42.0f},  // caught up with a moving bulldozer
        {1.5f, -0.5f, -40.0f, -40.0f, -40.15f, -39.95f},
        {-0.4f, 0.8f, -35.0f, -45.0f, -35.46f, -44.58f},
        {1.2f, 1.6f, -40.0f, -40.0f, -40.12f, -40.16f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slide " << c.slideX << ", " << c.slideY);
        resetGameLogic(testWorld, testSession);
        Cell& b = placeBulldozer(10, 10);
        b.slideX = c.slideX;
        b.slideY = c.slideY;
        cameraFollowX = c.followX;
        cameraFollowY = c.followY;
        easeCameraFollow(testWorld, testSession);
        EXPECT_FLOAT_EQ(cameraFollowX, c.afterX);
        EXPECT_FLOAT_EQ(cameraFollowY, c.afterY);
    }
}

TEST_F(PlayFrameTest, TheLaserSoundsWhenThePathChangesButNotOnTheFirstTrace) {
    at(5, 5) = turret(3, 2);
    at(9, 9) = wall();
    Cell& b = placeBulldozer(9, 7);  // pushes a box into the beam's way at (7, 7)
    b.enduranceMax = 0;
    at(8, 7) = box();
    beamPath.startBeam();
    play();
    auto laserCount = [this] {
        return std::count(sounds.calls.begin(), sounds.calls.end(), "play 6 0");
    };
    frame(3);
    EXPECT_EQ(laserCount(), 0);
    hold(KEY_LEFT);
    frame();
    release(KEY_LEFT);
    frame(20);
    EXPECT_EQ(at(7, 7).cellType, CELL_METAL_BOX);
    EXPECT_EQ(laserCount(), 1);  // once, in the frame the beam first meets the box
}

TEST_F(PlayFrameTest, TheBeamPulsesWithAFourFrameFlickerAndASlowThrob) {
    at(5, 5) = turret(3, 2);
    beamPath.startBeam();
    gameState.briefing = 1;
    std::vector<float> red, alpha;
    for (int f = 0; f < 200; ++f) {
        drawGameScreen(testWorld, testSession, testHost);
        red.push_back(beamPath.red);
        alpha.push_back(beamPath.alpha);
    }
    EXPECT_EQ(red[0], static_cast<float>(1.0 + static_cast<double>(0.2025f)));
    EXPECT_EQ(red[1], 1.0f);
    // Frame 0 is checked above and left out here: the four-frame cycle is compared from frame 1
    // on.
    for (size_t i = 1; i + 4 < red.size(); ++i) EXPECT_EQ(red[i + 4], red[i]) << i;
    EXPECT_EQ(alpha[0], static_cast<float>(0.5 + static_cast<double>(0.01f)));
    const float top = *std::max_element(alpha.begin(), alpha.end());
    EXPECT_GT(top, 1.0f);
    EXPECT_LT(top, 1.0101f);
    // The first 60 frames hold the climb from 0.5 and are skipped; after it alpha has to stay
    // above 0.79.
    EXPECT_GT(*std::min_element(alpha.begin() + 60, alpha.end()), 0.79f);

    // A path of only the turret's node draws nothing but still pulses.
    const float before = beamPath.alpha;
    at(5, 6) = wall();
    drawGameScreen(testWorld, testSession, testHost);
    EXPECT_NE(beamPath.alpha, before);
}

TEST_F(PlayFrameTest, HeatLineFollowsTheBulldozersEndurance) {
    struct Case {
        int32_t endurance, enduranceMax;
        bool dozer;
        int percent;
    };
    // The percentage is (max - endurance) * 100 / max, so endurance below 0 gives more than 100. A
    // maximum of 0 gives 0 instead of a division, and results outside int are held at its limits.
    // For the last case the exact value is 21474835 * 100 = 2147483500, and the nearest float is
    // 2147483520.
    const Case cases[] = {
        {150, 200, true, 25},
        {-13, 100, true, 113},
        {100, 100, true, 0},
        {7, 0, true, 0},
        {50, 100, false, 0},
        {INT_MIN, 1, true, INT_MAX},
        {INT_MAX, 1, true, INT_MIN},
        {29, 100, true, 71},
        {-21474834, 1, true, 2147483520},  // the largest float below 2^31 is still an int
    };
    for (const Case& c : cases) {
        resetGameLogic(testWorld, testSession);
        if (c.dozer) {
            Cell b = bulldozer(c.endurance);
            b.enduranceMax = c.enduranceMax;
            placeBulldozer(2, 2, b);
        }
        EXPECT_EQ(bulldozerHeatPercent(testWorld), c.percent)
            << c.endurance << "/" << c.enduranceMax;
    }
}

TEST_F(PlayFrameTest, TheHeatWatchRunsOnlyWhileTheBulldozerLives) {
    placeBulldozer(4, 4, bulldozer(10));
    gameState.turretGone = 1;
    drawGameScreen(testWorld, testSession, testHost);
    EXPECT_EQ(sounds.calls, (std::vector<std::string>{"keep 8"}));
    sounds.calls.clear();
    // drawGameScreen just leaves the alarm out once the bulldozer is dead; stopping a running
    // alarm is the screen controller's part.
    gameState.dead = 1;
    drawGameScreen(testWorld, testSession, testHost);
    EXPECT_TRUE(sounds.calls.empty());
}

TEST_F(PlayFrameTest, TheWorldStepsAfterTheTraceEveryFrameEvenDuringTheDialog) {
    at(5, 5) = turret(3, 2);
    at(5, 6) = balloon(2);  // one look takes it to 0; the same frame's step lights its fuse
    // The board is built by hand, so the total is set here; with 1, this balloon alone completes
    // the level.
    gameState.targetsTotal = 1;
    gameState.briefing = 1;
    beamPath.startBeam();
    drawGameScreen(testWorld, testSession, testHost);
    // Endurance 0 and a lit fuse after the same frame prove the order: had the world stepped
    // first, it would have met a balloon with endurance 2 and left the fuse alone.
    EXPECT_EQ(at(5, 6).endurance, 0);
    EXPECT_EQ(at(5, 6).fuse, 9.0f);
    for (int f = 0; f < 9; ++f) drawGameScreen(testWorld, testSession, testHost);
    EXPECT_EQ(at(5, 6).cellType, CELL_EXPLOSION);
    EXPECT_EQ(gameState.completed, 1);
}

}  // namespace

namespace {

// The frame logic on a world and session of its own: the same frames as the game's, and the
// game's world and session untouched by them.
TEST_F(PlayFrameTest, AWorldOfItsOwnPlaysTheSameFramesAsTheGamesWorld) {
    at(2, 2) = turret(3, 2);
    at(12, 12) = balloon(10);
    at(12, 12).enduranceMax = at(12, 12).endurance = 100000;  // lasts the whole script
    at(5, 8) = box();
    placeBulldozer(4, 8, bulldozer(100, 1));
    beamPath.startBeam();
    play();
    testHost = FrameHost{};  // the game's world runs on the same clockless host below
    // Copied after the board, the beam and the play state are set, so both runs start alike.
    World world(testWorld);
    SoundLog ownSounds;
    world.grid.sounds = &ownSounds;
    PlaySession session;
    const FrameHost silentHost;  // no clock, no drawing

    const std::vector<unsigned char> boardBefore = boardBytes();
    // Right held for a move and a push, then a frame with SPACE that does nothing in play.
    const uint8_t script[] = {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, 0, KEY_SPACE, KEY_RIGHT, 0};
    for (uint8_t code : script) {
        // Clearing the previous keys too makes the first of the ten frames a new press.
        session.keys = KeyState{.prevKeys = {}};
        for (int i = 0; i < 10; ++i) {
            session.keys.keys[code] = code != 0 ? 1 : 0;
            runScreenController(world, session, silentHost);
        }
    }
    EXPECT_EQ(boardBytes(), boardBefore);
    EXPECT_EQ(dozerState.column, 4);
    EXPECT_EQ(cameraFollowX, 0.0f);
    EXPECT_TRUE(sounds.calls.empty());
    EXPECT_FALSE(ownSounds.calls.empty());

    for (uint8_t code : script) {
        keyState = KeyState{.prevKeys = {}};
        for (int i = 0; i < 10; ++i) {
            keyState.keys[code] = code != 0 ? 1 : 0;
            runScreenController(testWorld, testSession, testHost);
        }
    }
    EXPECT_EQ(std::memcmp(levelGrid.cells, world.grid.cells, sizeof world.grid.cells), 0);
    EXPECT_EQ(std::memcmp(&gameState, &world.state, sizeof gameState), 0);
    EXPECT_EQ(dozerState.column, world.dozer.column);
    // The bulldozer began in column 4; ending past 5 shows that the script did drive it, so the
    // equal results are not those of two idle worlds.
    EXPECT_GT(world.dozer.column, 5);
    EXPECT_EQ(world.state.completed, 0);
    EXPECT_EQ(cameraFollowX, session.cameraFollowX);
    EXPECT_EQ(sounds.calls, ownSounds.calls);
}

}  // namespace
