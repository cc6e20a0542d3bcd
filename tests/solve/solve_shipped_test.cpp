// Every shipped level searched twice: every order played frame by frame, and the orders of still
// boards computed on the board, each computed order played as well and compared. Both searches
// must explore the same states and find the same solution, and no computed order may differ
// from its play.
#include <gtest/gtest.h>

#include "game/screen_controller.h"
#include "tests/solve/shipped_level.h"
#include "tools/solve/solver.h"

namespace {

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, ComputedOrdersExploreWhatPlayedOrdersDo) {
    const int level = GetParam();
    const auto world = loadShippedLevel(level);
    ASSERT_NE(world, nullptr) << "level " << level;

    solve::Options options;
    options.threads = 4;
    options.seconds = 2400.0;
    options.shortcuts = false;
    const solve::Result played = solve::solve(*world, options);
    options.shortcuts = true;
    options.checkShortcuts = true;
    const solve::Result computed = solve::solve(*world, options);

    ASSERT_EQ(played.outcome, solve::Outcome::SOLVED);
    EXPECT_EQ(computed.outcome, played.outcome);
    EXPECT_TRUE(computed.verified);
    EXPECT_EQ(computed.shortcutFaults, 0u);
    EXPECT_EQ(computed.states, played.states);
    EXPECT_EQ(computed.frames, played.frames);
    ASSERT_EQ(computed.steps.size(), played.steps.size());
    for (size_t i = 0; i < played.steps.size(); ++i) {
        EXPECT_EQ(computed.steps[i].order, played.steps[i].order) << "order " << i;
        EXPECT_EQ(computed.steps[i].endFrame, played.steps[i].endFrame) << "order " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, BRIEFED_LEVEL_COUNT + 1));

}  // namespace
