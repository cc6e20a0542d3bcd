// glimmerhaus-solve's search: breadth-first over the moments at which the bulldozer can take its
// next order, each order an arrow key held until the bulldozer has settled again, or a wait. Every
// frame in between is played by the game's own frame logic on world values (heat, fuses, balls and
// explosions happen as in the game), on all cores, within a time and a memory budget. A solution
// comes back as a key script for glimmerhaus-sim, checked by replaying it before it is handed out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/sim.h"
#include "world/world.h"

namespace solve {

// The orders the search tries from every state, in this order.
enum Order : uint8_t { ORDER_UP, ORDER_DOWN, ORDER_LEFT, ORDER_RIGHT, ORDER_WAIT };
inline constexpr int ORDER_COUNT = 5;

struct Options {
    int threads = 0;                       // 0: one per core
    double seconds = 60.0;                 // time budget
    size_t memoryBytes = size_t{2} << 30;  // memory budget for the states held
    int waitFrames = 9;                    // frames a wait lasts (one square's drive); 0: no waits
    int settleLimit = 300;                 // frames an order may take before it is given up
    // After an order, frames the world may play on with no key down to complete the level by
    // itself (a burning balloon bursts); only while a fuse burns or a balloon is short of heat.
    int coastFrames = 300;
    // While the board is still, waits, drives and pushes onto free floor are computed on the
    // board instead of played frame by frame (tools/solve/README.md says when and why).
    // false: every order is played and every state hashed whole.
    bool shortcuts = true;
    // Every computed order is played as well and compared (Result::shortcutFaults).
    bool checkShortcuts = false;
};

// One order of a solution: the key goes down in startFrame; the order ends with the frame after
// which the bulldozer can take the next one (or the level is completed), and the key goes up in
// the frame after. The last order's completedFrame is the frame in which the level completes.
struct Step {
    Order order = ORDER_WAIT;
    bool push = false;  // the bulldozer pushed a box or a keg
    int startFrame = 0;
    int endFrame = 0;
    int completedFrame = 0;
};

enum class Outcome {
    SOLVED,         // steps hold a solution with the fewest orders
    NO_SOLUTION,    // every state reachable from the start was explored
    OUT_OF_TIME,    // the time budget ran out first
    OUT_OF_MEMORY,  // the memory budget ran out first
    NOT_PLAYABLE,   // the level has no bulldozer that can take an order, or ends at once
    NO_BALLOON,     // the level has no balloon: nothing can complete it
};

struct Result {
    Outcome outcome = Outcome::NO_SOLUTION;
    std::vector<Step> steps;
    int frames = 0;               // frames the solution takes (the simulator's --frames)
    uint64_t states = 0;          // distinct states reached
    uint64_t expanded = 0;        // states whose orders were tried
    double seconds = 0.0;         // time the search took
    size_t peakBytes = 0;         // the most memory the states held at once (estimated)
    bool verified = false;        // the key script replayed to a completed, not-dead level
    uint64_t computed = 0;        // orders computed on the board instead of played
    uint64_t shortcutFaults = 0;  // computed orders that their play contradicted (checked runs)
    int moves() const;            // arrow-key orders
    int pushes() const;
    int waits() const;
};

// Searches from a freshly loaded level (as startLevel leaves it: dialog up). The world's sound
// port is not used: the search is silent.
Result solve(const World& level, const Options& options);

// The solution's key events: SPACE to close the dialog, then each order's key down and up.
std::vector<sim::KeyEvent> keyEvents(const Result& result);

// The events as a key script for glimmerhaus-sim, with a comment header.
std::string keyScript(const Result& result, int levelNumber);

// Plays `frames` frames of the events on a copy of the freshly loaded level, the simulator's way;
// true when the level ends completed and not dead.
bool replayCompletes(const World& level, const std::vector<sim::KeyEvent>& events, int frames);

}  // namespace solve
