// The eleven shipped levels: each source compiles to the level file the build ships and comes back
// from the decompiler as written; each shipped solution, replayed through the real frame logic by
// glimmerhaus-sim, completes its level; and no level completes while nobody plays.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/levels/shipped.h"
#include "tools/levels/level_source.h"

using namespace shipped;

namespace {

// The parameter is a level number. Each test below runs once for each shipped level and finds the
// source, solution and map through that number.
class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, SourceIsTheShippedFileAndRoundTrips) {
    const int n = GetParam();
    const std::string text = slurp(sourcePath(n));
    ASSERT_FALSE(text.empty()) << sourcePath(n);
    Cell cells[CELL_COUNT];
    std::string error;
    ASSERT_TRUE(levels::compileLevel(text, sourcePath(n), cells, error)) << error;
    const std::string shipped = slurp(BUILD + "/data/level" + std::to_string(n) + ".map");
    // The size must be checked first and stop the test, since the memcmp below reads a full board
    // from the string.
    ASSERT_EQ(shipped.size(), sizeof cells);
    EXPECT_EQ(std::memcmp(shipped.data(), cells, sizeof cells), 0);
    EXPECT_EQ(levels::decompileLevel(cells), levels::stripComments(text));
}

TEST_P(ShippedLevel, SolutionCompletesTheLevel) {
    const int n = GetParam();
    const std::string keys = slurp(solutionPath(n));
    // replayFrames gives 0 when the header has no replay line, and the test then stops before it
    // starts the simulator.
    const int frames = replayFrames(keys);
    ASSERT_GT(frames, 0) << solutionPath(n) << " has no replay line";
    std::string out;
    ASSERT_EQ(run(std::string("'") + GLIMMERHAUS_SIM + "' --level " + std::to_string(n) +
                      " --frames " + std::to_string(frames) + " --keys '" + solutionPath(n) + "'",
                  out),
              0);
    // Only the last printed frame counts, so the level must be complete, with the player alive,
    // when the replay ends.
    const json game = lastGame(out);
    EXPECT_EQ(game.at("completed"), 1);
    EXPECT_EQ(game.at("dead"), 0);
    EXPECT_EQ(game.at("levelNumber"), n);
}

TEST_P(ShippedLevel, NothingCompletesWhileNobodyPlays) {
    const int n = GetParam();
    const std::string keys = ::testing::TempDir() + "space_" + std::to_string(::getpid());
    // The only input is Space, pressed in frame 1 and released in frame 2. The level then runs
    // without a player for the rest of the 3002 frames.
    std::ofstream(keys) << "1 SPACE down\n2 SPACE up\n";
    std::string out;
    ASSERT_EQ(run(std::string("'") + GLIMMERHAUS_SIM + "' --level " + std::to_string(n) +
                      " --frames 3002 --keys '" + keys + "'",
                  out),
              0);
    std::remove(keys.c_str());
    const json game = lastGame(out);
    EXPECT_EQ(game.at("completed"), 0);
    EXPECT_EQ(game.at("targetsHit"), 0);
}

// Range leaves out its end, so the + 1 is what brings in level 11.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, LEVEL_COUNT + 1));

// Every kind of object the board knows stands in some shipped level.
TEST(ShippedLevels, EveryObjectKindAppears) {
    const int32_t kinds[] = {CELL_BRICK_WALL,     CELL_METAL_BOX,    CELL_METAL_BALL,
                             CELL_CRUMBLING_WALL, CELL_WOODEN_CRATE, CELL_FIXED_METAL_BOX,
                             CELL_POWDER_KEG,     CELL_BULLDOZER,    CELL_BALLOON,
                             CELL_TURRET};
    bool seen[std::size(kinds)] = {};
    for (int n = 1; n <= LEVEL_COUNT; ++n) {
        Cell cells[CELL_COUNT];
        std::string error;
        // A level that does not compile is passed over here because the round-trip test already
        // reports it. A kind that stands only in that level then counts as not seen.
        if (!levels::compileLevel(slurp(sourcePath(n)), sourcePath(n), cells, error)) continue;
        for (const Cell& c : cells) {
            // The flags gather over all the levels, so a kind needs to appear only once in the
            // whole set.
            for (size_t k = 0; k < std::size(kinds); ++k)
                seen[k] = seen[k] || c.cellType == kinds[k];
        }
    }
    for (size_t k = 0; k < std::size(kinds); ++k) EXPECT_TRUE(seen[k]) << "type " << kinds[k];
}

}  // namespace
