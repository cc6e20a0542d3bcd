// glimmerhaus-chance's players: players without a thought, who press keys at random, each run
// played frame by frame with the game's own frame logic on a world value, as the simulator plays
// a key script. A level that one of them completes is won by luck, not by solving it. Used by the
// program and by the level tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/sim.h"
#include "world/world.h"

namespace chance {

enum class Player : uint8_t {
    MASHER,  // holds a random arrow key for a random 1 to MASH_HOLD_MAX frames, again and again
    PUSHER,  // drives to a random box or keg it can push and pushes it 1 to PUSH_MAX times
    TAPPER,  // drives one square at a time in random directions
};
inline constexpr int PLAYER_COUNT = 3;
inline constexpr Player PLAYERS[PLAYER_COUNT] = {Player::MASHER, Player::PUSHER, Player::TAPPER};
inline constexpr int MASH_HOLD_MAX = 45;  // about a second and a half, five squares' drive
inline constexpr int PUSH_MAX = 4;

// "masher", "pusher", "tapper".
const char* playerName(Player player);
// The player of that name; false for any other text.
bool playerNamed(const std::string& name, Player& player);

struct Options {
    int runs = 2000;
    int frames = 2400;  // frames a run lasts at most, the first one closing the dialog
    uint64_t seed = 1;
    int threads = 0;  // 0: one per core
};

struct RunOutcome {
    bool completed = false;             // the level was completed, the bulldozer not lost
    bool dead = false;                  // the bulldozer was lost: the run ends there
    int frames = 0;                     // the frame the run ended in
    std::vector<sim::KeyEvent> events;  // the keys played, as a key script holds them
};

// The seed of run `run` of a player on a level: the same whatever the thread that plays it.
uint64_t runSeed(uint64_t seed, int levelNumber, Player player, int run);

// One run from a freshly loaded level (the dialog up, as sim::startPlay leaves it): frame 1
// presses SPACE, then the player plays until the level is completed, the bulldozer is lost or
// `frames` frames have run. The world's sound port is not used.
RunOutcome playRun(const World& level, Player player, uint64_t seed, int frames);

struct Tally {
    int runs = 0;
    int completed = 0;
    int dead = 0;
    int firstCompleted = -1;  // the lowest run number that completed the level, -1 for none
};

// Options.runs runs of the player on all threads; the tally is the same on any thread count.
Tally playRuns(const World& level, int levelNumber, Player player, const Options& options);

// A run's keys as a key script for glimmerhaus-sim, with a comment header.
std::string keyScript(const RunOutcome& run, int levelNumber, Player player, int runNumber);

// Late starts. An order of a key script is an arrow key going down: it starts a drive or a push.
// A player who starts an order late presses its key later and lets go of it once the bulldozer
// has arrived, as the solver's key scripts do; every order after it comes as late again, and the
// bulldozer stands and waits in between. (Replaying the script's lines moved by the delay would
// not do: a drive takes nine or ten frames as the bulldozer's offset rounds, and a key still down
// once it has arrived drives it on another square.)
struct Order {
    int frame;  // the key goes down before this frame's controller runs
    uint8_t key;
};
std::vector<Order> ordersOf(const std::vector<sim::KeyEvent>& events);

// After the last order the world may play on this long to complete the level by itself (a
// balloon the beam has just found bursts a moment later), as the solver lets it.
inline constexpr int LATE_COAST_FRAMES = 300;

// Plays the orders on a copy of the level (as sim::startPlay leaves it), from order `first` on
// `delay` frames late: SPACE closes the dialog in frame 1; each order's key goes down in its
// frame and up in the frame after the bulldozer has settled again (or when the next order's key
// goes down). True when the level is completed with the bulldozer not lost.
bool completesLate(const World& level, const std::vector<Order>& orders, size_t first, int delay);

// The most frames late, up to `most`, that every order may start (and all after it) and the
// level still completes; the first order lost one frame later, or -1 when none is.
struct Slack {
    int frames = 0;
    int lostOrder = -1;
};
Slack lateSlack(const World& level, const std::vector<Order>& orders, int most);

// The bulldozer stands still in its square and can take the next order.
bool bulldozerSettled(const World& world);

}  // namespace chance
