#include "tools/solve/solver.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <bitset>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <unordered_map>

#include "game/frame_host.h"
#include "game/play_frame.h"
#include "game/play_session.h"
#include "platform/platform.h"
#include "world/step_world.h"
#include "world/wrap_add.h"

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

uint32_t bits(float v) {
    return std::bit_cast<uint32_t>(v);
}

// Compared as words, not by a call: the search compares squares most of all.
bool sameCell(const Cell& a, const Cell& b) {
    uint64_t x[7], y[7];
    uint32_t xLast = 0, yLast = 0;
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    std::memcpy(&xLast, reinterpret_cast<const char*>(&a) + sizeof x, sizeof xLast);
    std::memcpy(&yLast, reinterpret_cast<const char*>(&b) + sizeof y, sizeof yLast);
    uint64_t differ = xLast ^ yLast;
    for (int k = 0; k < 7; ++k) differ |= x[k] ^ y[k];
    return differ == 0;
}
static_assert(sizeof(Cell) == 7 * sizeof(uint64_t) + sizeof(uint32_t));

uint64_t mix(uint64_t h, uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// A full avalanche at the end, so that the squares' hashes can be added up.
uint64_t finish64(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

// Only the drawing reads these squares' two animation angles (the bulldozer's heading, the
// balloons' bob, the balls' roll).
bool animated(int32_t type) {
    return type == CELL_BULLDOZER || type == CELL_BALLOON || type == CELL_METAL_BALL;
}

// A square as the rules read it: its animation angles left out.
Cell ruleFields(const Cell& c) {
    Cell r = c;
    if (animated(r.cellType)) {
        r.animA = 0.0f;
        r.animB = 0.0f;
    }
    return r;
}

bool sameRules(const Cell& a, const Cell& b) {
    return sameCell(ruleFields(a), ruleFields(b));
}

// Two worlds alike in all the rules read: the squares, the bulldozer's record, the status.
bool sameWorld(const World& a, const World& b) {
    if (a.dozer.column != b.dozer.column || a.dozer.row != b.dozer.row ||
        std::memcmp(&a.state, &b.state, sizeof(GameState)) != 0) {
        return false;
    }
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (!sameRules(a.grid.cells[i], b.grid.cells[i])) return false;
    }
    return true;
}

// One square's share of a state's hash: 0 for empty floor, else its index and the fields the
// rules read, mixed in four lanes side by side so the multiplications do not wait on each other.
uint64_t cellHash(int index, const Cell& c) {
    uint32_t words[16] = {};
    std::memcpy(words, &c, sizeof(Cell));
    uint32_t any = 0;
    for (int k = 0; k < 15; ++k) any |= words[k];
    if (any == 0) return 0;
    if (animated(c.cellType)) {
        words[8] = 0;  // animA
        words[9] = 0;  // animB
    }
    words[15] = static_cast<uint32_t>(index);
    uint64_t lane[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                        0x082EFA98EC4E6C89ull};
    for (int k = 0; k < 16; k += 8) {
        lane[0] = mix(lane[0], (uint64_t(words[k]) << 32) | words[k + 1]);
        lane[1] = mix(lane[1], (uint64_t(words[k + 2]) << 32) | words[k + 3]);
        lane[2] = mix(lane[2], (uint64_t(words[k + 4]) << 32) | words[k + 5]);
        lane[3] = mix(lane[3], (uint64_t(words[k + 6]) << 32) | words[k + 7]);
    }
    return finish64(mix(mix(lane[0], lane[1]), mix(lane[2], lane[3])));
}

// The status flags' and the bulldozer square's share.
uint64_t flagsHash(const GameState& g, int column, int row) {
    uint64_t h = 0xB7E151628AED2A6Bull;
    h = mix(h, (uint64_t(uint32_t(g.dead)) << 32) | uint32_t(g.completed));
    h = mix(h, (uint64_t(uint32_t(g.targetsHit)) << 32) | uint32_t(g.targetsTotal));
    h = mix(h, (uint64_t(uint32_t(g.turretGone)) << 32) | uint32_t(g.lives));
    h = mix(h, (uint64_t(uint32_t(column)) << 32) | uint32_t(row));
    return finish64(h);
}

// What decides the rest of the game: every square as the rules read it, the bulldozer's square
// and the flags. The clock, the play time and the camera are left out: two states equal in all
// else play on alike, whenever they were reached. A sum of the squares' shares, so a state that
// differs from another in two squares gets its hash from the other's in two steps.
uint64_t stateHash(const World& w) {
    uint64_t h = flagsHash(w.state, w.dozer.column, w.dozer.row);
    for (int i = 0; i < CELL_COUNT; ++i) h += cellHash(i, w.grid.cells[i]);
    return h;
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

// The in-game frame's clocks over frames first .. last, as the frame counts them: the shared
// spin, and a second of play whenever 1000 ms have passed since the last one counted.
void advanceClocks(GameState& g, uint32_t& lastSecondTick, int first, int last) {
    for (int frame = first; frame <= last; ++frame) {
        g.spinAngle += 1.0f;
        const uint32_t tick = FRAME_MINIMUM_MS * static_cast<uint32_t>(frame - 1);
        if (tick - lastSecondTick >= 1000u && g.dead == 0 && g.completed == 0 && g.briefing == 0) {
            lastSecondTick = tick;
            g.elapsedSeconds = wrapAdd(g.elapsedSeconds, 1);
        }
    }
}

// PENDING: the order goes on after the frames asked for.
enum class OrderResult { TAKEN, REFUSED, DEAD, COMPLETED, PENDING };

// What a play of an order tells besides its outcome, for learning a drive from it: the frame of
// the order after which the bulldozer first stood in another square, and its square after each
// frame.
struct PlayTrace {
    int arrival = 0;
    std::vector<Cell> path;
    int watched = -1;        // a square to watch: the one a pushed object goes to
    int watchedType = 0;     // the object's type
    int watchedArrival = 0;  // the frame of the order after which the object stood there
};

// Plays one order from a state on `w` and `s`: the key that is still down goes up, the order's
// key goes down, and frames run until the bulldozer can take the next order. A wait runs its
// frames with no key down and then on until the bulldozer has settled. `trace`, if given, gets
// what the play tells of the drive. With `done` > 0 the order's first `done` frames have gone
// by already (worked out on the board, its key down in `s`), and it goes on from there; with
// `until` > 0 it stops after that many of its frames.
OrderResult playOrder(World& w, PlaySession& s, const FrameHost& host, Order order, uint8_t heldKey,
                      const Options& options, Step& step, PlayTrace* trace = nullptr, int done = 0,
                      int until = 0) {
    const int startColumn = w.dozer.column;
    const int startRow = w.dozer.row;
    sim::KeyEvent events[2];
    size_t eventCount = 0;
    step.completedFrame = 0;
    if (heldKey != 0 && done == 0)
        events[eventCount++] = {.frame = step.startFrame, .code = heldKey, .down = false};
    const bool arrow = order != ORDER_WAIT;
    if (arrow && done == 0) {
        events[eventCount++] = {.frame = step.startFrame, .code = ORDER_KEYS[order], .down = true};
        const int column = w.dozer.column + ORDER_DX[order];
        const int row = w.dozer.row + ORDER_DY[order];
        const int32_t ahead =
            onBoard(column, row) ? w.grid.cells[cellIndex(column, row)].cellType : CELL_EMPTY;
        step.push = ahead == CELL_METAL_BOX || ahead == CELL_POWDER_KEG;
    }
    const std::vector<sim::KeyEvent> keys(events, events + eventCount);
    size_t next = 0;
    const int limit = options.settleLimit + (arrow ? 0 : options.waitFrames);
    for (int n = done; n < limit; ++n) {
        const int frame = step.startFrame + n;
        sim::runFrame(w, s, host, keys, next, frame);
        step.endFrame = frame;
        if (w.state.dead != 0) return OrderResult::DEAD;
        if (w.state.completed != 0) return OrderResult::COMPLETED;
        if (trace != nullptr) {
            if (trace->arrival == 0 && (w.dozer.column != startColumn || w.dozer.row != startRow))
                trace->arrival = n + 1;
            trace->path.push_back(w.dozer.cell() != nullptr ? *w.dozer.cell() : Cell{});
            if (trace->watched >= 0 && trace->watchedArrival == 0 &&
                w.grid.cells[trace->watched].cellType == trace->watchedType) {
                trace->watchedArrival = n + 1;
            }
        }
        const bool still = settled(w);
        if (arrow && n == 0 && still) return OrderResult::REFUSED;  // it only turned
        if (still && (arrow || n + 1 >= options.waitFrames)) return OrderResult::TAKEN;
        if (n + 1 == until) return OrderResult::PENDING;
    }
    return OrderResult::REFUSED;  // never settled: the bulldozer is caught bouncing
}

// Whether nothing on the board can ever light a fuse, with every key up: nothing moves, no fuse
// burns, every square with a heat capacity keeps some endurance and does not lose it by itself,
// and the beam (traced on `scratch`, a copy of the world) heats nothing. Explosions going on are
// allowed: they only play out in their own square, and the beam crosses one as it crosses the
// floor it leaves. Then no balloon can burst, and playing on cannot complete the level.
bool cannotLight(const World& w, World& scratch) {
    for (const Cell& c : w.grid.cells) {
        if (c.motion != MOTION_REST || bits(c.velX) != 0 || bits(c.velY) != 0) return false;
        if (c.enduranceMax == 0) continue;
        if (bits(c.fuse) != 0 || c.endurance <= 0) return false;
        if (c.endurance < c.enduranceMax && c.enduranceRegen < 0) return false;
    }
    if (w.state.turretGone != 0) return true;
    scratch.beam.resetBeam();
    scratch.beam.traceBeam();
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (scratch.grid.cells[i].endurance != w.grid.cells[i].endurance) return false;
    }
    return true;
}

// The world playing on with every key up after an order, from the order's n-th frame after its
// end (the key still down from it goes up in the first), while anything is on its way: true
// when that completes the level, with the frame it does.
bool playsOn(World& w, PlaySession& s, const FrameHost& host, const Step& step, uint8_t heldKey,
             int n, const Options& options, int& completedFrame) {
    sim::KeyEvent release[1];
    size_t releases = 0;
    if (heldKey != 0 && n == 1)
        release[releases++] = {.frame = step.endFrame + 1, .code = heldKey, .down = false};
    const std::vector<sim::KeyEvent> keys(release, release + releases);
    size_t next = 0;
    for (; n <= options.coastFrames; ++n) {
        const int frame = step.endFrame + n;
        sim::runFrame(w, s, host, keys, next, frame);
        if (w.state.dead != 0) return false;
        if (w.state.completed != 0) {
            completedFrame = frame;
            return true;
        }
        if (quiet(w)) return false;
    }
    return false;
}

// After an order, what is on its way plays out with every key up: true when that completes the
// level (a balloon the beam has just found bursts a few frames later), with the frame it did.
// `scratch` is a world to play on.
bool completesByItself(const World& w, const PlaySession& s, const FrameHost& host,
                       const Step& step, uint8_t heldKey, const Options& options,
                       int& completedFrame, World& scratch) {
    if (quiet(w)) return false;
    scratch = w;
    if (cannotLight(w, scratch)) return false;
    scratch = w;
    PlaySession session = s;
    return playsOn(scratch, session, host, step, heldKey, 1, options, completedFrame);
}

// How one drive of the bulldozer onto free floor plays out on a still board, learnt by playing
// it once: the slide depends only on the bulldozer's own square (the fields the rules read, among
// them the few hundred-thousandths of a square it may still stand off its centre, but not its
// endurance, which only regains) and the direction.
struct Drive {
    Cell from;       // the bulldozer's square as the slide reads it, before the drive
    uint8_t order;   // ORDER_UP .. ORDER_RIGHT
    bool oneSquare;  // it ended settled on the next square exactly as computed
    int frames;      // frames the order took
    int arrival;     // the frame of the order in whose step the bulldozer entered the next square
    Cell to;         // the bulldozer's square after it (its endurance is computed)
    // The bulldozer's square after each frame of the play: where an order cut short by a fuse
    // that burns out on the way goes on from.
    std::vector<Cell> path;
};

// How one push of a box or a keg onto free floor plays out on a still board, learnt by playing it
// once: the two slides read only the two objects' own squares (as a drive's) and the emptiness of
// the square beyond, which nothing else can take meanwhile; the pushed object has left its square
// by the time the bulldozer enters it.
struct Push {
    Cell dozerFrom;     // the bulldozer's square as the slide reads it, before the push
    Cell objectFrom;    // the pushed object's, its endurance left out
    uint8_t order;      // ORDER_UP .. ORDER_RIGHT
    int frames;         // frames the order took
    int objectArrival;  // the frame of the order in whose step the object entered the next square
    int dozerArrival;   // the same for the bulldozer
    Cell dozerTo;       // their squares after it (their endurance is computed)
    Cell objectTo;
};

// How often the beam heats a square in each frame of a push, in its three stages (see makePush).
struct PushHeat {
    uint16_t index;
    uint16_t looks[3];
};

// A square of a still board that changes from frame to frame.
struct Changing {
    uint16_t index;
    uint16_t looks;  // how often each frame's trace heats it
};

// How often the beam heats a square in each frame of an order: `before` while the bulldozer is
// still in its square, `after` once it has entered the next.
struct Heat {
    uint16_t index;
    uint16_t before;
    uint16_t after;
};

// Whether an arrow toward `order` starts the bulldozer moving (onto free floor, or pushing a box
// or a keg onto free floor), as the bulldozer's move reads the board; else it only turns.
bool canStart(const World& w, Order order) {
    const int dx = ORDER_DX[order];
    const int dy = ORDER_DY[order];
    const int column = w.dozer.column + dx;
    const int row = w.dozer.row + dy;
    if (!onBoard(column, row)) return false;
    const int32_t ahead = w.grid.cells[cellIndex(column, row)].cellType;
    if (ahead == CELL_EMPTY) return true;
    if (ahead != CELL_METAL_BOX && ahead != CELL_POWDER_KEG) return false;
    return onBoard(column + dx, row + dy) &&
           w.grid.cells[cellIndex(column + dx, row + dy)].cellType == CELL_EMPTY;
}

// What changes from frame to frame on a still board: the squares the beam heats if it looks at
// them, with their endurance before the trace; the squares whose endurance or fuse changes
// (heated, regaining, burning), the bulldozer's apart; how often the beam heats the bulldozer.
struct Stillness {
    std::vector<std::pair<uint16_t, int32_t>> heatable;
    std::vector<Changing> changing;
    std::vector<uint16_t> exploding;  // explosions going on, each a timer in its own square
    bool shortForGood = false;  // a balloon short of its endurance that neither regains nor burns
    int dozerLooks = 0;
    bool heating = false;            // the beam heats something
    bool burnsOut = false;           // a fuse burns out in the next frame with no key down
    std::bitset<CELL_COUNT> looked;  // the squares the beam looks at
};

// The worlds and the learnt drives of one expanding thread.
struct Worker {
    World base;           // the state being expanded
    World trial;          // one order played from it
    World coast;          // the world playing on by itself after an order
    World check;          // a checked run's play of an order cut short
    PlaySession resumed;  // the session in which an order cut short goes on
    // The squares of base that may differ from the start's (those of the last state restored).
    std::vector<uint16_t> touched;
    std::vector<uint16_t> candidates;
    Stillness now;    // the base world's
    Stillness later;  // the coast's
    int dozerLooksAfter = 0;
    std::vector<std::pair<uint16_t, uint16_t>> looksAfter;  // the trace once the bulldozer moved
    std::vector<Heat> heats;
    std::vector<Cell> coastCells;  // the changing squares and the bulldozer's, one frame on
    // A computed child's squares as the parent had them, to put back.
    std::vector<std::pair<uint16_t, Cell>> undo;
    std::vector<std::pair<uint16_t, Cell>> coastUndo;  // the same for a coast worked out on it
    std::vector<Drive> drives;
    std::vector<Push> pushes;
    std::vector<PushHeat> pushHeats;
    // How explosions play out over a number of frames, by the explosion's square and the frames,
    // learnt by stepping a board that holds nothing else.
    struct Blast {
        Cell from;
        int frames;
        Cell to;
    };
    std::unordered_map<uint64_t, Blast> blasts;
    GameState blastState;
    LevelGrid blastGrid{.gameState = &blastState};
    uint64_t computed = 0;  // orders computed on the board instead of played
    uint64_t faults = 0;    // computed orders that playing contradicted (checked runs only)
};

// One frame of a still square's heat, as the trace and the simulation step give it: the beam
// heats it `looks` times, it regains endurance, a fuse is lit when none is left and burns down.
// False when the fuse burns out: the square explodes in this frame.
bool heatFrame(Cell& c, int looks) {
    for (int k = 0; k < looks; ++k) {
        const bool heats = c.cellType == CELL_BALLOON || c.enduranceMax != 0;
        if (heats && c.endurance > 0) c.endurance -= 2;
    }
    if (c.enduranceMax == 0) return true;
    if (c.endurance < c.enduranceMax) c.endurance = wrapAdd(c.endurance, c.enduranceRegen);
    if (c.endurance <= 0 && c.fuse == 0.0f) c.fuse = FUSE_LENGTH;
    if (c.fuse > 0.0f) {
        c.fuse -= FUSE_DECREMENT;
        if (c.fuse <= 0.0f) return false;
    }
    return true;
}

// Frames first + 1 .. last of them, the beam heating the square `before` times a frame up to
// frame `arrival` and `after` times from then on: false when it explodes on the way.
bool heatedFor(Cell& c, int first, int last, int before, int after, int arrival) {
    for (int f = first + 1; f <= last; ++f) {
        if (!heatFrame(c, f <= arrival ? before : after)) return false;
    }
    return true;
}

// The endurance every square the beam may heat holds in a trace that counts the beam's looks:
// more than a trace can take, so each look takes two from it and none is left out. (A square
// without endurance left is not heated, so its own endurance would not tell how often the beam
// looks at it.) The path does not depend on endurance: the beam reads only the squares' types
// and beam rules.
constexpr int32_t PROBE_ENDURANCE = int32_t{1} << 30;

// Traces the beam on `w` with each square of `heatable` (moved to where(index) for the objects
// moved on `w`) at PROBE_ENDURANCE, puts their endurance back and hands `heated(index, looks)`
// each square the trace heated (by its index in `heatable`) with how often it did.
template <class Where, class Heated>
void countLooks(World& w, const std::vector<std::pair<uint16_t, int32_t>>& heatable, Where&& where,
                Heated&& heated) {
    for (const auto& [i, endurance] : heatable) {
        w.grid.cells[where(i)].endurance = PROBE_ENDURANCE;
    }
    w.beam.resetBeam();
    w.beam.traceBeam();
    for (const auto& [i, endurance] : heatable) {
        const int at = where(i);
        const int32_t taken = PROBE_ENDURANCE - w.grid.cells[at].endurance;
        w.grid.cells[at].endurance = endurance;
        if (taken != 0) heated(i, static_cast<uint16_t>(taken / 2));
    }
}

// The bulldozer's square as a drive's slide reads it: endurance and animation angles left out.
Cell slideFields(const Cell& c) {
    Cell r = ruleFields(c);
    r.endurance = 0;
    return r;
}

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
        for (int t = 0; t < threads_; ++t) {
            workers_.push_back(std::make_unique<Worker>());
            workers_.back()->base = start_;
        }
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
        int balloons = 0;
        int bulldozers = 0;
        for (const Cell& c : w.grid.cells) {
            balloons += c.cellType == CELL_BALLOON ? 1 : 0;
            bulldozers += c.cellType == CELL_BULLDOZER ? 1 : 0;
        }
        // Only a balloon's burst completes a level, and nothing makes a new balloon.
        if (balloons == 0) {
            result.outcome = Outcome::NO_BALLOON;
            return false;
        }
        if (w.state.dead != 0 || w.state.briefing != 0 || w.dozer.cell() == nullptr) {
            result.outcome = Outcome::NOT_PLAYABLE;
            return false;
        }
        // With a second bulldozer the record follows the last one in index order, and a drive
        // could hand it over: every order is played then.
        drivesComputed_ = options_.shortcuts && bulldozers == 1;
        // One start square of each kind of content: what a pushed object is compared with.
        for (int i = 0; i < CELL_COUNT; ++i) {
            const Cell& c = w.grid.cells[i];
            if (c.cellType == CELL_BALLOON) balloons_.push_back(static_cast<uint16_t>(i));
            if (sameCell(c, Cell{}) || c.cellType == CELL_BULLDOZER || c.cellType == CELL_BALLOON) {
                continue;
            }
            bool seen = false;
            for (int k : startKinds_) seen = seen || sameCell(c, w.grid.cells[k]);
            if (!seen) startKinds_.push_back(i);
        }
        findLive(w);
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

    // Whether nothing can ever change the square: it neither moves nor is heated, and no blast
    // clears it (a wall without heat capacity or the blast mark, a fixed box).
    static bool fixedSquare(const Cell& c) {
        switch (c.cellType) {
            case CELL_EMPTY:
            case CELL_METAL_BOX:
            case CELL_METAL_BALL:
            case CELL_EXPLOSION:
            case CELL_POWDER_KEG:
            case CELL_BULLDOZER:
            case CELL_BALLOON:
            case CELL_TURRET:
                return false;
            default:
                break;
        }
        return c.enduranceMax == 0 && c.param2 != BLAST_MARK && c.motion == MOTION_REST &&
               (bits(c.slideX) | bits(c.slideY) | bits(c.velX) | bits(c.velY) | bits(c.fuse)) == 0;
    }

    // The squares anything can change on, in index order: every square that is not fixed and
    // can be reached from one that is not empty without crossing a fixed one. Objects move only
    // onto empty floor next to them, a blast clears or sets off only squares that are not
    // fixed, and the beam heats only squares with a heat capacity and balloons: floor walled
    // off by fixed squares from everything stays empty for good.
    void findLive(const World& w) {
        std::bitset<CELL_COUNT> live;
        std::vector<int> open;
        for (int i = 0; i < CELL_COUNT; ++i) {
            const Cell& c = w.grid.cells[i];
            if (c.cellType != CELL_EMPTY && !fixedSquare(c)) {
                live.set(static_cast<size_t>(i));
                open.push_back(i);
            }
        }
        while (!open.empty()) {
            const int i = open.back();
            open.pop_back();
            for (int o = 0; o < 4; ++o) {
                const int column = i % GRID_SIZE + ORDER_DX[o];
                const int row = i / GRID_SIZE + ORDER_DY[o];
                if (!onBoard(column, row)) continue;
                const int n = cellIndex(column, row);
                if (live.test(static_cast<size_t>(n)) || fixedSquare(w.grid.cells[n])) continue;
                live.set(static_cast<size_t>(n));
                open.push_back(n);
            }
        }
        for (int i = 0; i < CELL_COUNT; ++i) {
            if (live.test(static_cast<size_t>(i))) live_.push_back(static_cast<uint16_t>(i));
        }
    }

    // quiet() on the squares that can change.
    bool quietLive(const World& w) const {
        for (uint16_t i : live_) {
            const Cell& c = w.grid.cells[i];
            if (c.cellType == CELL_EXPLOSION) return false;
            if (c.enduranceMax == 0) continue;
            if (c.fuse > 0.0f) return false;
            if (c.cellType == CELL_BALLOON && c.endurance < c.enduranceMax) return false;
        }
        return true;
    }

    // Brings the worker's base world to the state: the squares the last state changed go back
    // to the start's, then this state's own go in.
    void restore(Worker& worker, PlaySession& s, const State& st, const Arena& arena) const {
        World& w = worker.base;
        for (uint16_t i : worker.touched) w.grid.cells[i] = start_.grid.cells[i];
        worker.touched.clear();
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
            worker.touched.push_back(d.index);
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

    // How a square that differs from the start's is kept.
    uint16_t diffKind(const Cell& c) const {
        if (sameCell(c, Cell{})) return DIFF_EMPTY;
        for (int index : startKinds_) {
            if (sameCell(c, start_.grid.cells[index]))
                return static_cast<uint16_t>(DIFF_START + index);
        }
        return DIFF_OWN;
    }

    // Keeps the world as a child state. Only the squares in `indices` (in index order) may
    // differ from the start's; nullptr: any square may.
    void keep(Arena& out, uint64_t hash, const World& w, uint32_t lastSecondTick,
              const State& parent, const Step& step, bool goal,
              const std::vector<uint16_t>* indices) const {
        State child;
        child.hash = hash;
        child.parent = parent.node;
        child.diffBegin = static_cast<uint32_t>(out.diffs.size());
        child.cellBegin = static_cast<uint32_t>(out.cells.size());
        const auto note = [&](int i) {
            const Cell& c = w.grid.cells[i];
            if (sameCell(c, start_.grid.cells[i])) return;
            out.diffs.push_back(CellDiff{static_cast<uint16_t>(i), diffKind(c)});
            if (out.diffs.back().kind == DIFF_OWN) out.cells.push_back(c);
        };
        if (indices == nullptr) {
            for (int i = 0; i < CELL_COUNT; ++i) note(i);
        } else {
            for (uint16_t i : *indices) note(i);
        }
        child.diffCount = static_cast<uint32_t>(out.diffs.size()) - child.diffBegin;
        child.lastSecondTick = lastSecondTick;
        child.game = w.state;
        child.dozerColumn = w.dozer.column;
        child.dozerRow = w.dozer.row;
        child.heldKey = step.order == ORDER_WAIT ? 0 : ORDER_KEYS[step.order];
        child.goal = goal;
        child.step = step;
        out.states.push_back(child);
    }

    // Whether the board is still: in live play, nothing moves (the bulldozer stands at rest, a
    // hair off its square's centre perhaps; everything else exactly on its centre), no fuse
    // burns, nothing explodes, and what the beam heats keeps some endurance. Then every frame
    // with no key down traces the same path, heats the same squares and lets squares regain
    // endurance, and nothing else; a drive onto free floor does the same with the path of the
    // board as it stands until the bulldozer enters the next square, and of the board with it
    // moved from then on. Traces the beam on the base world to find the squares it looks at
    // and how often it heats each.
    // `driving`: the bulldozer may be on its way through a drive.
    bool still(World& w, Stillness& now, bool driving = false) const {
        const GameState& g = w.state;
        const Cell* dozer = w.dozer.cell();
        if (!options_.shortcuts || g.screen != SCREEN_PLAY || g.briefing != 0 || g.dead != 0 ||
            g.completed != 0 || dozer == nullptr || dozer->cellType != CELL_BULLDOZER ||
            (!driving && !settled(w)) || dozer->param == ROLL_ON) {
            return false;
        }
        const int dozerIndex = cellIndex(w.dozer.column, w.dozer.row);
        now.heatable.clear();
        now.shortForGood = false;
        now.changing.clear();
        now.exploding.clear();
        now.dozerLooks = 0;
        now.heating = false;
        now.burnsOut = false;
        for (const int i : live_) {
            const Cell& c = w.grid.cells[i];
            if (c.motion != MOTION_REST && !(driving && i == dozerIndex)) return false;
            if (c.cellType == CELL_EXPLOSION) {
                // An explosion with a heat capacity would also burn a fuse of its own.
                if (c.enduranceMax != 0) return false;
                now.exploding.push_back(static_cast<uint16_t>(i));
            }
            if (i != dozerIndex &&
                (bits(c.slideX) | bits(c.slideY) | bits(c.velX) | bits(c.velY)) != 0) {
                return false;
            }
            bool changes = false;
            if (c.enduranceMax != 0) {
                // A fuse burning, or about to be lit: a timer in the square, until it explodes.
                const bool burns = bits(c.fuse) != 0 || c.endurance <= 0;
                changes = burns || (c.endurance < c.enduranceMax && c.enduranceRegen != 0);
            }
            if (changes && i != dozerIndex) {
                now.changing.push_back({static_cast<uint16_t>(i), 0});
            }
            if (c.cellType == CELL_BALLOON || c.enduranceMax != 0) {
                now.heatable.emplace_back(static_cast<uint16_t>(i), c.endurance);
            }
            if (c.cellType == CELL_BALLOON && c.enduranceMax != 0 && c.endurance < c.enduranceMax &&
                !changes && i != dozerIndex) {
                now.shortForGood = true;
            }
        }
        now.looked.reset();
        if (g.turretGone == 0) traceStill(w, dozerIndex, now);
        const auto burnsOut = [](Cell c, int looks) { return !heatFrame(c, looks); };
        now.burnsOut = burnsOut(w.grid.cells[dozerIndex], now.dozerLooks);
        for (const Changing& k : now.changing) {
            now.burnsOut = now.burnsOut || burnsOut(w.grid.cells[k.index], k.looks);
        }
        return true;
    }

    // The beam's share of a still board's Stillness: how often each frame's trace heats each
    // square, and the squares it looks at.
    static void traceStill(World& w, int dozerIndex, Stillness& now) {
        countLooks(
            w, now.heatable, [](int i) { return i; },
            [&](uint16_t i, uint16_t looks) {
                now.heating = true;
                if (i == dozerIndex) {
                    now.dozerLooks = looks;
                    return;
                }
                auto it = std::find_if(now.changing.begin(), now.changing.end(),
                                       [&](const Changing& c) { return c.index == i; });
                if (it == now.changing.end()) {
                    now.changing.push_back({i, looks});
                } else {
                    it->looks = looks;
                }
            });
        markLooked(w, now.looked);
    }

    // The squares the beam, as last traced in the world, looks at: every node's square, and the
    // square ahead of it toward its exit side (each node was the tail of the trace once, and the
    // trace read the square ahead of it).
    static void markLooked(const World& w, std::bitset<CELL_COUNT>& looked) {
        constexpr int SIDE_DX[5] = {0, +1, 0, -1, 0};
        constexpr int SIDE_DY[5] = {0, 0, +1, 0, -1};
        const auto mark = [&](int column, int row) {
            if (onBoard(column, row)) looked.set(static_cast<size_t>(cellIndex(column, row)));
        };
        for (const BeamNode* n = w.beam.firstNode; n != nullptr; n = n->nextNode) {
            const int side = static_cast<unsigned>(n->exitSide) <= 4u ? n->exitSide : 0;
            mark(n->column, n->row);
            mark(n->column + SIDE_DX[side], n->row + SIDE_DY[side]);
        }
    }

    // Whether an order from a still board is computed on the board: a wait always; a drive onto
    // free floor once it has been learnt; an arrow that only turns the bulldozer is no order (in
    // its one frame nothing on a still board can complete the level). A push is played.
    enum class Shortcut { COMPUTED, TO_LEARN, PLAYED, REFUSED, PUSH_COMPUTED, PUSH_TO_LEARN };
    Shortcut shortcutFor(const Worker& worker, Order order, const Drive*& drive,
                         const Push*& push) const {
        drive = nullptr;
        push = nullptr;
        if (order == ORDER_WAIT) return Shortcut::COMPUTED;
        if (!drivesComputed_) return Shortcut::PLAYED;
        const World& w = worker.base;
        const int column = w.dozer.column + ORDER_DX[order];
        const int row = w.dozer.row + ORDER_DY[order];
        if (!canStart(w, order)) return Shortcut::REFUSED;
        const Cell& ahead = w.grid.cells[cellIndex(column, row)];
        if (!sameCell(ahead, Cell{})) {
            // A push onto free floor through and through, of an object whose fuse is not lit
            // (the step skips the fuse of an object in the frame it moves on).
            const Cell& beyond =
                w.grid.cells[cellIndex(column + ORDER_DX[order], row + ORDER_DY[order])];
            const bool burns =
                bits(ahead.fuse) != 0 || (ahead.enduranceMax != 0 && ahead.endurance <= 0);
            if (!sameCell(beyond, Cell{}) || burns) {
                return Shortcut::PLAYED;
            }
            const Cell dozerKey = slideFields(*w.dozer.cell());
            const Cell objectKey = slideFields(ahead);
            for (const Push& p : worker.pushes) {
                if (p.order != order || !sameCell(p.dozerFrom, dozerKey) ||
                    !sameCell(p.objectFrom, objectKey)) {
                    continue;
                }
                push = &p;
                return Shortcut::PUSH_COMPUTED;
            }
            return Shortcut::PUSH_TO_LEARN;
        }
        const Cell key = slideFields(*w.dozer.cell());
        for (const Drive& d : worker.drives) {
            if (d.order != order || !sameCell(d.from, key)) continue;
            if (!d.oneSquare) return Shortcut::PLAYED;
            drive = &d;
            return Shortcut::COMPUTED;
        }
        return Shortcut::TO_LEARN;
    }

    // How often the beam heats each square once the bulldozer has left `from` for `to`, when
    // its path runs through either: the trace on `w` (whose still board `now` tells) with the
    // bulldozer moved.
    static void traceMoved(Worker& worker, World& w, const Stillness& now, int from, int to) {
        worker.looksAfter.clear();
        worker.dozerLooksAfter = 0;
        if (w.state.turretGone != 0) return;
        const Cell dozer = w.grid.cells[from];
        w.grid.cells[from] = Cell{};
        w.grid.cells[to] = dozer;
        const auto where = [&](int i) { return i == from ? to : i; };
        countLooks(w, now.heatable, where, [&](uint16_t i, uint16_t looks) {
            if (i == from) {
                worker.dozerLooksAfter = looks;
            } else {
                worker.looksAfter.emplace_back(i, looks);
            }
        });
        w.grid.cells[to] = Cell{};
        w.grid.cells[from] = dozer;
    }

    // Works out on `w`, a still board (`now`), frames start + 1 .. `frames` of an order:
    // `drive` is a drive onto free floor (nullptr: a wait, which only puts the bulldozer on its
    // square's centre), `start` the frames of it gone by already (the bulldozer where the
    // drive's play had it then). Notes every changed square's old value in undo and moves the
    // hash along. When a fuse would burn out on the way, or the bulldozer's own be lit, only
    // the frames before that one are worked out, and `done` tells how many of the order have
    // gone by then: the board as it stands after them, the bulldozer where the drive's play had
    // it, for the next frame to be played. True when the whole order was worked out; undoChild
    // puts the base world back either way.
    bool makeChild(Worker& worker, World& w, const Stillness& now, Order order, const Drive* drive,
                   int start, int frames, uint64_t& hash, int& done) const {
        worker.undo.clear();
        done = start;
        const int at0 = cellIndex(w.dozer.column, w.dozer.row);
        const int step = drive != nullptr ? cellIndex(ORDER_DX[order], ORDER_DY[order]) : 0;
        // The drive's squares: from the one it left (or leaves) to the one it enters.
        const bool entered = drive != nullptr && start >= drive->arrival;
        const int from = entered ? at0 - step : at0;
        const int to = from + step;
        // The beam's path changes with the bulldozer's move only if it looks at either square.
        const bool pathMoves = !entered && to != from &&
                               (now.looked.test(static_cast<size_t>(from)) ||
                                now.looked.test(static_cast<size_t>(to)));
        worker.heats.clear();
        for (const Changing& k : now.changing) {
            worker.heats.push_back({k.index, k.looks, pathMoves ? uint16_t{0} : k.looks});
        }
        int dozerAfter = now.dozerLooks;
        worker.looksAfter.clear();
        // The heat changes over from the frame after the one in which the bulldozer entered
        // the next square.
        int arrival = frames;
        if (pathMoves) {
            arrival = drive->arrival;
            traceMoved(worker, w, now, from, to);
            dozerAfter = worker.dozerLooksAfter;
            for (const auto& [i, looks] : worker.looksAfter) {
                auto it = std::find_if(worker.heats.begin(), worker.heats.end(),
                                       [&](const Heat& h) { return h.index == i; });
                if (it == worker.heats.end()) {
                    worker.heats.push_back({i, 0, looks});
                } else {
                    it->after = looks;
                }
            }
        }
        worker.dozerLooksAfter = dozerAfter;
        // The frames that can be worked out: those before the first in which a fuse burns out
        // or the bulldozer's is lit (the step skips the fuse of an object in the frame it moves
        // on, which is left to the game's own step).
        int cut = frames + 1;
        for (const Heat& k : worker.heats) {
            Cell c = w.grid.cells[k.index];
            for (int f = start + 1; f < cut; ++f) {
                if (!heatFrame(c, f <= arrival ? k.before : k.after)) cut = f;
            }
        }
        const Cell dozer = w.grid.cells[at0];
        Cell heated = dozer;
        for (int f = start + 1; f < cut; ++f) {
            const int looks = f <= arrival ? now.dozerLooks : dozerAfter;
            if (!heatFrame(heated, looks) || bits(heated.fuse) != 0) cut = f;
        }
        done = cut - 1;
        if (done == start) return false;
        heated = dozer;
        heatedFor(heated, start, done, now.dozerLooks, dozerAfter, arrival);
        const auto change = [&](int i, const Cell& c) {
            worker.undo.emplace_back(static_cast<uint16_t>(i), w.grid.cells[i]);
            hash += cellHash(i, c) - cellHash(i, w.grid.cells[i]);
            w.grid.cells[i] = c;
        };
        // Explosions play out in their own squares; the heated squares lose endurance and
        // regain it frame by frame.
        for (uint16_t i : now.exploding) {
            change(i, blastAfter(worker, w.grid.cells[i], done - start));
        }
        for (const Heat& k : worker.heats) {
            Cell c = w.grid.cells[k.index];
            heatedFor(c, start, done, k.before, k.after, arrival);
            change(k.index, c);
        }
        Cell moved = dozer;
        int at = at0;
        if (drive == nullptr) {
            moved.slideX = moved.slideY = moved.velX = moved.velY = 0.0f;
        } else if (done == frames) {
            moved = drive->to;
            moved.animB = moved.animA;  // the heading is drawn turned all the way
            at = to;
        } else {
            moved = drive->path[static_cast<size_t>(done - 1)];
            at = done >= drive->arrival ? to : from;
        }
        moved.endurance = heated.endurance;
        moved.fuse = heated.fuse;
        if (at != at0) change(at0, Cell{});
        change(at, moved);
        hash += flagsHash(w.state, at % GRID_SIZE, at / GRID_SIZE) -
                flagsHash(w.state, w.dozer.column, w.dozer.row);
        w.dozer.column = at % GRID_SIZE;
        w.dozer.row = at / GRID_SIZE;
        return done == frames;
    }

    // Turns the base world into the child of a push computed on its still board: the object on
    // the square ahead goes to the one beyond, the bulldozer to the object's, and what the beam
    // heats is worked out frame by frame with the path of each frame's board: both where they
    // stood until the object has entered the square beyond, the object moved until the bulldozer
    // has entered its square, both moved from then on. Notes every changed square's old value in
    // undo and moves the hash along. False when a fuse would burn out on the way, or the
    // bulldozer's or the object's be lit: the push is played then. undoChild puts the world back
    // either way.
    bool makePush(Worker& worker, Order order, const Push& push, uint64_t& hash) const {
        World& w = worker.base;
        const Stillness& now = worker.now;
        worker.undo.clear();
        const int a = cellIndex(w.dozer.column, w.dozer.row);
        const int b = a + cellIndex(ORDER_DX[order], ORDER_DY[order]);
        const int c = 2 * b - a;
        // How often the beam heats each square in the three stages (by its square before).
        std::vector<PushHeat>& heats = worker.pushHeats;
        heats.clear();
        const auto entry = [&](int i) -> PushHeat& {
            for (PushHeat& h : heats) {
                if (h.index == i) return h;
            }
            heats.push_back({static_cast<uint16_t>(i), {0, 0, 0}});
            return heats.back();
        };
        entry(a).looks[0] = static_cast<uint16_t>(now.dozerLooks);
        entry(b);
        for (const Changing& k : now.changing) entry(k.index).looks[0] = k.looks;
        const bool pathMoves = now.looked.test(static_cast<size_t>(a)) ||
                               now.looked.test(static_cast<size_t>(b)) ||
                               now.looked.test(static_cast<size_t>(c));
        if (!pathMoves) {
            for (PushHeat& h : heats) h.looks[1] = h.looks[2] = h.looks[0];
        } else if (w.state.turretGone == 0) {
            const Cell dozer = w.grid.cells[a];
            const Cell object = w.grid.cells[b];
            for (int stage = 1; stage <= 2; ++stage) {
                w.grid.cells[a] = stage == 1 ? dozer : Cell{};
                w.grid.cells[b] = stage == 1 ? Cell{} : dozer;
                w.grid.cells[c] = object;
                const auto where = [&](int i) {
                    if (i == b) return c;
                    return i == a && stage == 2 ? b : i;
                };
                countLooks(w, now.heatable, where,
                           [&](uint16_t i, uint16_t looks) { entry(i).looks[stage] = looks; });
            }
            w.grid.cells[a] = dozer;
            w.grid.cells[b] = object;
            w.grid.cells[c] = Cell{};
        }
        const auto stage = [&](int f) {
            return f <= push.objectArrival ? 0 : (f <= push.dozerArrival ? 1 : 2);
        };
        std::vector<Cell>& after = worker.coastCells;
        after.clear();
        for (const PushHeat& h : heats) {
            Cell k = w.grid.cells[h.index];
            for (int f = 1; f <= push.frames; ++f) {
                if (!heatFrame(k, h.looks[stage(f)])) return false;
                if ((h.index == a || h.index == b) && bits(k.fuse) != 0) return false;
            }
            after.push_back(k);
        }
        const auto change = [&](int i, const Cell& to) {
            worker.undo.emplace_back(static_cast<uint16_t>(i), w.grid.cells[i]);
            hash += cellHash(i, to) - cellHash(i, w.grid.cells[i]);
            w.grid.cells[i] = to;
        };
        for (uint16_t i : now.exploding)
            change(i, blastAfter(worker, w.grid.cells[i], push.frames));
        Cell dozer = push.dozerTo;
        dozer.animB = dozer.animA;  // the heading is drawn turned all the way
        Cell object = push.objectTo;
        // What the coast after it goes on from: the squares heated as they stand now.
        worker.heats.clear();
        for (size_t k = 0; k < heats.size(); ++k) {
            const int i = heats[k].index;
            const uint16_t last = heats[k].looks[2];
            if (i == a) {
                dozer.endurance = after[k].endurance;
                dozer.fuse = after[k].fuse;
                worker.dozerLooksAfter = last;
            } else if (i == b) {
                object.endurance = after[k].endurance;
                object.fuse = after[k].fuse;
                worker.heats.push_back({static_cast<uint16_t>(c), 0, last});
            } else {
                change(i, after[k]);
                worker.heats.push_back({static_cast<uint16_t>(i), 0, last});
            }
        }
        change(a, Cell{});
        change(b, dozer);
        change(c, object);
        hash += flagsHash(w.state, b % GRID_SIZE, b / GRID_SIZE) -
                flagsHash(w.state, w.dozer.column, w.dozer.row);
        w.dozer.column = b % GRID_SIZE;
        w.dozer.row = b / GRID_SIZE;
        return true;
    }

    // An explosion's square after `frames` steps: the simulation step on a board that holds
    // nothing but it (an explosion reads nothing but its own square), learnt once.
    static Cell blastAfter(Worker& worker, const Cell& c, int frames) {
        const uint64_t key = cellHash(0, c) + static_cast<uint64_t>(frames);
        const auto found = worker.blasts.find(key);
        if (found != worker.blasts.end() && found->second.frames == frames &&
            sameCell(found->second.from, c)) {
            return found->second.to;
        }
        LevelGrid& g = worker.blastGrid;
        g.cells[0] = c;
        for (int f = 0; f < frames; ++f) g.stepWorld();
        const Cell after = g.cells[0];
        g.cells[0] = Cell{};
        worker.blasts[key] = Worker::Blast{c, frames, after};
        return after;
    }

    void undoChild(Worker& worker, const State& st) const {
        World& w = worker.base;
        for (auto it = worker.undo.rbegin(); it != worker.undo.rend(); ++it) {
            w.grid.cells[it->first] = it->second;
        }
        worker.undo.clear();
        w.dozer.column = st.dozerColumn;
        w.dozer.row = st.dozerRow;
        w.state = st.game;
    }

    // A checked run plays every computed order as well: true when the play (in the trial world)
    // ends exactly as computed (in the base world), in all the rules read and in the clocks.
    bool playedAlike(const Worker& worker, OrderResult played, const Step& playedStep,
                     const PlaySession& playedSession, const Step& step, uint32_t lastSecondTick,
                     uint64_t hash) const {
        return played == OrderResult::TAKEN && playedStep.endFrame == step.endFrame &&
               playedStep.push == step.push && playedSession.lastSecondTick == lastSecondTick &&
               stateHash(worker.base) == hash && sameWorld(worker.trial, worker.base);
    }

    // An order computed on a still board up to a frame in which a fuse burns out (`done`
    // frames of it gone by, in the trial world and worker.resumed): that frame is played, and
    // the frames after it are worked out again as long as the board stays still, the bulldozer
    // on the drive's way; else they are played too.
    OrderResult finishOrder(Worker& worker, const State& st, Step& step, const Drive* drive,
                            int done) const {
        World& t = worker.trial;
        PlaySession& s = worker.resumed;
        const int frames = drive != nullptr ? drive->frames : options_.waitFrames;
        const int home = cellIndex(st.dozerColumn, st.dozerRow);
        for (;;) {
            const OrderResult r = playOrder(t, s, host_, step.order, st.heldKey, options_, step,
                                            nullptr, done, done + 1);
            if (r != OrderResult::PENDING) return r;
            ++done;
            // The bulldozer where the drive's play had it after as many frames.
            bool onWay = done < frames;
            if (onWay && drive != nullptr) {
                const int at = done >= drive->arrival
                                   ? home + cellIndex(ORDER_DX[step.order], ORDER_DY[step.order])
                                   : home;
                onWay = cellIndex(t.dozer.column, t.dozer.row) == at &&
                        sameCell(slideFields(*t.dozer.cell()),
                                 slideFields(drive->path[static_cast<size_t>(done - 1)]));
            }
            if (!onWay || !still(t, worker.later, drive != nullptr)) {
                return playOrder(t, s, host_, step.order, st.heldKey, options_, step, nullptr,
                                 done);
            }
            uint64_t hash = 0;
            int reached = done;
            const bool whole =
                makeChild(worker, t, worker.later, step.order, drive, done, frames, hash, reached);
            worker.undo.clear();  // the trial world is not put back
            advanceClocks(t.state, s.lastSecondTick, step.startFrame + done,
                          step.startFrame + reached - 1);
            done = reached;
            if (whole) {
                step.endFrame = step.startFrame + frames - 1;
                return OrderResult::TAKEN;
            }
        }
    }

    // A checked run plays an order cut short by a fuse from its start as well (in the check
    // world): true when that ends as the play from the cut did (in the trial world).
    bool playedOnAlike(Worker& worker, const State& st, const PlaySession& session,
                       OrderResult resumed, const Step& resumedStep,
                       const PlaySession& resumedSession) const {
        worker.check = worker.base;
        PlaySession played = session;
        Step step = resumedStep;
        const OrderResult r =
            playOrder(worker.check, played, host_, step.order, st.heldKey, options_, step);
        return r == resumed && step.endFrame == resumedStep.endFrame &&
               played.lastSecondTick == resumedSession.lastSecondTick &&
               sameWorld(worker.check, worker.trial);
    }

    // Learns a drive from its play (in the trial world): its outcome is taken for the drive's
    // from now on when computing the child gives exactly what the play gave.
    void learn(Worker& worker, const State& st, Order order, OrderResult r, const Step& step,
               PlayTrace& trace, const PlaySession& session, const PlaySession& played) const {
        const World& w = worker.base;
        const int to = cellIndex(w.dozer.column + ORDER_DX[order], w.dozer.row + ORDER_DY[order]);
        Drive d{.from = slideFields(*w.dozer.cell()),
                .order = static_cast<uint8_t>(order),
                .oneSquare = false,
                .frames = step.endFrame - step.startFrame + 1,
                .arrival = trace.arrival,
                .to = worker.trial.grid.cells[to],
                .path = std::move(trace.path)};
        uint64_t hash = st.hash;
        int done = 0;
        if (r == OrderResult::TAKEN && !step.push &&
            worker.trial.grid.cells[to].cellType == CELL_BULLDOZER &&
            d.path.size() == static_cast<size_t>(d.frames) &&
            makeChild(worker, worker.base, worker.now, order, &d, 0, d.frames, hash, done)) {
            uint32_t lastSecondTick = session.lastSecondTick;
            advanceClocks(worker.base.state, lastSecondTick, step.startFrame, step.endFrame);
            d.oneSquare = playedAlike(worker, r, step, played, step, lastSecondTick, hash);
        }
        undoChild(worker, st);
        // A drive that did not play out as computed here (it ran into heat that lit a fuse, say)
        // is tried again from the next still board.
        if (d.oneSquare) worker.drives.push_back(std::move(d));
    }

    // Learns a push from its play (in the trial world), as a drive is learnt.
    void learnPush(Worker& worker, const State& st, Order order, OrderResult r, const Step& step,
                   const PlayTrace& trace, const PlaySession& session,
                   const PlaySession& played) const {
        const World& w = worker.base;
        const World& t = worker.trial;
        const int a = cellIndex(w.dozer.column, w.dozer.row);
        const int b = a + cellIndex(ORDER_DX[order], ORDER_DY[order]);
        const int c = 2 * b - a;
        const Push p{.dozerFrom = slideFields(w.grid.cells[a]),
                     .objectFrom = slideFields(w.grid.cells[b]),
                     .order = static_cast<uint8_t>(order),
                     .frames = step.endFrame - step.startFrame + 1,
                     .objectArrival = trace.watchedArrival,
                     .dozerArrival = trace.arrival,
                     .dozerTo = t.grid.cells[b],
                     .objectTo = t.grid.cells[c]};
        uint64_t hash = st.hash;
        bool alike = false;
        if (r == OrderResult::TAKEN && step.push && p.dozerTo.cellType == CELL_BULLDOZER &&
            p.objectTo.cellType == w.grid.cells[b].cellType && p.objectArrival > 0 &&
            p.objectArrival <= p.dozerArrival && makePush(worker, order, p, hash)) {
            uint32_t lastSecondTick = session.lastSecondTick;
            advanceClocks(worker.base.state, lastSecondTick, step.startFrame, step.endFrame);
            alike = playedAlike(worker, r, step, played, step, lastSecondTick, hash);
        }
        undoChild(worker, st);
        if (alike) worker.pushes.push_back(p);
    }

    // Keeps the child of an order computed on a still board, unless it has been reached before.
    // Nothing on a still board can complete the level or lose the bulldozer. KEPT when that is
    // done; else the order is played after all, from the frame returned: 0, its start, or a
    // frame before which the board was worked out (in the trial world and the resumed session).
    // PLAYED: a push that has to be played from its start.
    static constexpr int KEPT = -1;
    static constexpr int PLAYED = -2;
    int keepComputed(Worker& worker, const State& st, Step& step, const Drive* drive,
                     const Push* push, const PlaySession& session, Arena& out) const {
        const int frames = push != nullptr    ? push->frames
                           : drive != nullptr ? drive->frames
                                              : options_.waitFrames;
        step.endFrame = step.startFrame + frames - 1;
        step.completedFrame = step.endFrame;
        step.push = push != nullptr;
        if (options_.checkShortcuts) worker.trial = worker.base;
        uint64_t hash = st.hash;
        int done = 0;
        if (push != nullptr && !makePush(worker, step.order, *push, hash)) {
            undoChild(worker, st);
            return PLAYED;
        }
        if (push == nullptr &&
            !makeChild(worker, worker.base, worker.now, step.order, drive, 0, frames, hash, done)) {
            resume(worker, st, step, session, done);
            undoChild(worker, st);
            return done;
        }
        World& w = worker.base;
        ++worker.computed;
        uint32_t lastSecondTick = session.lastSecondTick;
        advanceClocks(w.state, lastSecondTick, step.startFrame, step.endFrame);
        // A balloon short of its endurance or a burning fuse might yet complete the level while
        // the world plays on by itself, as after a played order.
        const bool coasts = !quietChild(worker);
        const bool seen = visited_.contains(hash);
        bool goal = false;
        if (coasts && (!seen || options_.checkShortcuts)) {
            goal = coastComputed(worker, step, lastSecondTick);
        }
        if (options_.checkShortcuts) {
            Step playedStep = step;
            PlaySession played = session;
            const OrderResult r = playOrder(worker.trial, played, host_, step.order, st.heldKey,
                                            options_, playedStep);
            int completedFrame = playedStep.endFrame;
            const uint8_t key = step.order == ORDER_WAIT ? 0 : ORDER_KEYS[step.order];
            const bool playedGoal = r == OrderResult::TAKEN &&
                                    completesByItself(worker.trial, played, host_, playedStep, key,
                                                      options_, completedFrame, worker.coast);
            if (!playedAlike(worker, r, playedStep, played, step, lastSecondTick, hash) ||
                playedGoal != goal || (goal && completedFrame != step.completedFrame)) {
                ++worker.faults;
            }
        }
        if (!seen) {
            // The squares that may differ from the start's: the parent's and the changed ones.
            worker.candidates = worker.touched;
            for (const auto& [i, old] : worker.undo) worker.candidates.push_back(i);
            sortCandidates(worker.candidates);
            keep(out, hash, w, lastSecondTick, st, step, goal, &worker.candidates);
        }
        undoChild(worker, st);
        return KEPT;
    }

    // The world and the session after the first `done` frames of an order worked out on the
    // base world, as the play of the order's frames would have left them: in the trial world
    // and worker.resumed.
    static void resume(Worker& worker, const State& st, const Step& step,
                       const PlaySession& session, int done) {
        worker.trial = worker.base;
        PlaySession& s = worker.resumed;
        s = session;
        if (done == 0) return;  // the order's key events come with its first frame
        advanceClocks(worker.trial.state, s.lastSecondTick, step.startFrame,
                      step.startFrame + done - 1);
        if (st.heldKey != 0) {
            s.keys.keys[st.heldKey] = 0;
            s.keys.prevKeys[st.heldKey] = 0;
        }
        if (step.order != ORDER_WAIT) {
            s.keys.keys[ORDER_KEYS[step.order]] = 1;
            s.keys.prevKeys[ORDER_KEYS[step.order]] = 1;
        }
    }

    // The coast after an order computed on a still board (its child in the base world): on the
    // board as the order left it the beam takes the path it took in the order's last frame, so
    // the coast's frames are worked out from what the order heated, on the base world itself,
    // until one has to be played; from that one on the coast goes on as after a played order.
    // The base world is put back as the order left it. True when the level completes, with the
    // frame in step.completedFrame.
    bool coastComputed(Worker& worker, Step& step, uint32_t lastSecondTick) const {
        Stillness& later = worker.later;
        later.changing.clear();
        for (const Heat& k : worker.heats) later.changing.push_back({k.index, k.after});
        later.dozerLooks = worker.dozerLooksAfter;
        later.exploding = worker.now.exploding;
        std::vector<std::pair<uint16_t, Cell>>& undo = worker.coastUndo;
        undo.clear();
        World& w = worker.base;
        const int n = coastStill(worker, w, later, 1, &undo);
        bool goal = false;
        if (n != 0) {
            worker.coast = w;
            // The session as the order leaves it: its key down.
            PlaySession session;
            session.lastSecondTick = lastSecondTick;
            const uint8_t key = step.order == ORDER_WAIT ? 0 : ORDER_KEYS[step.order];
            if (key != 0) {
                session.keys.keys[key] = 1;
                session.keys.prevKeys[key] = 1;
            }
            goal = coastFrom(worker, session, step, key, n, true, step.completedFrame);
        }
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) w.grid.cells[it->first] = it->second;
        return goal;
    }

    // quiet() of a computed child (in the base world), from what can have changed on a still
    // board: the squares the order heated or let regain or burn, the bulldozer's and the
    // explosions.
    static bool quietChild(const Worker& worker) {
        const World& w = worker.base;
        const Stillness& now = worker.now;
        if (now.shortForGood) return false;
        const auto settles = [](const Cell& c) {
            if (c.enduranceMax == 0) return true;
            if (c.fuse > 0.0f) return false;
            return !(c.cellType == CELL_BALLOON && c.endurance < c.enduranceMax);
        };
        for (const Heat& k : worker.heats) {
            if (!settles(w.grid.cells[k.index])) return false;
        }
        for (uint16_t i : now.exploding) {
            if (w.grid.cells[i].cellType == CELL_EXPLOSION) return false;
        }
        return settles(*w.dozer.cell());
    }

    // After an order, the world playing on by itself with every key up (`after` is the session
    // as the order left it, its key still down), as completesByItself plays it: true when that
    // completes the level, with the frame it does. While the board is still, its frames are
    // worked out as an order's are (the beam on the path of the board as it stands); a frame in
    // which a fuse burns out, and every frame of a board that is not still, is played.
    // `quietKnown`: the caller has found the child not quiet already.
    bool coastOn(Worker& worker, const World& child, const PlaySession& after, const Step& step,
                 uint8_t heldKey, int& completedFrame, bool quietKnown = false) const {
        if (!quietKnown && quietLive(child)) return false;
        worker.coast = child;
        PlaySession session = after;
        return coastFrom(worker, session, step, heldKey, 1, false, completedFrame);
    }

    // The coast's frames from frame n on, in the coast world (as frame n - 1 left it) and
    // `session`; `play`: frame n is played whatever the board.
    bool coastFrom(Worker& worker, PlaySession& session, const Step& step, uint8_t heldKey, int n,
                   bool play, int& completedFrame) const {
        World& c = worker.coast;
        sim::KeyEvent release[1];
        size_t releases = 0;
        if (heldKey != 0)
            release[releases++] = {.frame = step.endFrame + 1, .code = heldKey, .down = false};
        const std::vector<sim::KeyEvent> keys(release, release + releases);
        size_t next = 0;
        // The frames before frame n went by with every key up.
        const auto released = [&] {
            if (n > 1 && heldKey != 0) {
                session.keys.keys[heldKey] = 0;
                session.keys.prevKeys[heldKey] = 0;
                next = keys.size();
            }
        };
        released();
        Stillness& now = worker.later;
        for (; n <= options_.coastFrames; ++n) {
            if (!play && still(c, now)) {
                n = coastStill(worker, c, now, n, nullptr);
                if (n == 0) return false;  // quiet, or the budget spent
                released();
            }
            play = false;
            const int frame = step.endFrame + n;
            sim::runFrame(c, session, host_, keys, next, frame);
            if (c.state.dead != 0) return false;
            if (c.state.completed != 0) {
                completedFrame = frame;
                return true;
            }
            if (quietLive(c)) return false;
        }
        return false;
    }

    // Frames n, n + 1, ... of a coast on a still board, worked out on `c` as long as nothing
    // burns out: the frame that has to be played (c as the frame before left it), or 0 when the
    // world has become quiet first or the coast's frames are spent.
    // `undo`, if given, gets each changed square's old value first.
    int coastStill(Worker& worker, World& c, const Stillness& now, int n,
                   std::vector<std::pair<uint16_t, Cell>>* undo) const {
        const Cell* dozer = c.dozer.cell();
        const int dozerIndex = cellIndex(c.dozer.column, c.dozer.row);
        // A balloon short of its endurance that neither regains nor is heated keeps the world
        // from being quiet all along. (Balloons never move: only the bulldozer and what it
        // pushes slide.)
        bool shortForGood = false;
        for (uint16_t i : balloons_) {
            const Cell& b = c.grid.cells[i];
            if (b.cellType != CELL_BALLOON || b.enduranceMax == 0 || b.endurance >= b.enduranceMax)
                continue;
            shortForGood =
                shortForGood ||
                (i != dozerIndex && std::none_of(now.changing.begin(), now.changing.end(),
                                                 [&](const Changing& h) { return h.index == i; }));
        }
        std::vector<Cell>& next = worker.coastCells;
        for (; n <= options_.coastFrames; ++n) {
            next.clear();
            bool burnsOut = false;
            bool burning = false;
            bool balloonShort = shortForGood;
            const auto frame = [&](const Cell& from, int looks) {
                Cell k = from;
                burnsOut = burnsOut || !heatFrame(k, looks);
                burning = burning || (k.enduranceMax != 0 && k.fuse > 0.0f);
                balloonShort = balloonShort || (k.cellType == CELL_BALLOON && k.enduranceMax != 0 &&
                                                k.endurance < k.enduranceMax);
                next.push_back(k);
            };
            for (const Changing& h : now.changing) frame(c.grid.cells[h.index], h.looks);
            frame(*dozer, now.dozerLooks);
            if (burnsOut) return n;
            // Nothing burns out: the frame goes in.
            const auto change = [&](int i, const Cell& to) {
                if (undo != nullptr) undo->emplace_back(static_cast<uint16_t>(i), c.grid.cells[i]);
                c.grid.cells[i] = to;
            };
            for (size_t k = 0; k < now.changing.size(); ++k) change(now.changing[k].index, next[k]);
            change(dozerIndex, next.back());
            bool exploding = false;
            for (uint16_t i : now.exploding) {
                const Cell& e = c.grid.cells[i];
                if (e.cellType != CELL_EXPLOSION) continue;
                change(i, blastAfter(worker, e, 1));
                exploding = exploding || c.grid.cells[i].cellType == CELL_EXPLOSION;
            }
            if (!exploding && !burning && !balloonShort) return 0;  // quiet
        }
        return 0;
    }

    void expandState(Worker& worker, const State& st, Arena& out) const {
        PlaySession base;
        restore(worker, base, st, frontier_);
        const bool canDrive = settled(worker.base);
        const bool boardStill = still(worker.base, worker.now);
        for (int o = 0; o < ORDER_COUNT; ++o) {
            const Order order = static_cast<Order>(o);
            if (order == ORDER_WAIT ? options_.waitFrames <= 0 : !canDrive) continue;
            Step step;
            step.order = order;
            step.startFrame = st.step.endFrame + 1;
            const Drive* drive = nullptr;
            const Push* push = nullptr;
            const Shortcut shortcut =
                boardStill ? shortcutFor(worker, order, drive, push) : Shortcut::PLAYED;
            if (shortcut == Shortcut::REFUSED && !options_.checkShortcuts && !worker.now.burnsOut)
                continue;
            const int done = shortcut == Shortcut::COMPUTED || shortcut == Shortcut::PUSH_COMPUTED
                                 ? keepComputed(worker, st, step, drive, push, base, out)
                                 : PLAYED;
            if (done == KEPT) continue;
            const bool computed = done != PLAYED;
            PlaySession session = base;
            PlayTrace trace;
            const bool learns =
                shortcut == Shortcut::TO_LEARN || shortcut == Shortcut::PUSH_TO_LEARN;
            if (shortcut == Shortcut::PUSH_TO_LEARN) {
                const World& w = worker.base;
                const int ahead =
                    cellIndex(w.dozer.column + ORDER_DX[order], w.dozer.row + ORDER_DY[order]);
                trace.watched = 2 * ahead - cellIndex(w.dozer.column, w.dozer.row);
                trace.watchedType = w.grid.cells[ahead].cellType;
            }
            OrderResult r = OrderResult::REFUSED;
            if (computed) {
                r = finishOrder(worker, st, step, drive, done);
                session = worker.resumed;
                if (options_.checkShortcuts && !playedOnAlike(worker, st, base, r, step, session)) {
                    ++worker.faults;
                }
            } else {
                worker.trial = worker.base;
                r = playOrder(worker.trial, session, host_, order, st.heldKey, options_, step,
                              learns ? &trace : nullptr);
            }
            if (shortcut == Shortcut::TO_LEARN) {
                learn(worker, st, order, r, step, trace, base, session);
            }
            if (shortcut == Shortcut::PUSH_TO_LEARN) {
                learnPush(worker, st, order, r, step, trace, base, session);
            }
            // An arrow that only turns the bulldozer leaves no child, whether or not it dies.
            if (shortcut == Shortcut::REFUSED &&
                (r == OrderResult::TAKEN || r == OrderResult::COMPLETED)) {
                ++worker.faults;
            }
            if (r == OrderResult::REFUSED || r == OrderResult::DEAD) continue;
            // Every order played: the hash of the whole board, as before the shortcuts.
            const uint64_t hash =
                options_.shortcuts ? playedHash(worker, st) : stateHash(worker.trial);
            if (r == OrderResult::TAKEN && visited_.contains(hash)) continue;
            int completedFrame = step.endFrame;
            const uint8_t key = order == ORDER_WAIT ? 0 : ORDER_KEYS[order];
            bool goal = r == OrderResult::COMPLETED;
            if (!goal && options_.shortcuts) {
                goal = coastOn(worker, worker.trial, session, step, key, completedFrame);
                if (options_.checkShortcuts) {
                    int playedFrame = step.endFrame;
                    const bool played = completesByItself(worker.trial, session, host_, step, key,
                                                          options_, playedFrame, worker.coast);
                    if (played != goal || (goal && playedFrame != completedFrame)) ++worker.faults;
                }
            } else if (!goal) {
                goal = completesByItself(worker.trial, session, host_, step, key, options_,
                                         completedFrame, worker.coast);
            }
            step.completedFrame = completedFrame;
            keep(out, hash, worker.trial, session.lastSecondTick, st, step, goal,
                 options_.shortcuts ? &worker.candidates : nullptr);
        }
    }

    // The hash of an order's play (the trial world) from its state's (the base world's), by the
    // squares the play changed; worker.candidates gets the squares that may differ from the
    // start's, in index order: the state's own and the changed ones.
    uint64_t playedHash(Worker& worker, const State& st) const {
        const World& t = worker.trial;
        const World& b = worker.base;
        uint64_t hash = st.hash + flagsHash(t.state, t.dozer.column, t.dozer.row) -
                        flagsHash(b.state, b.dozer.column, b.dozer.row);
        worker.candidates = worker.touched;
        for (const int i : live_) {
            if (sameCell(t.grid.cells[i], b.grid.cells[i])) continue;
            hash += cellHash(i, t.grid.cells[i]) - cellHash(i, b.grid.cells[i]);
            worker.candidates.push_back(static_cast<uint16_t>(i));
        }
        sortCandidates(worker.candidates);
        return hash;
    }

    static void sortCandidates(std::vector<uint16_t>& candidates) {
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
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
        auto work = [&](Worker* worker) {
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
        for (size_t t = 1; t < threadCount; ++t) pool.emplace_back(work, workers_[t].get());
        work(workers_[0].get());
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
        for (const auto& worker : workers_) {
            result.computed += worker->computed;
            result.shortcutFaults += worker->faults;
        }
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
    std::vector<uint16_t> balloons_;  // the start's balloons' squares
    std::vector<uint16_t> live_;      // the squares anything can change on (findLive)
    std::vector<std::unique_ptr<Worker>> workers_;
    bool drivesComputed_ = false;  // drives onto free floor may be computed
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
