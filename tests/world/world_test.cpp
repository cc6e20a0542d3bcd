// The world as a value: copies are linked to their own members, hold their own beam nodes and
// play their own sounds, so a search can step many side by side.
#include "tests/world/world_fixture.h"

using namespace testworld;

namespace {

using WorldValueTest = WorldTest;

// The nodes of a path, checked to lie inside the path's own object (its pool).
std::vector<int> walk(const BeamPath& path) {
    std::vector<int> squares;
    const auto* begin = reinterpret_cast<const unsigned char*>(&path);
    for (const BeamNode* n = path.firstNode; n != nullptr; n = n->nextNode) {
        const auto* at = reinterpret_cast<const unsigned char*>(n);
        EXPECT_TRUE(at >= begin && at < begin + sizeof path) << "a node outside the path's pool";
        squares.push_back(cellIndex(n->column, n->row));
    }
    return squares;
}

// A turret whose beam runs down a diagonal to a balloon, a box the bulldozer can push into it.
void buildBoard() {
    at(2, 2) = turret(3, 2);
    at(12, 12) = balloon(10);
    at(5, 8) = box();
    at(4, 8) = placeBulldozer(4, 8, bulldozer(100, 1));
    beamPath.startBeam();
}

TEST_F(WorldValueTest, ACopyIsSteppedWithoutTouchingTheOriginal) {
    buildBoard();
    beamPath.resetBeam();
    beamPath.traceBeam();
    const std::vector<int> originalPath = walk(beamPath);
    ASSERT_GT(originalPath.size(), 5u);

    // Copy-constructed and copy-assigned copies behave alike.
    World constructed(testWorld);
    World assigned;
    assigned = testWorld;
    for (World* copy : {&constructed, &assigned}) {
        EXPECT_EQ(copy->grid.gameState, &copy->state);
        EXPECT_EQ(copy->dozer.grid, &copy->grid);
        EXPECT_EQ(copy->beam.grid, &copy->grid);
        EXPECT_EQ(walk(copy->beam), originalPath);

        const std::vector<unsigned char> before = boardBytes();
        const GameState stateBefore = gameState;
        // Push the box one square into the beam's way and run the copy for a while.
        copy->dozer.moveBulldozer(1, 0);
        for (int i = 0; i < 30; ++i) {
            copy->beam.resetBeam();
            copy->beam.traceBeam();
            copy->grid.stepWorld();
            copy->dozer.checkHeat();
        }
        EXPECT_EQ(copy->grid.cells[cellIndex(6, 8)].cellType, CELL_METAL_BOX);
        EXPECT_EQ(copy->dozer.column, 5);
        EXPECT_LT(copy->grid.cells[cellIndex(12, 12)].endurance, 10);  // heated in the copy
        EXPECT_NE(walk(copy->beam), originalPath);  // the box now turns the copy's beam

        EXPECT_EQ(boardBytes(), before);
        EXPECT_EQ(std::memcmp(&gameState, &stateBefore, sizeof stateBefore), 0);
        EXPECT_EQ(walk(beamPath), originalPath);
        EXPECT_EQ(dozerState.column, 4);
    }
}

TEST_F(WorldValueTest, ACopyAssignedOverAnotherWorldReplacesItsBeam) {
    buildBoard();
    World other;
    other.grid.cells[cellIndex(9, 9)] = turret(1, 4);
    other.beam.startBeam();
    other.beam.resetBeam();
    other.beam.traceBeam();
    other = testWorld;  // the game's world has only the turret's node
    EXPECT_EQ(walk(other.beam), std::vector<int>{cellIndex(2, 2)});
    other.beam.resetBeam();
    EXPECT_EQ(other.beam.traceBeam(), TRACE_HIT_BALLOON);
    EXPECT_EQ(walk(other.beam).back(), cellIndex(11, 12));  // in front of the balloon
}

TEST_F(WorldValueTest, EachWorldPlaysThroughItsOwnPort) {
    buildBoard();
    at(10, 10) = keg(0);  // lit at the next step, explodes 9 steps later
    World silent(testWorld);
    silent.grid.sounds = nullptr;
    SoundLog own;
    World recorded(testWorld);
    recorded.grid.sounds = &own;
    for (int i = 0; i < 12; ++i) {
        silent.grid.stepWorld();
        recorded.grid.stepWorld();
    }
    EXPECT_EQ(own.calls, std::vector<std::string>{"play 4 0"});
    EXPECT_TRUE(sounds.calls.empty());  // the game's port heard neither copy
    EXPECT_EQ(silent.grid.cells[cellIndex(10, 10)].cellType, CELL_EXPLOSION);
}

}  // namespace
