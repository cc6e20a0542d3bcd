#include "tools/solve/solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "game/frame_host.h"
#include "game/play_session.h"
#include "platform/platform.h"

namespace solve {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t ORDER_KEYS[4] = {platform::KEY_UP, platform::KEY_DOWN, platform::KEY_LEFT,
                                   platform::KEY_RIGHT};
constexpr int ORDER_DX[4] = {0, 0, -1, +1};
constexpr int ORDER_DY[4] = {-1, +1, 0, 0};
constexpr const char* ORDER_NAMES[ORDER_COUNT] = {"UP", "DOWN", "LEFT", "RIGHT", "WAIT"};

// States in a layer are expanded in chunks of this many; each chunk's children stay in order.
constexpr size_t CHUNK_STATES = 32;

// One square of a state that differs from the start's: empty floor, a square just like one of
// the start's (a box pushed on and come to rest), or a Cell of its own in the arena.
struct CellDiff {
    uint16_t index;
    uint16_t kind;  // DIFF_EMPTY, DIFF_OWN, or DIFF_START + the start square it equals
};
constexpr uint16_t DIFF_EMPTY = 0;
constexpr uint16_t DIFF_OWN = 1;
constexpr uint16_t DIFF_START = 2;

// The states seen, by hash: open addressing, half full at most (0 stands for an empty slot).
class HashSet {
  public:
    HashSet() : slots_(1u << 16, 0) {}
    bool contains(uint64_t h) const {
        h = h != 0 ? h : 1;
        for (size_t i = h & mask(); slots_[i] != 0; i = (i + 1) & mask()) {
            if (slots_[i] == h) return true;
        }
        return false;
    }
    bool insert(uint64_t h) {
        h = h != 0 ? h : 1;
        if (2 * (count_ + 1) > slots_.size()) grow();
        size_t i = h & mask();
        for (; slots_[i] != 0; i = (i + 1) & mask()) {
            if (slots_[i] == h) return false;
        }
        slots_[i] = h;
        ++count_;
        return true;
    }
    size_t size() const { return count_; }
    size_t bytes() const { return slots_.capacity() * sizeof(uint64_t); }

