// What the undo history costs: the memory held after 1000 orders, on each shipped level played by
// a bulldozer driving and pushing at random (never into its death or the level's end), and on a
// board where every square moves every frame; and the time one undo takes. The heap is measured
// by a replaced operator new that keeps the size of every block it hands out.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "game/frame_host.h"
#include "game/input_state.h"
#include "game/play_frame.h"
#include "game/screen_controller.h"
#include "game/undo_history.h"
#include "platform/data_file.h"
#include "platform/platform.h"
#include "tests/test_world.h"
#include "tests/virtual_clock.h"
#include "world/level_file.h"
#include "world/world.h"

namespace {
std::atomic<long long> liveBytes{0};
constexpr std::size_t HEADER = alignof(std::max_align_t);
}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size + HEADER);
    if (block == nullptr) throw std::bad_alloc();
    std::memcpy(block, &size, sizeof size);
    liveBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    return static_cast<char*>(block) + HEADER;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    void* block = static_cast<char*>(p) - HEADER;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    liveBytes.fetch_sub(static_cast<long long>(size), std::memory_order_relaxed);
    std::free(block);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

constexpr int ORDERS = 1000;

void livePlay() {
    gameState.lives = START_LIVES;
    gameState.screen = SCREEN_PLAY;
    gameState.briefing = 0;
}

bool loadShippedLevel(int n) {
    resetGameLogic(testWorld, testSession);
    virtualClockMs = 0;
    const std::string path =
        std::string(GLIMMER_BUILD_DIR) + "/data/level" + std::to_string(n) + ".map";
    static unsigned char bytes[LEVEL_FILE_SIZE];
    size_t got = 0;
    if (platform::readDataFileStart(path.c_str(), bytes, sizeof bytes, got) !=
            platform::DataFileStatus::Read ||
        startLevel(testWorld, n, bytes, got) == 0) {
        return false;
    }
    livePlay();
    return true;
}

// Every square but the bulldozer's row a ball swinging in its own square and regaining heat:
// every frame changes some field of 380 squares.
void everythingMovesBoard() {
    resetGameLogic(testWorld, testSession);
    virtualClockMs = 0;
    for (int i = 0; i < CELL_COUNT; ++i) {
        Cell& c = levelGrid.cells[i];
        c.cellType = CELL_METAL_BALL;
        c.param = ROLL_ON;
        c.motion = MOTION_SLIDING;
        c.velX = (i % 2 == 0) ? 0.5f : -0.5f;
        c.enduranceMax = 1000000;
        c.endurance = 1;
        c.enduranceRegen = 1;
        c.beamRule = BEAM_REFLECT;
    }
    for (int x = 0; x < GRID_SIZE; ++x) levelGrid.cells[cellIndex(x, 10)] = Cell{};
    levelGrid.cells[cellIndex(0, 10)] = Cell{
        .cellType = CELL_BULLDOZER, .enduranceMax = 100, .endurance = 100, .beamRule = BEAM_STOP};
    beamPath.startBeam();
    dozerState.findBulldozer();
    livePlay();
}

constexpr uint8_t ARROWS[4] = {platform::KEY_UP, platform::KEY_DOWN, platform::KEY_LEFT,
                               platform::KEY_RIGHT};

bool atRest(const World& w) {
    const Cell* b = w.dozer.cell();
    return b != nullptr && b->motion <= 0 && b->velX == 0.0f && b->velY == 0.0f;
}

// One arrow tapped, then frames until the bulldozer has come to rest again.
void drive(World& w, PlaySession& s, const FrameHost& host, uint8_t key) {
    s.keys.keys[key] = 1;
    runScreenController(w, s, host);
    s.keys.keys[key] = 0;
    for (int f = 0; f < 40 && !atRest(w); ++f) runScreenController(w, s, host);
}

// Whether the order moves the bulldozer and leaves it alive, with the level still unfinished,
// a second after: tried on a copy of the world, with no history.
bool safeOrder(uint8_t key, const FrameHost& host) {
    static World trial;
    trial = testWorld;
    PlaySession session = testSession;
    session.undo = nullptr;
    const int column = trial.dozer.column, row = trial.dozer.row;
    drive(trial, session, host, key);
    const bool moved = trial.dozer.column != column || trial.dozer.row != row;
    for (int f = 0; f < 33; ++f) runScreenController(trial, session, host);
    return moved && trial.state.dead == 0 && trial.state.completed == 0;
}

