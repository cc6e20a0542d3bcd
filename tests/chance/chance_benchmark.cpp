// What a random player's run costs: one run of each player on a shipped level that luck does not
// complete, so most runs last their full 2400 frames, played on one thread. Reports the frames
// played per second beside the time per run.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tools/chance/chance.h"
#include "world/level_file.h"

namespace {

std::unique_ptr<World> shippedLevel(int n) {
    std::ifstream in(std::string(GLIMMER_BUILD_DIR) + "/data/level" + std::to_string(n) + ".map",
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto world = std::make_unique<World>();
    if (startLevel(*world, n, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) ==
        0) {
        return nullptr;
    }
    world->state.lives = START_LIVES;
    world->state.screen = SCREEN_PLAY;
    return world;
}

void BM_Run(benchmark::State& state) {
    const auto player = static_cast<chance::Player>(state.range(0));
    const auto level = shippedLevel(10);
    if (level == nullptr) {
        state.SkipWithError("data/level10.map does not load");
        return;
    }
    state.SetLabel(chance::playerName(player));
    uint64_t seed = 1;
    int64_t frames = 0;
    for (auto _ : state) {
        const chance::RunOutcome run = chance::playRun(*level, player, seed++, 2400);
        frames += run.frames;
        benchmark::DoNotOptimize(run.completed);
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Run)->DenseRange(0, chance::PLAYER_COUNT - 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
