#include "tests/world/world_fixture.h"

using namespace testworld;

namespace {

using BeamPathTest = WorldTest;

struct NodeValues {
    int column, row, entrySide, exitSide;
    bool operator==(const NodeValues&) const = default;
};

std::vector<NodeValues> nodes() {
    std::vector<NodeValues> out;
    for (const BeamNode* n = beamPath.firstNode; n != nullptr; n = n->nextNode) {
        out.push_back({n->column, n->row, n->entrySide, n->exitSide});
    }
    return out;
}

int traceFresh() {
    beamPath.startBeam();
    beamPath.resetBeam();
    return beamPath.traceBeam();
}

using BeamDirections = WorldTest;

TEST_F(BeamDirections, OppositeAndReflectFollowTheirTables) {
    const int opposite[] = {0, 3, 4, 1, 2, 0};
    for (int d = 0; d <= 5; ++d) EXPECT_EQ(oppositeDirection(d), opposite[d]) << d;
    EXPECT_EQ(oppositeDirection(-1), 0);

    // Rows: entry -1 .. 6; columns: exit -1 .. 6. Perpendicular sides reflect to the side
    // opposite the entry; parallel sides, and values that name no side, give 0.
    const int reflected[8][8] = {
        {0, 0, 0, 0, 0, 0, 0, 0},  // entry -1
        {0, 0, 0, 0, 0, 0, 0, 0},  // entry 0
        {0, 0, 0, 3, 0, 3, 0, 0},  // entry 1
        {0, 0, 4, 0, 4, 0, 0, 0},  // entry 2
        {0, 0, 0, 1, 0, 1, 0, 0},  // entry 3
        {0, 0, 2, 0, 2, 0, 0, 0},  // entry 4
        {0, 0, 0, 0, 0, 0, 0, 0},  // entry 5
        {0, 0, 0, 0, 0, 0, 0, 0},  // entry 6
    };
    for (int entry = -1; entry <= 6; ++entry) {
        for (int exit = -1; exit <= 6; ++exit) {
            EXPECT_EQ(reflectDirection(entry, exit), reflected[entry + 1][exit + 1])
                << entry << "," << exit;
        }
    }

    // The trace walks its own table of side pairs. A turret at (10, 10) whose node holds the
    // pair (entry, exit) sends the beam one square toward exit; entering that square the beam
    // takes the pair (opposite exit, opposite entry). A mirror on the square that pair leaves
    // by makes the beam bounce in place, taking (its exit, the reflected side). Where that
    // mirror would stand on the turret's own square, the turret is the mirror.
    struct Case {
        int entry, exit;
        int column, row;  // the square of the first step
        int passEntry, passExit;
        int mirrorColumn, mirrorRow;  // -1: no mirror
        int bounceEntry, bounceExit;
    };
    const Case cases[] = {
        {0, 1, 11, 10, 3, 0, -1, -1, 0, 0}, {0, 2, 10, 11, 4, 0, -1, -1, 0, 0},
        {0, 3, 9, 10, 1, 0, -1, -1, 0, 0},  {0, 4, 10, 9, 2, 0, -1, -1, 0, 0},
        {1, 1, 11, 10, 3, 3, 10, 10, 3, 0}, {1, 2, 10, 11, 4, 3, 9, 11, 3, 2},
        {1, 3, 9, 10, 1, 3, 8, 10, 3, 0},   {1, 4, 10, 9, 2, 3, 9, 9, 3, 4},
        {2, 1, 11, 10, 3, 4, 11, 9, 4, 1},  {2, 2, 10, 11, 4, 4, 10, 10, 4, 0},
        {2, 3, 9, 10, 1, 4, 9, 9, 4, 3},    {2, 4, 10, 9, 2, 4, 10, 8, 4, 0},
        {3, 1, 11, 10, 3, 1, 12, 10, 1, 0}, {3, 2, 10, 11, 4, 1, 11, 11, 1, 2},
        {3, 3, 9, 10, 1, 1, 10, 10, 1, 0},  {3, 4, 10, 9, 2, 1, 11, 9, 1, 4},
        {4, 1, 11, 10, 3, 2, 11, 11, 2, 1}, {4, 2, 10, 11, 4, 2, 10, 12, 2, 0},
        {4, 3, 9, 10, 1, 2, 9, 11, 2, 3},   {4, 4, 10, 9, 2, 2, 10, 10, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turret pair " << c.entry << "," << c.exit);
        resetWorld(testWorld);
        Cell t = turret(c.entry, c.exit);
        at(10, 10) = t;
        traceFresh();
        std::vector<NodeValues> path = nodes();
        ASSERT_GE(path.size(), 2u);
        EXPECT_EQ(path[1], (NodeValues{c.column, c.row, c.passEntry, c.passExit}));
        if (c.mirrorColumn < 0) continue;

        resetWorld(testWorld);
        t.beamRule = BEAM_REFLECT;
        at(10, 10) = t;
        if (c.mirrorColumn != 10 || c.mirrorRow != 10) at(c.mirrorColumn, c.mirrorRow) = mirror();
        traceFresh();
        path = nodes();
        ASSERT_GE(path.size(), 3u);
        EXPECT_EQ(path[2], (NodeValues{c.column, c.row, c.bounceEntry, c.bounceExit}));
    }
}

TEST_F(BeamPathTest, TheTurretsEightPairsSendTheBeamOnTheirDiagonal) {
    struct Case {
        int param, param2;
        int first[2], second[2];
    };
    const Case cases[] = {
        {1, 4, {0, -1}, {-1, 0}}, {1, 2, {0, 1}, {-1, 0}}, {2, 1, {1, 0}, {0, -1}},
        {2, 3, {-1, 0}, {0, -1}}, {3, 4, {0, -1}, {1, 0}}, {3, 2, {0, 1}, {1, 0}},
        {4, 3, {-1, 0}, {0, 1}},  {4, 1, {1, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.param << "," << c.param2);
        resetWorld(testWorld);
        at(10, 10) = turret(c.param, c.param2);
        EXPECT_GT(traceFresh(), 0);  // runs to the board's edge
        const std::vector<NodeValues> path = nodes();
        ASSERT_GE(path.size(), 3u);
        EXPECT_EQ(path[0], (NodeValues{10, 10, c.param, c.param2}));
        EXPECT_EQ(path[1].column, 10 + c.first[0]);
        EXPECT_EQ(path[1].row, 10 + c.first[1]);
        EXPECT_EQ(path[2].column, path[1].column + c.second[0]);
        EXPECT_EQ(path[2].row, path[1].row + c.second[1]);
        for (size_t i = 3; i < path.size(); ++i) {  // the staircase alternates
            EXPECT_EQ(path[i].column - path[i - 1].column, path[i - 2].column - path[i - 3].column);
            EXPECT_EQ(path[i].row - path[i - 1].row, path[i - 2].row - path[i - 3].row);
        }
    }
}

TEST_F(BeamPathTest, WorkedExampleBouncesOffAMirrorBelow) {
    at(5, 5) = turret(3, 2);
    at(7, 8) = mirror();
    at(9, 5) = wall();  // ends the beam: (9, 6) leaves by side 4 toward (9, 5)
    EXPECT_EQ(traceFresh(), 9);
    const std::vector<NodeValues> expected = {
        {5, 5, 3, 2}, {5, 6, 4, 1}, {6, 6, 3, 2}, {6, 7, 4, 1}, {7, 7, 3, 2},
        {7, 7, 2, 1}, {8, 7, 3, 4}, {8, 6, 2, 1}, {9, 6, 3, 4},
    };
    EXPECT_EQ(nodes(), expected);
}

TEST_F(BeamPathTest, TraceResultsForEachWayABeamEnds) {
    enum Ahead { EMPTY_BOARD, MIRROR, STOP, BALLOON_PASS, BALLOON_STOP, BALLOON_REFLECT };
    struct Case {
        const char* name;
        bool withTurret;
        Ahead ahead;
        int result;
        size_t nodeCount;
        int enduranceAfter;  // of the square of the first step (starts at 9)
    };
    const Case cases[] = {
        {"no turret", false, STOP, TRACE_NO_PATH, 0, 9},
        {"mirror at the first step", true, MIRROR, TRACE_REFLECTED_AT_TURRET, 1, 9},
        {"stop at the first step", true, STOP, 1, 1, 7},
        {"balloon that passes", true, BALLOON_PASS, TRACE_HIT_BALLOON, 2, 7},
        {"balloon that stops", true, BALLOON_STOP, TRACE_HIT_BALLOON, 1, 7},
        {"balloon behind a first-step mirror", true, BALLOON_REFLECT, TRACE_REFLECTED_AT_TURRET, 1,
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld(testWorld);
        if (c.withTurret) at(5, 5) = turret(3, 2);
        Cell& ahead = at(5, 6);
        switch (c.ahead) {
            case EMPTY_BOARD:
                break;
            case MIRROR:
                ahead = mirror();
                break;
            case STOP:
                ahead = wall();
                break;
            case BALLOON_PASS:
                ahead = balloon();
                ahead.beamRule = BEAM_PASS;
                break;
            case BALLOON_STOP:
                ahead = balloon();
                break;
            case BALLOON_REFLECT:
                ahead = balloon();
                ahead.beamRule = BEAM_REFLECT;
                break;
        }
        ahead.enduranceMax = 10;
        ahead.endurance = 9;
        EXPECT_EQ(traceFresh(), c.result);
        EXPECT_EQ(nodes().size(), c.nodeCount);
        EXPECT_EQ(ahead.endurance, c.enduranceAfter);
    }
}

TEST_F(BeamPathTest, HeatingTakesTwoPerLookWhileAboveZero) {
    struct Case {
        Cell target;
        int32_t after;
    };
    const Case cases[] = {
        {Cell{.cellType = CELL_WOODEN_CRATE, .enduranceMax = 10, .endurance = 1, .beamRule = 1},
         -1},
        {Cell{.cellType = CELL_WOODEN_CRATE, .enduranceMax = 10, .endurance = 0, .beamRule = 1}, 0},
        {Cell{.cellType = CELL_WOODEN_CRATE, .enduranceMax = 0, .endurance = 5, .beamRule = 1}, 5},
        // A balloon is heated even without a capacity.
        {Cell{.cellType = CELL_BALLOON, .enduranceMax = 0, .endurance = 5, .beamRule = 1}, 3},
    };
    for (const Case& c : cases) {
        resetWorld(testWorld);
        at(5, 5) = turret(3, 2);
        at(5, 6) = c.target;
        traceFresh();
        EXPECT_EQ(at(5, 6).endurance, c.after) << c.target.cellType << " " << c.target.endurance;
    }
}

TEST_F(BeamPathTest, TheBoardsEdgeEndsTheBeamAsAStopThatDoesNotHeat) {
    at(0, 0) = turret(3, 4);  // the first step leaves the board upward
    EXPECT_EQ(traceFresh(), 1);
    EXPECT_EQ(nodes().size(), 1u);

    resetWorld(testWorld);
    at(17, 15) = turret(3, 2);  // +x, +y: leaves on the right after a few steps
    const int steps = traceFresh();
    EXPECT_GT(steps, 0);
    for (const NodeValues& n : nodes()) EXPECT_TRUE(onBoard(n.column, n.row));
    EXPECT_EQ(static_cast<int>(nodes().size()), steps);  // every step but the last added one
}

TEST_F(BeamPathTest, ACornerOfTwoMirrorsTurnsTheBeamBackOnTheOppositeDiagonal) {
    at(2, 2) = turret(3, 2);
    at(4, 5) = mirror();
    at(5, 4) = mirror();
    EXPECT_GT(traceFresh(), 0);
    const std::vector<NodeValues> path = nodes();
    const std::vector<NodeValues> expected = {
        {2, 2, 3, 2}, {2, 3, 4, 1}, {3, 3, 3, 2}, {3, 4, 4, 1}, {4, 4, 3, 2},
        {4, 4, 2, 1}, {4, 4, 1, 4}, {4, 3, 2, 3}, {3, 3, 1, 4}, {3, 2, 2, 3},
    };
    EXPECT_EQ(path, expected);  // then the turret's own square stops it
}

TEST_F(BeamPathTest, AStraightBeamMeetingAMirrorHeadOnDoublesBack) {
    at(2, 5) = turret(3, 1);
    Cell target = mirror();
    target.enduranceMax = 100;
    target.endurance = 100;
    at(6, 5) = target;
    at(4, 5).enduranceMax = 100;  // an empty square that heats: looked at on each pass
    at(4, 5).endurance = 100;
    EXPECT_EQ(traceFresh(), 10);
    const std::vector<NodeValues> expected = {
        {2, 5, 3, 1}, {3, 5, 3, 1}, {4, 5, 3, 1}, {5, 5, 3, 1}, {5, 5, 1, 0},
        {5, 5, 0, 3}, {4, 5, 1, 0}, {4, 5, 0, 3}, {3, 5, 1, 0}, {3, 5, 0, 3},
    };
    EXPECT_EQ(nodes(), expected);
    EXPECT_EQ(at(6, 5).endurance, 98);
    EXPECT_EQ(at(4, 5).endurance, 94);  // entered going out, and twice on the way back
}

TEST_F(BeamPathTest, TurretSidesThatNameNoSideActLikeNone) {
    // exitSide 1 and an entry side of 9: every node after the first leaves by no side, so the
    // next look falls on its own square and the beam creeps on square by square.
    at(5, 5) = turret(9, 1);
    at(8, 5) = wall();
    EXPECT_EQ(traceFresh(), 5);
    const std::vector<NodeValues> expected = {
        {5, 5, 9, 1}, {6, 5, 3, 0}, {6, 5, 0, 1}, {7, 5, 3, 0}, {7, 5, 0, 1},
    };
    EXPECT_EQ(nodes(), expected);

    // A first step toward no side looks at the turret's own square, which stops and heats.
    resetWorld(testWorld);
    Cell hot = turret(1, -7);
    hot.enduranceMax = 10;
    hot.endurance = 10;
    at(5, 5) = hot;
    EXPECT_EQ(traceFresh(), 1);
    EXPECT_EQ(at(5, 5).endurance, 8);
}

TEST_F(BeamPathTest, AnUnknownBeamRuleIsLookedAtUntilTheStepLimit) {
    at(5, 5) = turret(3, 2);
    at(5, 6) = Cell{
        .cellType = CELL_WOODEN_CRATE, .enduranceMax = 20000, .endurance = 20000, .beamRule = 7};
    EXPECT_EQ(traceFresh(), TRACE_TOO_LONG);
    EXPECT_EQ(nodes().size(), 1u);
    EXPECT_EQ(at(5, 6).endurance, 20000 - 2 * BEAM_STEP_LIMIT);
}

TEST_F(BeamPathTest, ABeamCaughtBetweenMirrorsHoldsFiveThousandStepsFromThePool) {
    Cell back = turret(3, 1);
    back.beamRule = BEAM_REFLECT;
    at(1, 10) = back;
    at(19, 10) = mirror();
    for (int frame = 0; frame < 3; ++frame) {
        beamPath.resetBeam();
        if (frame == 0) beamPath.startBeam();
        EXPECT_EQ(beamPath.traceBeam(), TRACE_TOO_LONG);
        EXPECT_EQ(beamPath.nodeCount(), BEAM_NODE_CAPACITY);
        EXPECT_EQ(nodes().size(), static_cast<size_t>(BEAM_NODE_CAPACITY));
    }
    EXPECT_EQ(beamPath.appendBeamNode(1, 1, 1, 1), TRACE_NO_PATH);  // the pool is full
}

TEST_F(BeamPathTest, ATraceRunOnWithoutAResetStopsAtTheFullPool) {
    Cell back = turret(3, 1);
    back.beamRule = BEAM_REFLECT;
    at(1, 10) = back;
    at(19, 10) = mirror();
    EXPECT_EQ(traceFresh(), TRACE_TOO_LONG);
    ASSERT_EQ(beamPath.nodeCount(), BEAM_NODE_CAPACITY);
    const BeamNode* tail = beamPath.lastNode;
    const int32_t sum = beamPath.pathSum;
    // No resetBeam: the trace goes on from the tail and finds no node left for its first step.
    EXPECT_EQ(beamPath.traceBeam(), TRACE_NO_PATH);
    EXPECT_EQ(beamPath.nodeCount(), BEAM_NODE_CAPACITY);
    EXPECT_EQ(beamPath.lastNode, tail);
    EXPECT_EQ(tail->nextNode, nullptr);
    EXPECT_EQ(beamPath.pathSum, sum);
    EXPECT_EQ(nodes().size(), static_cast<size_t>(BEAM_NODE_CAPACITY));
}

TEST_F(BeamPathTest, PathSumFingerprintsThePathAcrossFrames) {
    at(5, 5) = turret(3, 2);
    at(7, 8) = mirror();
    at(9, 5) = wall();
    beamPath.startBeam();
    beamPath.resetBeam();
    beamPath.traceBeam();
    const int32_t first = beamPath.pathSum;
    EXPECT_NE(first, 0);
    EXPECT_EQ(beamPath.lastPathSum, 0);
    beamPath.resetBeam();
    EXPECT_EQ(beamPath.lastPathSum, first);
    EXPECT_EQ(beamPath.pathSum, 0);
    beamPath.traceBeam();
    EXPECT_EQ(beamPath.pathSum, first);
    at(7, 7) = wall();  // cuts the beam short
    beamPath.resetBeam();
    beamPath.traceBeam();
    EXPECT_NE(beamPath.pathSum, first);
}

TEST_F(BeamPathTest, StartBeamTakesTheLastTurretOrEmptiesThePath) {
    at(2, 2) = turret(1, 2);
    at(8, 3) = turret(4, 1);
    beamPath.startBeam();
    EXPECT_EQ(nodes(), (std::vector<NodeValues>{{8, 3, 4, 1}}));
    resetWorld(testWorld);
    beamPath.startBeam();
    EXPECT_EQ(beamPath.firstNode, nullptr);
    EXPECT_EQ(beamPath.appendBeamNode(1, 1, 1, 1), -1);
}

}  // namespace