// Orders until the history holds ORDERS of them (or, where it forgets the oldest, until ORDERS
// more have been taken), each arrow chosen at random among the safe ones (every one, without
// `lookAhead`); a bulldozer left with no safe order takes orders back. False when that does not
// get it out either.
bool playOrders(uint32_t seed, bool lookAhead) {
    const FrameHost host = virtualClockHost();
    uint32_t random = seed;
    int stuck = 0;
    int taken = 0;
    while (testUndoHistory.steps() < ORDERS && taken < 2 * ORDERS && stuck < 1000) {
        bool moved = false;
        random = random * 1664525u + 1013904223u;
        for (int k = 0; k < 4 && !moved; ++k) {
            const uint8_t key = ARROWS[((random >> 16) + static_cast<uint32_t>(k)) % 4];
            if (lookAhead && !safeOrder(key, host)) continue;
            const int before = testUndoHistory.steps();
            drive(testWorld, testSession, host, key);
            moved = testUndoHistory.steps() != before;  // a turn against a wall is no order
            if (moved) ++taken;
        }
        if (!moved) {
            // Nothing safe: take some orders back (more each time it comes to this, so that the
            // walk does not go round the same way), or at the level's start wait a second.
            ++stuck;
            bool tookBack = false;
            for (int k = 0; k < 1 + stuck % 5; ++k)
                tookBack = testUndoHistory.undo(testWorld) || tookBack;
            if (!tookBack) {
                for (int f = 0; f < 33; ++f) runScreenController(testWorld, testSession, host);
            }
        }
    }
    return testUndoHistory.steps() == ORDERS || taken == 2 * ORDERS;
}

// The history's memory after ORDERS orders (on a board where it keeps fewer, after 2 * ORDERS
// and with as many as it keeps): its heap (measured by the allocator; a level load
// gives the last level's back) and the two whole boards it keeps in place. Then every order is
// taken back, as a check.
void measure(benchmark::State& state, bool (*setUp)(int), int argument, bool lookAhead) {
    long long heap = 0;
    size_t changes = 0;
    int steps = 0;
    bool played = true;
    for (auto _ : state) {
        state.PauseTiming();
        played = setUp(argument);
        const long long before = liveBytes.load();
        state.ResumeTiming();
        played = played && playOrders(static_cast<uint32_t>(argument) * 7919u + 1u, lookAhead);
        heap = liveBytes.load() - before;
        changes = testUndoHistory.changeBytes();
        steps = testUndoHistory.steps();
        state.PauseTiming();
        while (testUndoHistory.undo(testWorld)) {
        }
        state.ResumeTiming();
    }
    if (!played) {
        state.SkipWithError("the bulldozer found no way to 1000 orders");
        return;
    }
    state.counters["orders_kept"] = steps;
    state.counters["bytes_per_order"] = static_cast<double>(changes) / steps;
    const double fixed = static_cast<double>(sizeof(UndoHistory));
    state.counters["changes_KiB"] = static_cast<double>(changes) / 1024.0;
    state.counters["heap_KiB"] = static_cast<double>(heap) / 1024.0;
    state.counters["boards_KiB"] = fixed / 1024.0;
    state.counters["total_MiB"] = (static_cast<double>(heap) + fixed) / (1024.0 * 1024.0);
}

void BM_ThousandOrdersOnShippedLevel(benchmark::State& state) {
    measure(
        state, [](int n) { return loadShippedLevel(n); }, static_cast<int>(state.range(0)), true);
}
BENCHMARK(BM_ThousandOrdersOnShippedLevel)
    ->DenseRange(1, 11)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ThousandOrdersEverythingMoves(benchmark::State& state) {
    measure(
        state,
        [](int) {
            everythingMovesBoard();
            return true;
        },
        0, false);
}
BENCHMARK(BM_ThousandOrdersEverythingMoves)->Iterations(1)->Unit(benchmark::kMillisecond);

// One undo: the newest order point written back and the one before it rebuilt from its changes.
void BM_OneUndo(benchmark::State& state) {
    loadShippedLevel(2);
    playOrders(11, true);
    for (auto _ : state) {
        if (testUndoHistory.steps() == 0) {
            state.PauseTiming();
            loadShippedLevel(2);
            playOrders(11, true);
            state.ResumeTiming();
        }
        testUndoHistory.undo(testWorld);
        benchmark::DoNotOptimize(testWorld.dozer.column);
    }
}
BENCHMARK(BM_OneUndo);

}  // namespace
BENCHMARK_MAIN();