  private:
    size_t mask() const { return slots_.size() - 1; }
    void grow() {
        std::vector<uint64_t> old(slots_.size() * 2, 0);
        old.swap(slots_);
        for (uint64_t h : old) {
            if (h == 0) continue;
            size_t i = h & mask();
            while (slots_[i] != 0) i = (i + 1) & mask();
            slots_[i] = h;
        }
    }
    std::vector<uint64_t> slots_;
    size_t count_ = 0;
};

// A moment at which the bulldozer can take its next order. The board is kept as the squares
// that differ from the start's; the status record and the clock as they stand.
struct State {
    uint64_t hash = 0;
    uint32_t node = 0;    // this state's number, once it is accepted
    uint32_t parent = 0;  // the number of the state it came from
    uint32_t diffBegin = 0;
    uint32_t diffCount = 0;
    uint32_t cellBegin = 0;  // its first own Cell in the arena
    uint32_t lastSecondTick = 0;
    GameState game;
    int32_t dozerColumn = -1;
    int32_t dozerRow = -1;
    uint8_t heldKey = 0;  // the key still down from the order that led here
    bool goal = false;    // the level is completed
    Step step;            // the order that led here
};

struct Arena {
    std::vector<State> states;
    std::vector<CellDiff> diffs;
    std::vector<Cell> cells;  // the squares of kind DIFF_OWN, in the order of their diffs
    size_t bytes() const {
        return states.capacity() * sizeof(State) + diffs.capacity() * sizeof(CellDiff) +
               cells.capacity() * sizeof(Cell);
    }
};

// How a state's solution is read back: the state it came from and the order.
struct Link {
    uint32_t parent;
    Step step;
};

bool settled(const World& w) {
    const Cell* b = w.dozer.cell();
    return b != nullptr && b->cellType == CELL_BULLDOZER && b->motion == MOTION_REST &&
           b->velX == 0.0f && b->velY == 0.0f;
}

uint64_t mix(uint64_t h, uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// What decides the rest of the game: every square (but the bulldozer's, the balloons' and the
// balls' animation angles, which only the drawing reads), the bulldozer's square and the flags.
// The clock, the play time and the camera are left out: two states equal in all else play on
// alike, whenever they were reached.
uint64_t stateHash(const World& w) {
    const GameState& g = w.state;
    // Four lanes side by side, so the multiplications do not wait on each other; empty squares
    // add nothing, every other square adds its index with its fields.
    uint64_t lane[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                        0x082EFA98EC4E6C89ull};
    lane[0] = mix(lane[0], (uint64_t(uint32_t(g.dead)) << 32) | uint32_t(g.completed));
    lane[1] = mix(lane[1], (uint64_t(uint32_t(g.targetsHit)) << 32) | uint32_t(g.targetsTotal));
    lane[2] = mix(lane[2], (uint64_t(uint32_t(g.turretGone)) << 32) | uint32_t(g.lives));
    lane[3] = mix(lane[3], (uint64_t(uint32_t(w.dozer.column)) << 32) | uint32_t(w.dozer.row));
    for (int i = 0; i < CELL_COUNT; ++i) {
        uint32_t words[16] = {};
        std::memcpy(words, &w.grid.cells[i], sizeof(Cell));
        uint32_t any = 0;
        for (int k = 0; k < 15; ++k) any |= words[k];
        if (any == 0) continue;
        const int32_t type = w.grid.cells[i].cellType;
        if (type == CELL_BULLDOZER || type == CELL_BALLOON || type == CELL_METAL_BALL) {
            words[8] = 0;  // animA
            words[9] = 0;  // animB
        }
        words[15] = static_cast<uint32_t>(i);
        for (int k = 0; k < 16; k += 8) {
            lane[0] = mix(lane[0], (uint64_t(words[k]) << 32) | words[k + 1]);
            lane[1] = mix(lane[1], (uint64_t(words[k + 2]) << 32) | words[k + 3]);
            lane[2] = mix(lane[2], (uint64_t(words[k + 4]) << 32) | words[k + 5]);
            lane[3] = mix(lane[3], (uint64_t(words[k + 6]) << 32) | words[k + 7]);
        }
    }
    return mix(mix(lane[0], lane[1]), mix(lane[2], lane[3]));
}

// Nothing is on its way that could end the level without another order: no fuse burning, no
// explosion going on, no balloon short of its endurance.
bool quiet(const World& w) {
    for (const Cell& c : w.grid.cells) {
        if (c.cellType == CELL_EXPLOSION) return false;
        if (c.enduranceMax == 0) continue;
        if (c.fuse > 0.0f) return false;
        if (c.cellType == CELL_BALLOON && c.endurance < c.enduranceMax) return false;
    }
    return true;
}

enum class OrderResult { TAKEN, REFUSED, DEAD, COMPLETED };

// Plays one order from a state on `w` and `s`: the key that is still down goes up, the order's
// key goes down, and frames run until the bulldozer can take the next order. A wait runs its
// frames with no key down and then on until the bulldozer has settled.
OrderResult playOrder(World& w, PlaySession& s, const FrameHost& host, Order order, uint8_t heldKey,
                      const Options& options, Step& step) {
    std::vector<sim::KeyEvent> events;
    step.completedFrame = 0;
    if (heldKey != 0) events.push_back({.frame = step.startFrame, .code = heldKey, .down = false});
    const bool arrow = order != ORDER_WAIT;
    if (arrow) {
        events.push_back({.frame = step.startFrame, .code = ORDER_KEYS[order], .down = true});
        const int column = w.dozer.column + ORDER_DX[order];
        const int row = w.dozer.row + ORDER_DY[order];
        const int32_t ahead =
            onBoard(column, row) ? w.grid.cells[cellIndex(column, row)].cellType : CELL_EMPTY;
        step.push = ahead == CELL_METAL_BOX || ahead == CELL_POWDER_KEG;
    }
    size_t next = 0;
    const int limit = options.settleLimit + (arrow ? 0 : options.waitFrames);
    for (int n = 0; n < limit; ++n) {
        const int frame = step.startFrame + n;
        sim::runFrame(w, s, host, events, next, frame);
        step.endFrame = frame;
        if (w.state.dead != 0) return OrderResult::DEAD;
        if (w.state.completed != 0) return OrderResult::COMPLETED;
        const bool still = settled(w);
        if (arrow && n == 0 && still) return OrderResult::REFUSED;  // it only turned
        if (still && (arrow || n + 1 >= options.waitFrames)) return OrderResult::TAKEN;
    }
    return OrderResult::REFUSED;  // never settled: the bulldozer is caught bouncing
}

// After an order, what is on its way plays out with every key up: true when that completes the
// level (a balloon the beam has just found bursts a few frames later), with the frame it did.
bool completesByItself(const World& w, const PlaySession& s, const FrameHost& host,
                       const Step& step, uint8_t heldKey, const Options& options,
                       int& completedFrame) {
    if (quiet(w)) return false;
    auto world = std::make_unique<World>(w);
    PlaySession session = s;
    std::vector<sim::KeyEvent> release;
    if (heldKey != 0)
        release.push_back({.frame = step.endFrame + 1, .code = heldKey, .down = false});
    size_t next = 0;
    for (int n = 1; n <= options.coastFrames; ++n) {
        const int frame = step.endFrame + n;
        sim::runFrame(*world, session, host, release, next, frame);
        if (world->state.dead != 0) return false;
        if (world->state.completed != 0) {
            completedFrame = frame;
            return true;
        }
        if (quiet(*world)) return false;
    }
    return false;
}

// The worlds one expanding thread works on.
struct Worker {
    World base;   // the state being expanded
    World trial;  // one order played from it
};

class Search {
  public:
    Search(const World& level, const Options& options) : options_(options), level_(level) {
        threads_ = options.threads > 0 ? options.threads
                                       : static_cast<int>(std::thread::hardware_concurrency());
        if (threads_ < 1) threads_ = 1;
        level_.grid.sounds = nullptr;
    }

    Result run() {
        started_ = Clock::now();
        Result result;
        if (!makeRoot(result)) return finish(result);
        while (!frontier_.states.empty()) {
            std::vector<Arena> chunks = expandLayer();
            // A layer cut short by the budget is not taken in: the budget ends the search now.
            const bool found = stop_.load() == 0 && acceptLayer(chunks, result);
            if (found) {
                result.outcome = Outcome::SOLVED;
                return finish(result);
            }
            if (stop_.load() != 0) {
                result.outcome = stop_.load() == 1 ? Outcome::OUT_OF_TIME : Outcome::OUT_OF_MEMORY;
                return finish(result);
            }
        }
        result.outcome = Outcome::NO_SOLUTION;
        return finish(result);
    }

  private:
    // The start: the level as loaded, the first frame played with SPACE down to close the dialog.
    bool makeRoot(Result& result) {
        World& w = start_;
        w = level_;
        PlaySession session;
        const std::vector<sim::KeyEvent> space = {
            {.frame = 1, .code = platform::KEY_SPACE, .down = true}};
        size_t next = 0;
        sim::runFrame(w, session, host_, space, next, 1);
        result.states = 1;
        if (w.state.completed != 0 && w.state.dead == 0) {
            result.outcome = Outcome::SOLVED;  // it wins by itself
            result.frames = 1;
            return false;
        }
        if (w.state.dead != 0 || w.dozer.cell() == nullptr ||
            w.dozer.cell()->cellType != CELL_BULLDOZER) {
            result.outcome = Outcome::NOT_PLAYABLE;
            return false;
        }
        // One start square of each kind of content: what a pushed object is compared with.
        for (int i = 0; i < CELL_COUNT; ++i) {
            const Cell& c = w.grid.cells[i];
            if (sameCell(c, Cell{}) || c.cellType == CELL_BULLDOZER || c.cellType == CELL_BALLOON) {
                continue;
            }
            bool seen = false;
            for (int k : startKinds_) seen = seen || sameCell(c, w.grid.cells[k]);
            if (!seen) startKinds_.push_back(i);
        }
        State root;
        root.hash = stateHash(w);
        root.game = w.state;
        root.dozerColumn = w.dozer.column;
        root.dozerRow = w.dozer.row;
        root.lastSecondTick = session.lastSecondTick;
        root.heldKey = platform::KEY_SPACE;
        root.step.endFrame = 1;
        frontier_.states.push_back(root);
        visited_.insert(root.hash);
        links_.push_back(Link{0, Step{}});
        return true;
    }

    void restore(World& w, PlaySession& s, const State& st, const Arena& arena) const {
        w = start_;
        uint32_t own = st.cellBegin;
        for (uint32_t i = 0; i < st.diffCount; ++i) {
            const CellDiff& d = arena.diffs[st.diffBegin + i];
            Cell& c = w.grid.cells[d.index];
            if (d.kind == DIFF_EMPTY) {
                c = Cell{};
            } else if (d.kind == DIFF_OWN) {
                c = arena.cells[own++];
            } else {
                c = start_.grid.cells[d.kind - DIFF_START];
            }
        }
        w.state = st.game;
        w.dozer.column = st.dozerColumn;
        w.dozer.row = st.dozerRow;
        s = PlaySession{};
        s.lastSecondTick = st.lastSecondTick;
        if (st.heldKey != 0) {
            s.keys.keys[st.heldKey] = 1;
            s.keys.prevKeys[st.heldKey] = 1;
        }
    }

    void keep(Arena& out, uint64_t hash, const World& w, const PlaySession& s, const State& parent,
              const Step& step, bool goal) const {
        State child;
        child.hash = hash;
        child.parent = parent.node;
        child.diffBegin = static_cast<uint32_t>(out.diffs.size());
        child.cellBegin = static_cast<uint32_t>(out.cells.size());
        for (int i = 0; i < CELL_COUNT; ++i) {
            const Cell& c = w.grid.cells[i];
            if (sameCell(c, start_.grid.cells[i])) continue;
            out.diffs.push_back(CellDiff{static_cast<uint16_t>(i), diffKind(c)});
            if (out.diffs.back().kind == DIFF_OWN) out.cells.push_back(c);
        }
        child.diffCount = static_cast<uint32_t>(out.diffs.size()) - child.diffBegin;
        child.lastSecondTick = s.lastSecondTick;
        child.game = w.state;
        child.dozerColumn = w.dozer.column;
        child.dozerRow = w.dozer.row;
        child.heldKey = step.order == ORDER_WAIT ? 0 : ORDER_KEYS[step.order];
        child.goal = goal;
        child.step = step;
        out.states.push_back(child);
    }

    static bool sameCell(const Cell& a, const Cell& b) {
        return std::memcmp(&a, &b, sizeof(Cell)) == 0;
    }

    // How a square that differs from the start's is kept.
    uint16_t diffKind(const Cell& c) const {
        if (sameCell(c, Cell{})) return DIFF_EMPTY;
        for (int index : startKinds_) {
            if (sameCell(c, start_.grid.cells[index]))
                return static_cast<uint16_t>(DIFF_START + index);
        }
        return DIFF_OWN;
    }

    void expandState(Worker& worker, const State& st, Arena& out) const {
        PlaySession base;
        restore(worker.base, base, st, frontier_);
        const bool canDrive = settled(worker.base);
        for (int o = 0; o < ORDER_COUNT; ++o) {
            const Order order = static_cast<Order>(o);
            if (order == ORDER_WAIT ? options_.waitFrames <= 0 : !canDrive) continue;
            worker.trial = worker.base;
            PlaySession session = base;
            Step step;
            step.order = order;
            step.startFrame = st.step.endFrame + 1;
            const OrderResult r =
                playOrder(worker.trial, session, host_, order, st.heldKey, options_, step);
            if (r == OrderResult::REFUSED || r == OrderResult::DEAD) continue;
            const uint64_t hash = stateHash(worker.trial);
            if (r == OrderResult::TAKEN && visited_.contains(hash)) continue;
            int completedFrame = step.endFrame;
            const uint8_t key = order == ORDER_WAIT ? 0 : ORDER_KEYS[order];
            const bool goal =
                r == OrderResult::COMPLETED || completesByItself(worker.trial, session, host_, step,
                                                                 key, options_, completedFrame);
            step.completedFrame = completedFrame;
            keep(out, hash, worker.trial, session, st, step, goal);
        }
    }

    // Plays every order from every state of the frontier, on all threads. The visited set is only
    // read here; each chunk of states writes its children to its own arena.
    std::vector<Arena> expandLayer() {
        const size_t count = frontier_.states.size();
        const size_t chunkCount = (count + CHUNK_STATES - 1) / CHUNK_STATES;
        std::vector<Arena> chunks(chunkCount);
        std::atomic<size_t> nextChunk{0};
        std::atomic<size_t> chunkBytes{0};
        std::atomic<uint64_t> expanded{0};
        const size_t heldBytes = fixedBytes();
        auto work = [&] {
            auto worker = std::make_unique<Worker>();
            for (;;) {
                const size_t c = nextChunk.fetch_add(1);
                if (c >= chunkCount || stop_.load() != 0) return;
                const size_t end = std::min(count, (c + 1) * CHUNK_STATES);
                for (size_t i = c * CHUNK_STATES; i < end; ++i) {
                    if (overTime()) {
                        stop_.store(1);
                        return;
                    }
                    expandState(*worker, frontier_.states[i], chunks[c]);
                    expanded.fetch_add(1);
                }
                const size_t total = chunkBytes.fetch_add(chunks[c].bytes()) + chunks[c].bytes();
                if (heldBytes + total > options_.memoryBytes) stop_.store(2);
                notePeak(heldBytes + total);
            }
        };
        std::vector<std::thread> pool;
        const size_t threadCount = std::min<size_t>(static_cast<size_t>(threads_), chunkCount);
        for (size_t t = 1; t < threadCount; ++t) pool.emplace_back(work);
        work();
        for (std::thread& t : pool) t.join();
        expanded_ += expanded.load();
        return chunks;
    }

    // Takes the children in frontier order: the first to reach a state keeps it, and the first
    // completed level in this order is the solution. True when one was found.
    bool acceptLayer(std::vector<Arena>& chunks, Result& result) {
        Arena next;
        for (Arena& chunk : chunks) {
            for (State& child : chunk.states) {
                if (!visited_.insert(child.hash)) continue;
                child.node = static_cast<uint32_t>(links_.size());
                links_.push_back(Link{child.parent, child.step});
                if (child.goal) {
                    readSolution(child.node, result);
                    return true;
                }
                const uint32_t begin = static_cast<uint32_t>(next.diffs.size());
                const auto diffs = chunk.diffs.begin() + child.diffBegin;
                next.diffs.insert(next.diffs.end(), diffs, diffs + child.diffCount);
                const uint32_t own = static_cast<uint32_t>(
                    std::count_if(diffs, diffs + child.diffCount,
                                  [](const CellDiff& d) { return d.kind == DIFF_OWN; }));
                const uint32_t cellBegin = static_cast<uint32_t>(next.cells.size());
                const auto cells = chunk.cells.begin() + child.cellBegin;
                next.cells.insert(next.cells.end(), cells, cells + own);
                child.diffBegin = begin;
                child.cellBegin = cellBegin;
                next.states.push_back(child);
            }
            chunk = Arena{};
            if (fixedBytes() + next.bytes() > options_.memoryBytes) stop_.store(2);
        }
        frontier_ = std::move(next);
        notePeak(fixedBytes());
        return false;
    }

    void readSolution(uint32_t node, Result& result) const {
        for (uint32_t n = node; n != 0; n = links_[n].parent)
            result.steps.push_back(links_[n].step);
        std::reverse(result.steps.begin(), result.steps.end());
        result.frames = result.steps.back().completedFrame;
    }

    size_t fixedBytes() const {
        return visited_.bytes() + links_.capacity() * sizeof(Link) + frontier_.bytes();
    }
    void notePeak(size_t bytes) {
        size_t seen = peak_.load();
        while (bytes > seen && !peak_.compare_exchange_weak(seen, bytes)) {
        }
    }
    bool overTime() const {
        return std::chrono::duration<double>(Clock::now() - started_).count() > options_.seconds;
    }

    Result& finish(Result& result) {
        result.states = std::max<uint64_t>(result.states, visited_.size());
        result.expanded = expanded_;
        result.peakBytes = peak_.load();
        result.seconds = std::chrono::duration<double>(Clock::now() - started_).count();
        if (result.outcome == Outcome::SOLVED) {
            result.verified = replayCompletes(level_, keyEvents(result), result.frames);
        }
        return result;
    }

    Options options_;
    World level_;
    World start_;
    int threads_ = 1;
    const FrameHost host_ = sim::virtualClockHost();
    Arena frontier_;
    HashSet visited_;
    std::vector<int> startKinds_;
    std::vector<Link> links_;
    std::atomic<int> stop_{0};  // 1: out of time, 2: out of memory
    std::atomic<size_t> peak_{0};
    uint64_t expanded_ = 0;
    Clock::time_point started_;
};

}  // namespace

int Result::moves() const {
    return static_cast<int>(std::count_if(steps.begin(), steps.end(),
                                          [](const Step& s) { return s.order != ORDER_WAIT; }));
}
int Result::pushes() const {
    return static_cast<int>(
        std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.push; }));
}
int Result::waits() const {
    return static_cast<int>(steps.size()) - moves();
}

