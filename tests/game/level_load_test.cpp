#include "game/level_load.h"

#include <cstring>

#include "tests/hostile_files.h"
#include "tests/world/world_fixture.h"
#include "world/level_file.h"

using namespace testworld;

namespace {

class LevelFileTest : public WorldTest {
  protected:
    TempDir dir;

    // Writes the board as it stands as data/level<n>.map, `size` bytes of it (padded with 0x5A).
    void saveLevel(int n, size_t size = LEVEL_FILE_SIZE) {
        std::vector<unsigned char> bytes = boardBytes();
        bytes.resize(size, 0x5A);
        char name[256];
        levelFileName(n, name);
        writeFile(name, bytes.data(), bytes.size());
    }
};

TEST_F(LevelFileTest, AFileLoadsWithItsTurretBulldozerAndBalloons) {
    at(5, 5) = turret(3, 2);
    at(2, 2) = bulldozer();
    at(9, 9) = balloon();
    at(1, 9) = balloon();
    at(4, 9) = balloon();
    saveLevel(3);
    resetWorld(testWorld);
    ASSERT_EQ(startLevel(testWorld, 3), 1);
    EXPECT_EQ(gameState.levelNumber, 3);
    EXPECT_EQ(gameState.targetsTotal, 3);
    EXPECT_EQ(gameState.briefing, 1);
    EXPECT_EQ(dozerState.column, 2);
    EXPECT_EQ(dozerState.row, 2);
    ASSERT_NE(beamPath.firstNode, nullptr);
    EXPECT_EQ(beamPath.firstNode->column, 5);
    EXPECT_EQ(beamPath.firstNode->entrySide, 3);
    EXPECT_EQ(beamPath.firstNode->exitSide, 2);
    EXPECT_EQ(at(9, 9).cellType, CELL_BALLOON);
}

TEST_F(LevelFileTest, TheLivesRuleKeepsLivesOnlyAfterADeath) {
    struct Case {
        GameState before;
        int32_t lives;
    };
    const Case cases[] = {
        {GameState{.dead = 1, .lives = 3}, 3},
        {GameState{.dead = 1, .lives = 0}, 0},
        {GameState{.dead = 1, .lives = -2}, -2},
        {GameState{.completed = 1, .lives = 2}, 5},
        {GameState{.lives = 1}, 5},
    };
    at(1, 1) = bulldozer();
    saveLevel(1);
    for (const Case& c : cases) {
        for (int level : {1, 2}) {  // level 2 does not exist: the rule applies all the same
            gameState = c.before;
            gameState.elapsedSeconds = 77;
            gameState.menuItem = 2;
            gameState.menuAngle = 180.0f;
            gameState.spinAngle = 12.0f;
            gameState.screen = SCREEN_MENU;
            gameState.targetsHit = 4;
            gameState.turretGone = 1;
            gameState.gameOver = 1;
            EXPECT_EQ(startLevel(testWorld, level), level == 1 ? 1 : 0);
            EXPECT_EQ(gameState.lives, c.lives);
            const GameState expected{
                .levelNumber = level == 1 ? 1 : 0, .lives = c.lives, .briefing = 1};
            EXPECT_EQ(std::memcmp(&gameState, &expected, sizeof expected), 0) << "level " << level;
        }
    }
}

TEST_F(LevelFileTest, AShortFileFailsAndALongOneLoadsWithoutItsTail) {
    struct Case {
        size_t size;
        int result;
    };
    const Case cases[] = {
        {LEVEL_FILE_SIZE - 1, 0}, {1, 0}, {LEVEL_FILE_SIZE, 1}, {LEVEL_FILE_SIZE + 1, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        resetWorld(testWorld);
        at(19, 19) = wall();  // the last record
        at(0, 0) = bulldozer();
        at(5, 5) = turret(3, 2);
        saveLevel(1, c.size);
        // What the board held before: a previous level with its beam and bulldozer.
        resetWorld(testWorld);
        at(19, 19) = box();
        at(7, 7) = bulldozer();
        at(2, 2) = turret(1, 4);
        beamPath.startBeam();
        dozerState.findBulldozer();
        const std::vector<unsigned char> before = boardBytes();
        gameState.targetsHit = 3;
        EXPECT_EQ(startLevel(testWorld, 1), c.result);
        // A failed load resets the status record all the same.
        EXPECT_EQ(gameState.targetsHit, 0);
        EXPECT_EQ(gameState.briefing, 1);
        ASSERT_NE(beamPath.firstNode, nullptr);
        if (c.result == 0) {
            // A short file changes nothing on the board: no mix of two levels to play on.
            EXPECT_EQ(boardBytes(), before);
            EXPECT_EQ(beamPath.firstNode->column, 2);
            EXPECT_EQ(dozerState.column, 7);
            EXPECT_EQ(gameState.levelNumber, 0);
        } else {
            EXPECT_EQ(at(19, 19).cellType, CELL_BRICK_WALL);
            EXPECT_EQ(at(7, 7).cellType, CELL_EMPTY);
            EXPECT_EQ(beamPath.firstNode->column, 5);
            EXPECT_EQ(dozerState.column, 0);
            EXPECT_EQ(gameState.levelNumber, 1);
        }
    }
}

TEST_F(LevelFileTest, ALevelLoadsFromBytesIntoAWorldOfItsOwn) {
    at(4, 4) = turret(3, 2);
    at(6, 1) = bulldozer();
    at(9, 9) = balloon();
    const std::vector<unsigned char> bytes = boardBytes();
    resetWorld(testWorld);
    World world;
    world.state.dead = 1;
    world.state.lives = 2;
    // Too few bytes (or none) leave the board as it was, after the status reset.
    world.grid.cells[0] = wall();
    EXPECT_EQ(startLevel(world, 4, bytes.data(), bytes.size() - 1), 0);
    EXPECT_EQ(world.state.lives, 2);  // the lives rule: a load after a death keeps them
    EXPECT_EQ(world.state.dead, 0);
    EXPECT_EQ(startLevel(world, 4, nullptr, 0), 0);
    EXPECT_EQ(world.grid.cells[0].cellType, CELL_BRICK_WALL);

    ASSERT_EQ(startLevel(world, 4, bytes.data(), bytes.size()), 1);
    EXPECT_EQ(world.state.levelNumber, 4);
    EXPECT_EQ(world.state.targetsTotal, 1);
    EXPECT_EQ(world.state.lives, 5);
    EXPECT_EQ(world.dozer.column, 6);
    ASSERT_NE(world.beam.firstNode, nullptr);
    EXPECT_EQ(world.beam.firstNode->column, 4);
    EXPECT_EQ(world.grid.cells[0].cellType, CELL_EMPTY);
    // The game's own world saw none of it.
    EXPECT_EQ(at(4, 4).cellType, CELL_EMPTY);
    EXPECT_EQ(gameState.levelNumber, 0);
    EXPECT_EQ(beamPath.firstNode, nullptr);
}

TEST_F(LevelFileTest, AMissingFileLeavesTheBoardBeamAndBulldozerOfThePreviousLevel) {
    at(5, 5) = turret(1, 2);
    at(3, 3) = bulldozer();
    saveLevel(1);
    ASSERT_EQ(startLevel(testWorld, 1), 1);
    EXPECT_EQ(startLevel(testWorld, 12), 0);
    EXPECT_EQ(gameState.levelNumber, 0);
    EXPECT_EQ(gameState.screen, SCREEN_PLAY);
    EXPECT_EQ(gameState.briefing, 1);
    EXPECT_EQ(at(5, 5).cellType, CELL_TURRET);
    ASSERT_NE(beamPath.firstNode, nullptr);
    EXPECT_EQ(beamPath.firstNode->column, 5);
    EXPECT_EQ(dozerState.column, 3);
}

// A FIFO, a link to /dev/zero or a folder in place of a level file fails the load at once: the
// game neither waits on the FIFO nor plays 24000 zero bytes as a level.
TEST_F(LevelFileTest, WhatIsNoRegularFileFailsTheLoad) {
    char name[256];
    levelFileName(1, name);
    for (const hostile::Named& k : hostile::kinds) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(hostile::make(k.kind, name));
        EXPECT_EQ(hostile::inChild([] { return startLevel(testWorld, 1); }), 0);
    }
}

TEST_F(LevelFileTest, LevelNamesHaveNoLeadingZeros) {
    char name[256];
    levelFileName(1, name);
    EXPECT_STREQ(name, "data/level1.map");
    levelFileName(11, name);
    EXPECT_STREQ(name, "data/level11.map");
}

}  // namespace
