// The solver finds no solution of a shipped level with fewer moves than docs/levels.md gives, and
// the shipped solution is one of the shortest. It searches every level afresh, so it runs in the
// normal build only (label "solver"), not in the sanitizer build.
#include <gtest/gtest.h>

#include "tests/levels/shipped.h"

using namespace shipped;

namespace {

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, SolverFindsNoShorterSolutionThanDocumented) {
    const int n = GetParam();
    const Documented d = documented(n);
    ASSERT_GT(d.moves, 0) << "docs/levels.md has no row for level " << n;
    std::string out;
    ASSERT_EQ(run(std::string("'") + GLIMMERHAUS_SOLVE + "' --level " + std::to_string(n) +
                      " --time 900 --threads 4",
                  out),
              0)
        << out;
    std::smatch m;
    const std::regex header(R"(level \d+ in (\d+) moves \((\d+) pushes)");
    ASSERT_TRUE(std::regex_search(out, m, header)) << out;
    EXPECT_EQ(std::stoi(m[1]), d.moves);
    EXPECT_EQ(std::stoi(m[2]), d.pushes);
    // The shipped solution is one of the shortest.
    const std::string shipped = slurp(solutionPath(n));
    EXPECT_TRUE(std::regex_search(shipped, m, header)) << solutionPath(n);
    EXPECT_EQ(std::stoi(m[1]), d.moves);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, LEVEL_COUNT + 1));

}  // namespace