Result solve(const World& level, const Options& options) {
    auto search = std::make_unique<Search>(level, options);
    return search->run();
}

std::vector<sim::KeyEvent> keyEvents(const Result& result) {
    std::vector<sim::KeyEvent> events = {{.frame = 1, .code = platform::KEY_SPACE, .down = true}};
    uint8_t held = platform::KEY_SPACE;
    for (const Step& s : result.steps) {
        if (held != 0) events.push_back({.frame = s.startFrame, .code = held, .down = false});
        held = s.order == ORDER_WAIT ? 0 : ORDER_KEYS[s.order];
        if (held != 0) events.push_back({.frame = s.startFrame, .code = held, .down = true});
    }
    // The last key goes up when its order ends, even if the level completes only later.
    if (held != 0 && !result.steps.empty()) {
        events.push_back({.frame = result.steps.back().endFrame + 1, .code = held, .down = false});
    }
    return events;
}

std::string keyScript(const Result& result, int levelNumber) {
    char line[256];
    std::string out;
    std::snprintf(line, sizeof line,
                  "# glimmerhaus-solve: level %d in %d moves (%d pushes, %d waits), %d frames\n"
                  "# %llu states explored in %.2f s\n"
                  "# replay: glimmerhaus-sim --level %d --frames %d --keys FILE\n",
                  levelNumber, result.moves(), result.pushes(), result.waits(), result.frames,
                  static_cast<unsigned long long>(result.states), result.seconds, levelNumber,
                  result.frames);
    out += line;
    for (const Step& s : result.steps) {
        std::snprintf(line, sizeof line, "# %s%s, frames %d to %d\n", ORDER_NAMES[s.order],
                      s.push ? " (push)" : "", s.startFrame, s.endFrame);
        out += line;
    }
    const char* names[256] = {};
    names[platform::KEY_SPACE] = "SPACE";
    for (int o = 0; o < 4; ++o) names[ORDER_KEYS[o]] = ORDER_NAMES[o];
    for (const sim::KeyEvent& e : keyEvents(result)) {
        std::snprintf(line, sizeof line, "%d %s %s\n", e.frame, names[e.code],
                      e.down ? "down" : "up");
        out += line;
    }
    return out;
}

bool replayCompletes(const World& level, const std::vector<sim::KeyEvent>& events, int frames) {
    auto world = std::make_unique<World>(level);
    world->grid.sounds = nullptr;
    PlaySession session;
    const FrameHost host = sim::virtualClockHost();
    size_t next = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        sim::runFrame(*world, session, host, events, next, frame);
    }
    return world->state.completed != 0 && world->state.dead == 0;
}

}  // namespace solve
