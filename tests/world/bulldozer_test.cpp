/*
 * Checks how movement requests act on the bulldozer and when the low-endurance alarm is heard. The
 * tests place squares by hand, call moveBulldozer or checkHeat, and read the outcome from the
 * board, the recorded sound calls and the position in dozerState. A request sets the heading and
 * the velocities; the change of square comes later, from stepWorld, and checkHeat brings the
 * stored position up to date. The table tests reset the world and empty the sound list for each
 * row, so the rows do not depend on one another.
 */
#include "tests/world/world_fixture.h"

using namespace testworld;

namespace {

using BulldozerTest = WorldTest;

// A request sets the heading even when the way is blocked, so the blocked rows expect a new
// heading with zero velocity. A push needs the square behind the object to be free and on the
// board. The pushed object gets 0.5 a step against the bulldozer's 0.4, which lets it leave its
// square first.
TEST_F(BulldozerTest, ARequestTurnsMovesOrPushesAsTheSquaresAheadAllow) {
    enum Ahead { NOTHING, WALL, BOX, KEG, BALL, BOX_THEN_BOX, BOX_AT_EDGE };
    struct Case {
        const char* name;
        int column, row, dx, dy;
        Ahead ahead;
        float heading, velX, velY, pushedVel;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"up into free floor", 5, 5, 0, -1, NOTHING, 180.0f, 0.0f, -0.4f, 0.0f, {"stop 7"}},
        {"down into free floor", 5, 5, 0, 1, NOTHING, 0.0f, 0.0f, 0.4f, 0.0f, {"stop 7"}},
        {"left into free floor", 5, 5, -1, 0, NOTHING, 270.0f, -0.4f, 0.0f, 0.0f, {"stop 7"}},
        {"right against a wall", 5, 5, 1, 0, WALL, 90.0f, 0.0f, 0.0f, 0.0f, {}},
        {"right pushes a box", 5, 5, 1, 0, BOX, 90.0f, 0.4f, 0.0f, 0.5f, {"play 7 0"}},
        {"right pushes a keg", 5, 5, 1, 0, KEG, 90.0f, 0.4f, 0.0f, 0.5f, {"play 9 0"}},
        {"up pushes a box", 5, 5, 0, -1, BOX, 180.0f, 0.0f, -0.4f, -0.5f, {"play 7 0"}},
        {"a ball is not pushed", 5, 5, 1, 0, BALL, 90.0f, 0.0f, 0.0f, 0.0f, {}},
        {"two boxes do not move", 5, 5, 1, 0, BOX_THEN_BOX, 90.0f, 0.0f, 0.0f, 0.0f, {}},
        {"off the board only turns", 19, 5, 1, 0, NOTHING, 90.0f, 0.0f, 0.0f, 0.0f, {}},
        {"off the top only turns", 5, 0, 0, -1, NOTHING, 180.0f, 0.0f, 0.0f, 0.0f, {}},
        {"no push off the board", 18, 5, 1, 0, BOX_AT_EDGE, 90.0f, 0.0f, 0.0f, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld(testWorld);
        sounds.calls.clear();
        // b names the square, not the machine. That works here because no step follows, and a
        // request alone leaves the bulldozer where it stands.
        Cell& b = placeBulldozer(c.column, c.row);
        const int ax = c.column + c.dx, ay = c.row + c.dy;
        switch (c.ahead) {
            case NOTHING:
                break;
            case WALL:
                at(ax, ay) = wall();
                break;
            case BOX:
                at(ax, ay) = box();
                break;
            case KEG:
                at(ax, ay) = keg();
                break;
            case BALL:
                at(ax, ay) = Cell{.cellType = CELL_METAL_BALL, .beamRule = 2};
                break;
            case BOX_THEN_BOX:
                at(ax, ay) = box();
                at(ax + c.dx, ay + c.dy) = box();
                break;
            case BOX_AT_EDGE:
                // Laid out like BOX; the start column makes the difference. From column 18 the box
                // lies in column 19, the last one, and has nowhere to go.
                at(ax, ay) = box();
                break;
        }
        dozerState.moveBulldozer(c.dx, c.dy);
        EXPECT_EQ(b.animA, c.heading);
        EXPECT_EQ(b.velX, c.velX);
        EXPECT_EQ(b.velY, c.velY);
        const bool moves = c.velX != 0.0f || c.velY != 0.0f;
        EXPECT_EQ(b.motion, moves ? MOTION_SLIDING : MOTION_REST);
        // The square ahead can lie off the board, as in the row that starts in column 19, and must
        // not be read then.
        if (onBoard(ax, ay) && c.pushedVel != 0.0f) {
            EXPECT_EQ(c.dx != 0 ? at(ax, ay).velX : at(ax, ay).velY, c.pushedVel);
            EXPECT_EQ(at(ax, ay).motion, MOTION_SLIDING);
        } else if (onBoard(ax, ay)) {
            EXPECT_EQ(at(ax, ay).motion, MOTION_REST);
        }
        EXPECT_EQ(sounds.calls, c.sounds);
    }
}

TEST_F(BulldozerTest, RequestsWhileMovingAreDroppedAndAMoveTakesNineSteps) {
    placeBulldozer(5, 5);
    dozerState.moveBulldozer(0, -1);
    int settled = 0;
    // The loop has to end at the first rest, because the next sideways request would be accepted.
    // If the bulldozer never rests, settled stays 0 and the check below fails.
    for (int s = 1; s <= 12 && settled == 0; ++s) {
        dozerState.moveBulldozer(1, 0);  // dropped: neither turns nor moves sideways
        levelGrid.stepWorld();
        dozerState.checkHeat();
        if (at(5, 4).cellType == CELL_BULLDOZER && at(5, 4).motion == MOTION_REST) settled = s;
    }
    // At 0.4 a step the offset reaches the edge, 2, in step 5 and goes on from -2 + 0.4 = -1.6 in
    // the new square; four more steps bring it to 0.
    EXPECT_EQ(settled, 9);
    EXPECT_EQ(at(5, 4).animA, 180.0f);
    EXPECT_EQ(dozerState.column, 5);
    EXPECT_EQ(dozerState.row, 4);
}

TEST_F(BulldozerTest, ABlockedFirstRequestTurnsAndTheSecondMoves) {
    Cell& b = placeBulldozer(5, 5);
    at(6, 5) = wall();
    // The wall leaves the bulldozer turned but at rest, which is why the next request is still
    // taken.
    dozerState.moveBulldozer(1, 0);
    dozerState.moveBulldozer(0, 1);
    dozerState.moveBulldozer(-1, 0);  // dropped: already moving
    EXPECT_EQ(b.animA, 0.0f);
    EXPECT_EQ(b.velY, 0.4f);
    EXPECT_EQ(b.velX, 0.0f);
}

TEST_F(BulldozerTest, APushedBoxCrossesOnItsFourthStepAndTheBulldozerOnItsFifth) {
    placeBulldozer(5, 5);
    at(6, 5) = box();
    dozerState.moveBulldozer(1, 0);
    int boxCross = 0, boxRest = 0, dozerCross = 0, dozerRest = 0;
    for (int s = 1; s <= 12; ++s) {
        levelGrid.stepWorld();
        if (!boxCross && at(7, 5).cellType == CELL_METAL_BOX) boxCross = s;
        if (boxCross && !boxRest && at(7, 5).motion == MOTION_REST) boxRest = s;
        if (!dozerCross && at(6, 5).cellType == CELL_BULLDOZER) dozerCross = s;
        if (dozerCross && !dozerRest && at(6, 5).motion == MOTION_REST) dozerRest = s;
    }
    // The box is gone in step 4, one step before the bulldozer needs the square. At equal speeds
    // the bulldozer, having the lower index, would be stepped first and find the square still
    // filled.
    EXPECT_EQ(boxCross, 4);
    EXPECT_EQ(boxRest, 7);
    EXPECT_EQ(dozerCross, 5);
    EXPECT_EQ(dozerRest, 9);
}

TEST_F(BulldozerTest, TheAlarmSoundsBelowThirtyPercent) {
    struct Case {
        int32_t endurance, enduranceMax;
        int32_t completed;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {29, 100, 0, {"keep 8"}},
        {30, 100, 0, {"keep 8"}},  // 0.3 in double is below the single-precision 0.3
        {31, 100, 0, {"stop 8"}},
        {29, 100, 1, {}},  // a won level starts no alarm
        {31, 100, 1, {"stop 8"}},
        {-13, 100, 0, {"keep 8"}},
        {0, 0, 0, {}},  // no capacity: never an alarm
        {-50, 0, 0, {}},
    };
    for (const Case& c : cases) {
        resetWorld(testWorld);
        sounds.calls.clear();
        gameState.completed = c.completed;
        Cell b = bulldozer(c.endurance);
        b.enduranceMax = c.enduranceMax;
        at(12, 3) = b;
        // The bulldozer was written straight to the board, so its position gets into dozerState
        // through this call.
        dozerState.checkHeat();
        EXPECT_EQ(dozerState.column, 12);
        EXPECT_EQ(dozerState.row, 3);
        EXPECT_EQ(sounds.calls, c.sounds) << c.endurance << "/" << c.enduranceMax;
    }
}

TEST_F(BulldozerTest, WithoutABulldozerSquareTheRulesDoNothing) {
    at(0, 0) = wall();
    dozerState.moveBulldozer(1, 0);
    dozerState.checkHeat();
    EXPECT_EQ(dozerState.column, -1);
    EXPECT_TRUE(sounds.calls.empty());
    EXPECT_EQ(at(0, 0).cellType, CELL_BRICK_WALL);
}

}  // namespace
