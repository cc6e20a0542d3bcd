/*
 * Checks how the bulldozer is located and how a square's contents are moved, by writing squares
 * directly and comparing what is stored afterwards.
 */
#include "tests/world/world_fixture.h"

using namespace testworld;

namespace {

using LevelGridTest = WorldTest;

TEST_F(LevelGridTest, FindBulldozerTakesTheLastInIndexOrderAndKeepsItsValuesWithoutOne) {
    dozerState.findBulldozer();
    EXPECT_EQ(dozerState.column, -1);
    EXPECT_EQ(dozerState.row, -1);

    // With 20 squares to a row, (7, 2) is index 47 and (3, 9) is index 183, so the second is met
    // last.
    at(7, 2) = bulldozer();
    at(3, 9) = bulldozer();
    dozerState.findBulldozer();
    EXPECT_EQ(dozerState.column, 3);
    EXPECT_EQ(dozerState.row, 9);

    levelGrid.clearCell(cellIndex(7, 2));
    levelGrid.clearCell(cellIndex(3, 9));
    // The stored position is now out of date: it does not tell a caller whether a bulldozer still
    // exists.
    dozerState.findBulldozer();
    EXPECT_EQ(dozerState.column, 3);
    EXPECT_EQ(dozerState.row, 9);
}

TEST_F(LevelGridTest, MoveCellCopiesEveryFieldAndLeavesAnEmptySquareTheBeamCrosses) {
    Cell moving = box();
    moving.slideX = 1.25f;
    moving.velX = 0.5f;
    moving.motion = MOTION_SLIDING;
    moving.enduranceRegen = 3;
    levelGrid.cells[21] = moving;
    levelGrid.moveCell(21, 1, 0);

    const Cell& moved = levelGrid.cells[22];
    EXPECT_EQ(moved.slideX, 1.25f);
    EXPECT_EQ(moved.velX, 0.5f);
    EXPECT_EQ(moved.cellType, CELL_METAL_BOX);
    EXPECT_EQ(moved.enduranceRegen, 3);
    EXPECT_EQ(moved.beamRule, BEAM_REFLECT);
    const Cell& left = levelGrid.cells[21];
    EXPECT_EQ(left.cellType, CELL_EMPTY);
    EXPECT_EQ(left.beamRule, BEAM_PASS);
    EXPECT_EQ(left.slideX, 0.0f);
    EXPECT_EQ(left.velX, 0.0f);
}

}  // namespace
