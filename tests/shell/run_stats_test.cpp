// --stats' figures: the median and 99th percentile by nearest rank.
#include "shell/run_stats.h"

#include <gtest/gtest.h>

namespace {

// Feeds RunStats::percentile small lists with known answers, including a single value and none.
TEST(RunStats, PercentilesByNearestRank) {
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);  // unsorted on purpose
    struct Case {
        std::vector<double> values;
        double fraction;
        double expected;
    };
    // The rank is the fraction times the count, rounded up: 0.5 of three values is 1.5, so the
    // second smallest, 2. Fraction 0 still gives the smallest value, and an empty list gives 0.
    const Case cases[] = {
        {hundred, 0.5, 50},  {hundred, 0.99, 99}, {hundred, 1.0, 100},
        {hundred, 0.0, 1},   {{7}, 0.5, 7},       {{7}, 0.99, 7},
        {{3, 1, 2}, 0.5, 2}, {{1, 2}, 0.5, 1},    {{}, 0.5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunStats::percentile(c.values, c.fraction), c.expected)
            << c.values.size() << " values at " << c.fraction;
    }
}

}  // namespace
