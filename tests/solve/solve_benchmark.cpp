// glimmerhaus-solve's search on shipped levels, on one thread, both ways: every order played
// frame by frame ("played"), and the orders of a still board computed on it ("computed"). Both
// explore the same states and find the same solution; the counter states_per_s is the figure.
//   solve_benchmark [--benchmark_filter=...]   (run from anywhere: the levels come from the build)
#include <benchmark/benchmark.h>

#include "tests/solve/shipped_level.h"
#include "tools/solve/solver.h"

namespace {

void solveLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto world = loadShippedLevel(level);
    if (world == nullptr) {
        state.SkipWithError("the level file cannot be loaded");
        return;
    }
    solve::Options options;
    options.threads = 1;
    options.seconds = 3600.0;  // level 11 with every order played takes over ten minutes
    options.shortcuts = state.range(1) != 0;
    uint64_t states = 0;
    for (auto _ : state) {
        const solve::Result r = solve::solve(*world, options);
        if (r.outcome != solve::Outcome::SOLVED || !r.verified) {
            state.SkipWithError("the level was not solved");
            return;
        }
        states += r.states;
        state.counters["orders"] = static_cast<double>(r.steps.size());
        state.counters["computed"] = static_cast<double>(r.computed);
    }
    state.counters["states"] =
        static_cast<double>(states) / static_cast<double>(state.iterations());
    state.counters["states_per_s"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}

// Levels 8 and 11, each played and computed in turn.
BENCHMARK(solveLevel)
    ->ArgNames({"level", "computed"})
    ->ArgsProduct({{8, 11}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
