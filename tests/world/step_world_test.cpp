/*
 * Checks what one step of the world does to the squares: sliding, bouncing, regaining endurance,
 * burning fuses, explosions and turning. The tests write squares by hand, run step() a known
 * number of times and compare the squares, the recorded sounds and gameState. Many expected
 * numbers rest on the order of work: squares are handled by rising index, and within a square the
 * regain comes before the fuse test. Explosions reach further than their own square, since a keg
 * acts on its neighbours, and a bulldozer, balloon or turret that blows up changes gameState.
 * Tests of explosions therefore set lives and targets first.
 */
#include "world/step_world.h"

#include <climits>
#include <cmath>

#include "tests/world/world_fixture.h"
#include "world/sound_ids.h"

using namespace testworld;

namespace {

using StepWorldTest = WorldTest;

// Works on a copy and leaves the slide offsets as they were, so an object with no offset set
// starts from its square's centre.
Cell sliding(Cell c, float velX, float velY) {
    c.velX = velX;
    c.velY = velY;
    c.motion = MOTION_SLIDING;
    return c;
}

// Where a Cell of the given type is on the board; -1 when there is none.
int findType(int32_t type) {
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (levelGrid.cells[i].cellType == type) return i;
    }
    return -1;
}

// An offset runs from 0 at the centre to 2 at the edge and continues from -2 in the next square.
// At 0.5 it goes 0.5, 1, 1.5, then reaches 2 in step 4 and is stored as -1.5 in the new square;
// three more steps end at 0 in step 7. At 0.4 the crossing comes in step 5 and the rest in step 9.
TEST_F(StepWorldTest, SlideCrossesAndSettlesOnTheStepsItsSpeedGives) {
    struct Case {
        float velX, velY;
        int dx, dy;
        int crossStep, restStep;
    };
    const Case cases[] = {
        {0.4f, 0.0f, 1, 0, 5, 9},   {-0.4f, 0.0f, -1, 0, 5, 9}, {0.0f, 0.4f, 0, 1, 5, 9},
        {0.0f, -0.4f, 0, -1, 5, 9}, {0.5f, 0.0f, 1, 0, 4, 7},   {0.0f, -0.5f, 0, -1, 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "velocity " << c.velX << ", " << c.velY);
        resetWorld(testWorld);
        at(10, 10) = sliding(box(), c.velX, c.velY);
        int crossed = 0, rested = 0;
        // The limit of 12 lies above the slowest expected rest, 9. A box that never settles leaves
        // rested at 0 and fails the comparison instead of looping on.
        for (int s = 1; s <= 12 && rested == 0; ++s) {
            step();
            if (crossed == 0 && at(10 + c.dx, 10 + c.dy).cellType == CELL_METAL_BOX) crossed = s;
            if (crossed != 0 && at(10 + c.dx, 10 + c.dy).motion == MOTION_REST) rested = s;
        }
        EXPECT_EQ(crossed, c.crossStep);
        EXPECT_EQ(rested, c.restStep);
        EXPECT_EQ(at(10, 10).cellType, CELL_EMPTY);
    }
}

