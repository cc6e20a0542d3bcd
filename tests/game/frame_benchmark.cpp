// The in-game frame's logic (controller, beam trace, simulation step, heat watch) on a worst-case
// board and a typical one, with no drawing. Heap allocations are counted with a replaced
// operator new and reported per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "game/frame_host.h"
#include "game/input_state.h"
#include "game/play_frame.h"
#include "game/screen_controller.h"
#include "platform/platform.h"
#include "tests/test_world.h"
#include "tests/virtual_clock.h"
#include "world/world.h"

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

Cell& at(int column, int row) {
    return levelGrid.cells[cellIndex(column, row)];
}

void startPlay() {
    resetGameLogic(testWorld, testSession);
    testHost = virtualClockHost();
    gameState.lives = START_LIVES;
    gameState.screen = SCREEN_PLAY;
    gameState.briefing = 0;
}

// A straight beam caught between the turret's reflecting back and a mirror runs its full 5000
// steps every frame, while every other square holds a ball swinging in its own square.
void worstCaseBoard() {
    startPlay();
    for (int i = 0; i < CELL_COUNT; ++i) {
        Cell& c = levelGrid.cells[i];
        c.cellType = CELL_METAL_BALL;
        c.param = ROLL_ON;
        c.motion = MOTION_SLIDING;
        c.velX = (i % 2 == 0) ? 0.5f : -0.5f;
        c.enduranceMax = 100;
        c.endurance = 50;
        c.enduranceRegen = 1;
        c.beamRule = BEAM_REFLECT;
    }
    for (int x = 0; x < GRID_SIZE; ++x) at(x, 10) = Cell{};
    at(1, 10) = Cell{.cellType = CELL_TURRET, .param = 3, .param2 = 1, .beamRule = BEAM_REFLECT};
    at(19, 10) = Cell{.cellType = CELL_FIXED_METAL_BOX, .beamRule = BEAM_REFLECT};
    at(0, 10) = Cell{
        .cellType = CELL_BULLDOZER, .enduranceMax = 100, .endurance = 100, .beamRule = BEAM_STOP};
    beamPath.startBeam();
    dozerState.findBulldozer();
}

// Walls round the edge, a diagonal beam of a couple of dozen steps ending at a balloon, a few
// boxes and balloons, and the bulldozer driving.
void typicalBoard() {
    startPlay();
    const Cell wall{.cellType = CELL_BRICK_WALL, .beamRule = BEAM_STOP};
    for (int i = 0; i < GRID_SIZE; ++i) {
        at(i, 0) = wall;
        at(i, 19) = wall;
        at(0, i) = wall;
        at(19, i) = wall;
    }
    at(2, 2) = Cell{.cellType = CELL_TURRET, .param = 3, .param2 = 2, .beamRule = BEAM_STOP};
    at(12, 15) = Cell{.cellType = CELL_FIXED_METAL_BOX, .beamRule = BEAM_REFLECT};
    for (int k = 0; k < 5; ++k) {
        at(4 + 2 * k, 12) = Cell{.cellType = CELL_METAL_BOX, .beamRule = BEAM_REFLECT};
    }
    for (int k = 0; k < 3; ++k) {
        at(15, 3 + 4 * k) = Cell{.cellType = CELL_BALLOON,
                                 .enduranceMax = 1000000,
                                 .endurance = 1000000,
                                 .enduranceRegen = 2,
                                 .beamRule = BEAM_STOP};
    }
    at(3, 8) = Cell{.cellType = CELL_BULLDOZER,
                    .enduranceMax = 100,
                    .endurance = 100,
                    .enduranceRegen = 1,
                    .beamRule = BEAM_STOP};
    beamPath.startBeam();
    dozerState.findBulldozer();
    keyState.keys[platform::KEY_RIGHT] = 1;
}

void runFrames(benchmark::State& state) {
    for (int i = 0; i < 50; ++i)
        runScreenController(testWorld, testSession, testHost);  // into the steady state
    const long long before = allocations.load();
    for (auto _ : state) {
        runScreenController(testWorld, testSession, testHost);
        benchmark::DoNotOptimize(lastTrace.result);
    }
    const long long made = allocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    state.counters["trace"] = lastTrace.result;
    state.counters["beam_nodes"] = beamPath.nodeCount();
}

void BM_WorstCaseFrame(benchmark::State& state) {
    worstCaseBoard();
    runFrames(state);
}
BENCHMARK(BM_WorstCaseFrame);

void BM_TypicalFrame(benchmark::State& state) {
    typicalBoard();
    runFrames(state);
}
BENCHMARK(BM_TypicalFrame);

// The beam alone on the worst-case board: cut back and traced through its 5000 steps.
void BM_WorstCaseTrace(benchmark::State& state) {
    worstCaseBoard();
    for (auto _ : state) {
        beamPath.resetBeam();
        benchmark::DoNotOptimize(beamPath.traceBeam());
    }
}
BENCHMARK(BM_WorstCaseTrace);

// The simulation step alone on the worst-case board's 380 swinging balls.
void BM_WorstCaseStep(benchmark::State& state) {
    worstCaseBoard();
    for (auto _ : state) {
        levelGrid.stepWorld();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WorstCaseStep);

// Trace and step one after the other, as the frame does them, without the rest of the frame.
void BM_WorstCaseTraceThenStep(benchmark::State& state) {
    worstCaseBoard();
    for (auto _ : state) {
        beamPath.resetBeam();
        benchmark::DoNotOptimize(beamPath.traceBeam());
        levelGrid.stepWorld();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WorstCaseTraceThenStep);

// A copy of the whole world, as the solver makes one per order it tries: the board, the records and
// the beam's nodes in use (all 5001 on the worst-case board, a few dozen on the typical one).
void BM_WorldCopy(benchmark::State& state) {
    if (state.range(0) != 0) {
        worstCaseBoard();
    } else {
        typicalBoard();
    }
    runScreenController(testWorld, testSession, testHost);
    auto copy = std::make_unique<World>();
    for (auto _ : state) {
        *copy = testWorld;
        benchmark::DoNotOptimize(copy->beam.lastNode);
    }
    state.counters["beam_nodes"] = copy->beam.nodeCount();
}
BENCHMARK(BM_WorldCopy)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