TEST_F(StepWorldTest, ASlideThatOvershootsTheEdgeIsHeldAtItOnItsOwnSide) {
    // At 0.3 a step the seventh step overshoots the square's edge (2.1) and is held at 2 on the
    // side the object moves to; it then enters the square ahead, or bounces off what fills it.
    struct Case {
        const char* name;
        float velX, velY;
        bool blocked;
        int column, row;  // where the box is after the seventh step
        float slideX, slideY, velXAfter, velYAfter;
    };
    const Case cases[] = {
        {"left, free", -0.3f, 0.0f, false, 9, 10, 1.7f, 0.0f, -0.3f, 0.0f},
        {"up, free", 0.0f, -0.3f, false, 10, 9, 0.0f, 1.7f, 0.0f, -0.3f},
        {"right, free", 0.3f, 0.0f, false, 11, 10, -1.7f, 0.0f, 0.3f, 0.0f},
        {"down, free", 0.0f, 0.3f, false, 10, 11, 0.0f, -1.7f, 0.0f, 0.3f},
        {"left, blocked", -0.3f, 0.0f, true, 10, 10, -2.0f, 0.0f, 0.3f, 0.0f},
        {"up, blocked", 0.0f, -0.3f, true, 10, 10, 0.0f, -2.0f, 0.0f, 0.3f},
        {"right, blocked", 0.3f, 0.0f, true, 10, 10, 2.0f, 0.0f, -0.3f, 0.0f},
        {"down, blocked", 0.0f, 0.3f, true, 10, 10, 0.0f, 2.0f, 0.0f, -0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld(testWorld);
        // The direction follows from the sign of the velocity, so the wall is put on the side the
        // box moves to.
        const int dx = c.velX > 0 ? 1 : (c.velX < 0 ? -1 : 0);
        const int dy = c.velY > 0 ? 1 : (c.velY < 0 ? -1 : 0);
        if (c.blocked) at(10 + dx, 10 + dy) = wall();
        at(10, 10) = sliding(box(), c.velX, c.velY);
        // Six steps of 0.3 give 1.8, still short of the edge at 2.
        step(6);
        EXPECT_EQ(at(10, 10).cellType, CELL_METAL_BOX) << "still inside its square";
        step();
        const Cell& b = at(c.column, c.row);
        EXPECT_EQ(b.cellType, CELL_METAL_BOX);
        // The offset is a sum of rounded steps and needs a tolerant comparison: a free box ends at
        // -2 + 0.3 = -1.7. The velocity is at most negated, so it can be compared exactly.
        EXPECT_FLOAT_EQ(b.slideX, c.slideX);
        EXPECT_FLOAT_EQ(b.slideY, c.slideY);
        EXPECT_EQ(b.velX, c.velXAfter);
        EXPECT_EQ(b.velY, c.velYAfter);
    }
}

TEST_F(StepWorldTest, AnObjectAtAnOccupiedOrOffBoardEdgeBouncesAndTriesTheSquareBehind) {
    struct Case {
        const char* name;
        int column, row;
        float velX, velY;
        int blockColumn, blockRow;  // -1: the board's edge blocks
        int endColumn, endRow;
    };
    const Case cases[] = {
        {"wall ahead", 5, 5, 0.5f, 0.0f, 6, 5, 4, 5},
        {"right edge", 19, 5, 0.5f, 0.0f, -1, -1, 18, 5},
        {"top edge", 5, 0, 0.0f, -0.5f, -1, -1, 5, 1},
        {"left edge", 0, 7, -0.5f, 0.0f, -1, -1, 1, 7},
        {"bottom edge", 3, 19, 0.0f, 0.5f, -1, -1, 3, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld(testWorld);
        if (c.blockColumn >= 0) at(c.blockColumn, c.blockRow) = wall();
        at(c.column, c.row) = sliding(box(), c.velX, c.velY);
        // Four steps of 0.5 reach the edge at 2 exactly.
        step(4);  // the edge: the velocity turns round, the box stays
        EXPECT_EQ(at(c.column, c.row).cellType, CELL_METAL_BOX);
        EXPECT_EQ(at(c.column, c.row).velX, -c.velX);
        EXPECT_EQ(at(c.column, c.row).velY, -c.velY);
        // From 2 the box needs eight steps to reach -2 on the far side, where it enters the square
        // behind at 1.5, and three more to come to 0: eleven in all. Passing the centre of its own
        // square on the way does not stop it.
        step(11);  // back across its own square, into the square behind, settled
        EXPECT_EQ(at(c.endColumn, c.endRow).cellType, CELL_METAL_BOX);
        EXPECT_EQ(at(c.endColumn, c.endRow).motion, MOTION_REST);
    }
}

TEST_F(StepWorldTest, ARollingBallTurnsBackAtTheCentreOfTheLastFreeSquare) {
    at(3, 5) = wall();
    at(8, 5) = wall();
    Cell ball = sliding(Cell{.cellType = CELL_METAL_BALL, .beamRule = BEAM_REFLECT}, 0.5f, 0.0f);
    // ROLL_ON keeps the ball going through the centres of the squares, where a box that has just
    // crossed would settle.
    ball.param = ROLL_ON;
    at(5, 5) = ball;
    int turns = 0;
    float lastVel = 0.5f;
    for (int s = 0; s < 80; ++s) {
        step();
        // The ball changes squares as it rolls, so it is looked up again after every step. The
        // assertion below stops the test before -1 could be used as an index.
        const int i = findType(CELL_METAL_BALL);
        ASSERT_GE(i, 0);
        const Cell& b = levelGrid.cells[i];
        if (b.velX != lastVel) {
            ++turns;
            // Always at a square's centre next to a wall, never at an edge.
            EXPECT_TRUE(i == cellIndex(7, 5) || i == cellIndex(4, 5)) << "index " << i;
            EXPECT_EQ(b.slideX, 0.0f);
            lastVel = b.velX;
        }
    }
    // A square is 4 wide, or eight steps at 0.5. Two squares to column 7, three back to column 4
    // and three to column 7 again put the turns near steps 16, 40 and 64, so 80 steps have room
    // for three.
    EXPECT_GE(turns, 3);
}

// With both neighbours filled there is no free square to roll to. The ball must stay within its
// own limits and still keep its velocity, not come to rest.
TEST_F(StepWorldTest, APennedInBallSwingsInItsOwnSquare) {
    at(4, 5) = wall();
    at(6, 5) = wall();
    Cell ball = sliding(Cell{.cellType = CELL_METAL_BALL}, 0.5f, 0.0f);
    ball.param = ROLL_ON;
    at(5, 5) = ball;
    for (int s = 0; s < 100; ++s) {
        step();
        ASSERT_EQ(at(5, 5).cellType, CELL_METAL_BALL);
        ASSERT_LE(std::fabs(at(5, 5).slideX), SLIDE_LIMIT);
    }
    EXPECT_NE(at(5, 5).velX, 0.0f);
}

TEST_F(StepWorldTest, AnArrivingObjectIsNotSteppedAgainNorBurnsItsFuseInThatStep) {
    Cell moving = sliding(box(), 0.5f, 0.0f);
    // One step from the edge, so that the first step moves it from index 105 to 106, a square the
    // same pass has yet to reach. A second treatment would show as an offset of -1 and an
    // endurance of 7.
    moving.slideX = 1.5f;
    moving.enduranceMax = 10;
    moving.endurance = 5;
    moving.enduranceRegen = 1;
    moving.fuse = 5.0f;
    at(5, 5) = moving;
    step();
    const Cell& arrived = at(6, 5);
    EXPECT_EQ(arrived.slideX, -1.5f);  // slid once only, though its new index lies ahead
    EXPECT_EQ(arrived.motion, MOTION_SETTLING);
    EXPECT_EQ(arrived.endurance, 6);  // regained before the move
    EXPECT_EQ(arrived.fuse, 5.0f);    // not burnt in the step of the move
    // From the next step on the object is treated normally again, and the lit fuse burns although
    // the endurance is above zero.
    step();
    EXPECT_EQ(at(6, 5).fuse, 4.0f);
}

TEST_F(StepWorldTest, AMotionOfExactlyOneHundredIsSkippedAndKept) {
    // A keg at zero endurance would light its fuse in the first step; a fuse that stays at 0
    // proves that the whole square is passed over, not just its motion.
    Cell frozen = keg(0);
    frozen.motion = MOTION_ARRIVED;
    at(2, 2) = frozen;
    step(3);
    EXPECT_EQ(at(2, 2).motion, MOTION_ARRIVED);
    EXPECT_EQ(at(2, 2).fuse, 0.0f);
}

TEST_F(StepWorldTest, TwoObjectsSlidingIntoOneSquareLowerIndexTakesIt) {
    Cell fromLeft = sliding(box(), 0.5f, 0.0f);
    fromLeft.slideX = 1.5f;
    Cell fromRight = sliding(box(), -0.5f, 0.0f);
    fromRight.slideX = -1.5f;
    at(4, 5) = fromLeft;
    at(6, 5) = fromRight;
    // Index 104 is handled before 106. The left box fills (5, 5), and the right one then finds it
    // taken and has its velocity turned from -0.5 to 0.5.
    step();
    EXPECT_EQ(at(5, 5).cellType, CELL_METAL_BOX);
    EXPECT_EQ(at(5, 5).velX, 0.5f);
    EXPECT_EQ(at(6, 5).cellType, CELL_METAL_BOX);
    EXPECT_EQ(at(6, 5).velX, 0.5f);  // bounced
}

// Endurance is regained while it is below a capacity above zero, and the full amount is added even
// if that passes the capacity. In the last row INT_MAX - 1 is just below the capacity, and the
// sum, 2^32 - 3, wraps to -3. The third row shows that being below the capacity is not enough: -5
// is less than 0, yet nothing is added.
TEST_F(StepWorldTest, RegainIsUnclampedAndWrapsLikeTwosComplement) {
    struct Case {
        int32_t max, endurance, regen, after;
    };
    const Case cases[] = {
        {100, 99, 5, 104},                    // may pass the capacity
        {100, 100, 5, 100},                   // full: nothing regained
        {0, -5, 5, -5},                       // no capacity: never regains
        {INT_MAX, INT_MAX - 1, INT_MAX, -3},  // wraps instead of overflowing
    };
    for (const Case& c : cases) {
        resetWorld(testWorld);
        at(1, 1) = Cell{.cellType = CELL_WOODEN_CRATE,
                        .enduranceMax = c.max,
                        .endurance = c.endurance,
                        .enduranceRegen = c.regen};
        step();
        EXPECT_EQ(at(1, 1).endurance, c.after) << c.max << " " << c.endurance << " " << c.regen;
    }
}

// The step that lights a fuse sets it to 10 and burns the first unit at once, which leaves 9. The
// tenth step brings it to 0 and the square explodes.
TEST_F(StepWorldTest, ALitFuseExplodesInItsTenthStep) {
    struct Case {
        const char* name;
        Cell cell;
        int explodeStep;  // 0: never within 30 steps
        float fuseAfterFirst;
    };
    const Case cases[] = {
        {"keg at zero endurance", keg(0), 10, 9.0f},
        {"self-destructed bulldozer", bulldozer(SELF_DESTRUCT_ENDURANCE, 1), 10, 9.0f},
        {"no capacity never explodes",
         Cell{.cellType = CELL_WOODEN_CRATE, .enduranceMax = 0, .endurance = -50}, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld(testWorld);
        gameState.lives = 3;
        at(8, 8) = c.cell;
        int exploded = 0;
        for (int s = 1; s <= 30 && exploded == 0; ++s) {
            step();
            if (s == 1) {
                // Read after the first step, while the object is still in place; after the
                // explosion the square holds different contents.
                EXPECT_EQ(at(8, 8).fuse, c.fuseAfterFirst);
            }
            if (at(8, 8).cellType == CELL_EXPLOSION) exploded = s;
        }
        EXPECT_EQ(exploded, c.explodeStep);
    }
    // The self-destruct regains to -12 in the step that lights the fuse.
    resetWorld(testWorld);
    at(8, 8) = bulldozer(SELF_DESTRUCT_ENDURANCE, 1);
    step();
    EXPECT_EQ(at(8, 8).endurance, -12);
}

TEST_F(StepWorldTest, ARegainThatLiftsEnduranceAboveZeroFirstLightsNothing) {
    // The regain comes before the fuse test, so endurance 0 with regen 20 never lights.
    at(8, 8) = Cell{
        .cellType = CELL_WOODEN_CRATE, .enduranceMax = 10, .endurance = 0, .enduranceRegen = 20};
    // Endurance goes from 0 to 20, past the capacity of 10, before the fuse test looks at it.
    step();
    EXPECT_EQ(at(8, 8).fuse, 0.0f);
    // A fuse already burning goes on although the endurance is back.
    at(8, 8).fuse = 3.0f;
    step(3);
    EXPECT_EQ(at(8, 8).cellType, CELL_EXPLOSION);
}

// The size grows by 0.75 a step up to the peak, then shrinks by 0.375 until it falls below zero. A
// crate goes from 2.75 to 5 in step 4 and needs 14 more steps to reach -0.25, 18 in all. A keg
// reaches 10 in step 8 and -0.125 after 27 more, 35 in all. These sizes are exact in binary, so
// plain equality is enough.
TEST_F(StepWorldTest, ExplosionsGrowToTheirPeakShrinkAndVanishOnTime) {
    struct Case {
        Cell cell;
        float peak, firstSize, lastSize;
        int lifeSteps;
        int sound;
    };
    const Case cases[] = {
        {Cell{.cellType = CELL_WOODEN_CRATE}, 5.0f, 2.75f, -0.25f, 18, SND_EXP},
        {keg(), 10.0f, 4.75f, -0.125f, 35, SND_EXPBIG},
    };
    for (const Case& c : cases) {
        resetWorld(testWorld);
        testWorld.grid.sounds = &sounds;
        sounds.calls.clear();
        at(10, 10) = c.cell;
        levelGrid.explodeCell(cellIndex(10, 10));
        // param keeps the type of what blew up, since cellType now says CELL_EXPLOSION.
        EXPECT_EQ(at(10, 10).param, c.cell.cellType);
        EXPECT_EQ(at(10, 10).animA, c.peak);
        EXPECT_EQ(at(10, 10).beamRule, BEAM_PASS);
        // Without a capacity the explosion can neither regain endurance nor light a fuse of its
        // own.
        EXPECT_EQ(at(10, 10).enduranceMax, 0);
        ASSERT_EQ(sounds.calls.size(), 1u);
        EXPECT_EQ(sounds.calls[0], "play " + std::to_string(c.sound) + " 0");
        step();
        EXPECT_EQ(at(10, 10).animB, c.firstSize);
        float previous = at(10, 10).animB;
        float largest = previous;
        int life = 1;
        // The bound of 100 ends the test if the explosion never clears.
        while (at(10, 10).cellType == CELL_EXPLOSION && life < 100) {
            previous = at(10, 10).animB;
            largest = std::max(largest, previous);
            step();
            ++life;
        }
        EXPECT_EQ(life, c.lifeSteps);
        EXPECT_EQ(largest, c.peak);
        // previous holds the last size seen before the square was emptied. For the crate that is
        // 0.125, and one more shrink gives -0.25.
        EXPECT_EQ(previous - 0.375f, c.lastSize);  // the size that cleared it
        EXPECT_EQ(at(10, 10).cellType, CELL_EMPTY);
    }
}

TEST_F(StepWorldTest, AKegBlastReachesItsEightNeighboursInOrder) {
    gameState.lives = 3;
    // More targets than the one balloon here, so hitting it does not win the level; on a won level
    // the bulldozer would be spared and the checks on dead and lives would fail.
    gameState.targetsTotal = 5;
    at(5, 5) = keg();
    Cell markedWall = Cell{.cellType = CELL_CRUMBLING_WALL, .param2 = BLAST_MARK, .beamRule = 1};
    at(6, 5) = markedWall;  // i + 1: cleared without a sound
    at(4, 5) = wall();      // i - 1: no mark, untouched
    Cell markedKeg = keg();
    markedKeg.param2 = BLAST_MARK;
    // A fuse partly burnt, to tell being lit again from being left alone: the blast must put it
    // back to 10.
    markedKeg.fuse = 4.0f;
    at(5, 6) = markedKeg;  // i + 20: lit afresh
    at(5, 4) = keg();      // i - 20: no mark, untouched
    Cell markedBalloon = balloon();
    markedBalloon.param2 = BLAST_MARK;
    at(6, 6) = markedBalloon;  // i + 21: explodes, and is then no longer marked
    at(4, 6) = turret(1, 4);   // i + 19
    placeBulldozer(6, 4);      // i - 19
    at(4, 4) = box();          // i - 21: untouched

    levelGrid.explodeCell(cellIndex(5, 5));

    EXPECT_EQ(at(5, 5).cellType, CELL_EXPLOSION);
    EXPECT_EQ(at(5, 5).animA, 10.0f);
    EXPECT_EQ(at(5, 5).animB, 4.0f);
    EXPECT_EQ(at(6, 5).cellType, CELL_EMPTY);
    EXPECT_EQ(at(4, 5).cellType, CELL_BRICK_WALL);
    EXPECT_EQ(at(5, 6).cellType, CELL_POWDER_KEG);
    EXPECT_EQ(at(5, 6).fuse, 10.0f);
    EXPECT_EQ(at(5, 4).fuse, 0.0f);
    EXPECT_EQ(at(6, 6).cellType, CELL_EXPLOSION);
    EXPECT_EQ(at(6, 6).param, CELL_BALLOON);
    EXPECT_EQ(at(4, 6).cellType, CELL_EXPLOSION);
    EXPECT_EQ(at(6, 4).cellType, CELL_EXPLOSION);
    EXPECT_EQ(at(4, 4).cellType, CELL_METAL_BOX);
    EXPECT_EQ(gameState.targetsHit, 1);
    EXPECT_EQ(gameState.turretGone, 1);
    EXPECT_EQ(gameState.dead, 1);
    EXPECT_EQ(gameState.lives, 2);
    // The keg's own sound comes first, then one each for the balloon, the turret and the
    // bulldozer. Clearing the wall and lighting the second keg add nothing to the list.
    EXPECT_EQ(sounds.calls,
              (std::vector<std::string>{"play 4 0", "play 3 0", "play 3 0", "play 3 0"}));
}

// Neighbours are reached by index offsets, which know nothing of rows. From (0, 5), index 100, the
// offset -1 would land on 99, the last column of the row above; from (7, 0) the offset -20 would
// give -13. An edge square therefore has five neighbours and a corner three.
TEST_F(StepWorldTest, AKegBlastNeverWrapsAcrossARowNorLeavesTheBoard) {
    struct Case {
        int column, row;
        int reached;  // marked squares cleared out of the eight around
    };
    const Case cases[] = {{0, 5, 5}, {19, 5, 5}, {0, 0, 3}, {19, 19, 3}, {7, 0, 5}, {7, 19, 5}};
    const Cell marked{.cellType = CELL_CRUMBLING_WALL, .param2 = BLAST_MARK, .beamRule = 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        resetWorld(testWorld);
        // With every other square marked, a blast that reached too far would empty a square
        // somewhere and be noticed.
        for (Cell& cell : levelGrid.cells) cell = marked;
        at(c.column, c.row) = keg();
        levelGrid.explodeCell(cellIndex(c.column, c.row));
        int cleared = 0;
        for (int i = 0; i < CELL_COUNT; ++i) {
            // The keg's own square holds an explosion and is not empty, so it does not enter the
            // count.
            if (levelGrid.cells[i].cellType != CELL_EMPTY) continue;
            ++cleared;
            EXPECT_LE(std::abs(i % GRID_SIZE - c.column), 1) << "index " << i;
            EXPECT_LE(std::abs(i / GRID_SIZE - c.row), 1) << "index " << i;
        }
        EXPECT_EQ(cleared, c.reached);
    }
}

// The keg at (5, 5) treats the square to its right before the one to its left. If the balloon is
// on the right, the level is won first and the bulldozer can no longer explode. If the bulldozer
// is there, dead is set first; the balloon still counts as hit, but the level is not completed.
TEST_F(StepWorldTest, TheNeighbourOrderDecidesARaceBetweenBulldozerAndLastBalloon) {
    struct Case {
        const char* name;
        int balloonColumn, dozerColumn;
        int completed, dead, lives, dozerType;
    };
    // i + 1 comes before i - 1.
    const Case cases[] = {
        {"balloon first: won, bulldozer spared", 6, 4, 1, 0, 3, CELL_BULLDOZER},
        {"bulldozer first: lost, not completed", 4, 6, 0, 1, 2, CELL_EXPLOSION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld(testWorld);
        gameState.lives = 3;
        gameState.targetsTotal = 1;
        at(5, 5) = keg();
        at(c.balloonColumn, 5) = balloon();
        placeBulldozer(c.dozerColumn, 5);
        levelGrid.explodeCell(cellIndex(5, 5));
        EXPECT_EQ(gameState.targetsHit, 1);
        EXPECT_EQ(gameState.completed, c.completed);
        EXPECT_EQ(gameState.dead, c.dead);
        EXPECT_EQ(gameState.lives, c.lives);
        EXPECT_EQ(at(c.dozerColumn, 5).cellType, c.dozerType);
    }
}

// Each row gives the game state before and after a single explosion. Losing the last life also
// sets gameOver, and a hit on the last balloon completes the level unless the bulldozer is already
// dead. On a won level the bulldozer does not explode at all: the square, the lives and the sound
// list stay as they were.
TEST_F(StepWorldTest, WhatEachExplosionMeansForTheGame) {
    struct Case {
        const char* name;
        Cell cell;
        GameState before;
        GameState after;
        bool explodes;
    };
    const Case cases[] = {
        {"bulldozer, last life", bulldozer(), GameState{.lives = 1},
         GameState{.dead = 1, .lives = 0, .gameOver = 1}, true},
        {"bulldozer, lives left", bulldozer(), GameState{.lives = 4},
         GameState{.dead = 1, .lives = 3}, true},
        {"bulldozer on a won level", bulldozer(), GameState{.completed = 1, .lives = 2},
         GameState{.completed = 1, .lives = 2}, false},
        {"last balloon", balloon(), GameState{.targetsTotal = 2, .targetsHit = 1},
         GameState{.targetsTotal = 2, .targetsHit = 2, .completed = 1}, true},
        {"last balloon after a death", balloon(),
         GameState{.dead = 1, .targetsTotal = 1, .lives = 2},
         GameState{.dead = 1, .targetsTotal = 1, .targetsHit = 1, .lives = 2}, true},
        {"turret", turret(1, 2), GameState{}, GameState{.turretGone = 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld(testWorld);
        // Attached after the reset and before the explosion, so that the sound it makes lands in
        // the list that is counted below.
        testWorld.grid.sounds = &sounds;
        sounds.calls.clear();
        gameState = c.before;
        at(3, 3) = c.cell;
        levelGrid.explodeCell(cellIndex(3, 3));
        EXPECT_EQ(gameState.dead, c.after.dead);
        EXPECT_EQ(gameState.lives, c.after.lives);
        EXPECT_EQ(gameState.gameOver, c.after.gameOver);
        EXPECT_EQ(gameState.targetsHit, c.after.targetsHit);
        EXPECT_EQ(gameState.completed, c.after.completed);
        EXPECT_EQ(gameState.turretGone, c.after.turretGone);
        EXPECT_EQ(at(3, 3).cellType, c.explodes ? CELL_EXPLOSION : c.cell.cellType);
        EXPECT_EQ(sounds.calls.size(), c.explodes ? 1u : 0u);
    }
}

// The blast sets the fuse to 10 without asking for a capacity, but a step does not burn the fuse
// of an object that has none. Forty steps are well beyond the ten a normal keg would take.
TEST_F(StepWorldTest, AMarkedKegWithoutCapacityKeepsItsFuseAndNeverGoesOff) {
    at(5, 5) = keg();
    Cell inert = keg();
    inert.enduranceMax = 0;
    inert.param2 = BLAST_MARK;
    at(6, 5) = inert;
    levelGrid.explodeCell(cellIndex(5, 5));
    step(40);
    EXPECT_EQ(at(6, 5).cellType, CELL_POWDER_KEG);
    EXPECT_EQ(at(6, 5).fuse, 10.0f);
}

// Squares are handled by rising index. The first keg, at 105, lights its neighbour in step 1.
// Index 106 is still to come in that step, burns to 9 and goes off in step 10; index 104 has
// already been passed, burns first in step 2 and goes off in step 11.
TEST_F(StepWorldTest, ALitNeighbourKegGoesOffAfterItsOwnFuse) {
    struct Case {
        int column, row;  // relative to the first keg, which explodes in step 1
        int explodeStep;
    };
    // A higher index burns its first tenth in the same step, a lower one in the next.
    const Case cases[] = {{6, 5, 10}, {4, 5, 11}};
    for (const Case& c : cases) {
        resetWorld(testWorld);
        at(5, 5) = keg(0);
        // A fuse that is already burning is not set back to 10 at zero endurance, so this keg goes
        // off in the first step.
        at(5, 5).fuse = 1.0f;
        Cell marked = keg();
        marked.param2 = BLAST_MARK;
        at(c.column, c.row) = marked;
        int exploded = 0;
        for (int s = 1; s <= 20 && exploded == 0; ++s) {
            step();
            if (at(c.column, c.row).cellType == CELL_EXPLOSION) exploded = s;
        }
        EXPECT_EQ(exploded, c.explodeStep) << c.column;
    }
}

// animB follows the target in animA by ten degrees a step. From 270 to 0 it goes up through 280,
// because that way is 90 degrees and the other 270. From 0 to 270 it goes down to -10, a value
// kept as it is on the way, but it ends on the target's own 270. The last row runs longer than its
// nine steps need and must stay at 90.
TEST_F(StepWorldTest, TheBulldozerTurnsTenDegreesAStepTheShortWayRoundZero) {
    struct Case {
        float from, target;
        int steps;
        float after;
    };
    const Case cases[] = {
        {270.0f, 0.0f, 1, 280.0f},  {270.0f, 0.0f, 9, 0.0f},    {0.0f, 270.0f, 1, -10.0f},
        {0.0f, 270.0f, 9, 270.0f},  {90.0f, 270.0f, 9, 180.0f}, {90.0f, 270.0f, 18, 270.0f},
        {-40.0f, 90.0f, 1, -30.0f}, {-40.0f, 90.0f, 13, 90.0f}, {180.0f, 0.0f, 18, 0.0f},
        {0.0f, 90.0f, 20, 90.0f},
    };
    for (const Case& c : cases) {
        resetWorld(testWorld);
        Cell& b = placeBulldozer(4, 4);
        b.animA = c.target;
        b.animB = c.from;
        step(c.steps);
        EXPECT_EQ(at(4, 4).animB, c.after) << c.from << " -> " << c.target << " x" << c.steps;
    }
}

TEST_F(StepWorldTest, BalloonsBobAndBallsRollWithTheirVelocity) {
    at(1, 1) = balloon();
    Cell ball = sliding(Cell{.cellType = CELL_METAL_BALL}, 0.5f, 0.0f);
    at(10, 10) = ball;
    step();
    EXPECT_EQ(at(1, 1).animA, 2.0f);
    // The expected value repeats the same mix of types, a float product and a double sine, so that
    // it can match to the last bit.
    EXPECT_EQ(at(1, 1).animB, static_cast<float>(std::sin(static_cast<double>(2.0f * 0.05f))));
    EXPECT_EQ(at(10, 10).animA, 0.5f);
    step(30);
    // 31 steps at 2 each make 62.
    EXPECT_EQ(at(1, 1).animA, 62.0f);
}

}  // namespace
