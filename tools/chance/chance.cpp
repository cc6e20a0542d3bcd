/*
 * Plays levels with random key presses and measures how late a known solution's moves may start.
 * For a random run, a Game copies the level and closes the dialog, then a strategy loop draws from
 * Dice and asks the Game for single frames or one-square orders until the run is over. The Game
 * appends key events ahead of the frame they belong to, so the outcome's event list doubles as a
 * replayable script. playRuns spreads runs over threads, each run seeded from its own number.
 * completesLate and lateSlack use no dice: they replay recorded orders on fresh copies with
 * shifted start frames.
 */
#include "tools/chance/chance.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "game/frame_host.h"
#include "game/play_session.h"
#include "platform/platform.h"

namespace chance {

namespace {

// An index means the same direction in all four tables: 2 is LEFT, a step of -1 column. The dice
// draw these indices, so reordering the entries changes what a seed plays.
constexpr uint8_t ARROWS[4] = {platform::KEY_UP, platform::KEY_DOWN, platform::KEY_LEFT,
                               platform::KEY_RIGHT};
constexpr const char* ARROW_NAMES[4] = {"UP", "DOWN", "LEFT", "RIGHT"};
constexpr int ARROW_DX[4] = {0, 0, -1, +1};
constexpr int ARROW_DY[4] = {-1, +1, 0, 0};

// Frames an order may take before the player gives up on it (a bulldozer caught bouncing).
constexpr int SETTLE_LIMIT = 300;

// The SplitMix64 step: advances the caller's state by a fixed odd constant and returns a scrambled
// copy of it, so one 64-bit word is the whole generator.
uint64_t splitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The players' dice: the same numbers from the same seed on every machine.
class Dice {
  public:
    explicit Dice(uint64_t seed) : state_(seed) {}
    // 0 .. n - 1.
    int below(int n) {
        // Scales the top 32 bits to the range instead of taking a remainder: for n = 4, top bits
        // 0xC0000000 times 4, shifted down by 32, give 3. n must be positive.
        return static_cast<int>((splitMix(state_) >> 32) * static_cast<uint64_t>(n) >> 32);
    }

  private:
    uint64_t state_;
};

// One run on a world of its own: every frame goes through the simulator's runFrame with the
// events the player has just decided, which are kept as the run's key script.
class Game {
  public:
    Game(const World& level, int frameLimit, RunOutcome& out)
        : world_(std::make_unique<World>(level)), limit_(frameLimit), out_(out) {
        world_->grid.sounds = nullptr;
    }

    bool over() const {
        // frame_ is the next frame to play, so a limit of 2400 still plays frame 2400 and stops
        // once frame_ is 2401.
        return world_->state.completed != 0 || world_->state.dead != 0 || frame_ > limit_;
    }

    // The dialog closes: SPACE down in frame 1, up in the next frame the player plays.
    void closeDialog() {
        out_.events.push_back({.frame = 1, .code = platform::KEY_SPACE, .down = true});
        play();
        // play() has moved frame_ on to 2, so the release waits in the list for the next frame
        // played.
        out_.events.push_back({.frame = frame_, .code = platform::KEY_SPACE, .down = false});
    }

    // One frame with `key` the only arrow down (0: none).
    void frame(uint8_t key) {
        for (uint8_t arrow : ARROWS) {
            const bool down = arrow == key;
            // Only changes become events: a key that stays down from one call to the next adds
            // nothing to the script. The comparison uses the session's key state, so the events
            // must be appended before play() runs the frame.
            if ((session_.keys.keys[arrow] != 0) != down) {
                out_.events.push_back({.frame = frame_, .code = arrow, .down = down});
            }
        }
        play();
    }

    // The arrow held until the bulldozer stands still in a square again, as a player drives one
    // square; true when that took it to another square.
    bool order(int arrow) {
        // The start square is copied, as the dozer moves on during the loop. A frame is played
        // before the first settled test because the bulldozer normally stands still when an order
        // begins; when its way is blocked it is still settled after that frame, and the order
        // returns false. The arrow is left down on return: the next frame() call releases it if
        // another key is wanted, while a repeat of the same order simply drives on.
        const int column = world_->dozer.column, row = world_->dozer.row;
        for (int n = 0; n < SETTLE_LIMIT && !over(); ++n) {
            frame(ARROWS[arrow]);
            if (bulldozerSettled(*world_)) break;
        }
        return world_->dozer.column != column || world_->dozer.row != row;
    }

    const World& world() const { return *world_; }

    void finish() {
        // A bulldozer lost in the same frame as the level is completed counts as lost, not as a
        // win.
        out_.completed = world_->state.completed != 0 && world_->state.dead == 0;
        out_.dead = world_->state.dead != 0;
        // frame_ already points past the last frame played.
        out_.frames = frame_ - 1;
    }

  private:
    void play() {
        sim::runFrame(*world_, session_, host_, out_.events, next_, frame_);
        ++frame_;
    }

    std::unique_ptr<World> world_;
    PlaySession session_;
    const FrameHost host_ = sim::virtualClockHost();
    int frame_ = 1;
    int limit_;
    size_t next_ = 0;
    RunOutcome& out_;
};

void mash(Game& game, Dice& dice) {
    while (!game.over()) {
        const uint8_t key = ARROWS[dice.below(4)];
        // A hold lasts 1 to MASH_HOLD_MAX frames; drawing the same arrow twice in a row joins the
        // two holds into one long press.
        const int hold = 1 + dice.below(MASH_HOLD_MAX);
        for (int n = 0; n < hold && !game.over(); ++n) game.frame(key);
    }
}

void tap(Game& game, Dice& dice) {
    while (!game.over()) game.order(dice.below(4));
}

bool pushable(int32_t type) {
    return type == CELL_METAL_BOX || type == CELL_POWDER_KEG;
}

// The squares the bulldozer can drive to over empty floor, each with the first arrow of a
// shortest way there from its own square (-1 for its own square, -2 for none).
struct Routes {
    int firstArrow[CELL_COUNT];
    int arrowInto[CELL_COUNT];  // the last arrow of the way, to walk it back
};

// Breadth-first search from the bulldozer's square, so the first arrow to reach a square belongs
// to a shortest way. firstArrow doubles as the visited mark: a square is queued only while it is
// still -2, hence at most once, and the queue cannot outgrow CELL_COUNT. With the bulldozer off
// the board no square is reachable, not even its own.
Routes findRoutes(const World& w) {
    Routes r;
    std::fill(std::begin(r.firstArrow), std::end(r.firstArrow), -2);
    std::fill(std::begin(r.arrowInto), std::end(r.arrowInto), -1);
    if (!onBoard(w.dozer.column, w.dozer.row)) return r;
    int queue[CELL_COUNT];
    int head = 0, tail = 0;
    const int start = cellIndex(w.dozer.column, w.dozer.row);
    r.firstArrow[start] = -1;
    queue[tail++] = start;
    while (head < tail) {
        const int i = queue[head++];
        for (int a = 0; a < 4; ++a) {
            const int column = i % GRID_SIZE + ARROW_DX[a], row = i / GRID_SIZE + ARROW_DY[a];
            if (!onBoard(column, row)) continue;
            const int j = cellIndex(column, row);
            if (r.firstArrow[j] != -2 || w.grid.cells[j].cellType != CELL_EMPTY) continue;
            // Neighbours of the start take the arrow just tried; squares further out inherit the
            // first arrow of the square they were reached from.
            r.firstArrow[j] = r.firstArrow[i] == -1 ? a : r.firstArrow[i];
            r.arrowInto[j] = a;
            queue[tail++] = j;
        }
    }
    return r;
}

// The arrows of the way to square `goal`, in driving order.
std::vector<int> wayTo(const Routes& r, int goal) {
    // Walks back from the goal by undoing each last arrow, then reverses. For a goal two squares
    // right of the start it steps back RIGHT, RIGHT to the start, whose arrowInto is -1. An
    // unreachable goal also holds -1 and gives an empty way, so callers must check firstArrow
    // first.
    std::vector<int> arrows;
    for (int i = goal; r.arrowInto[i] >= 0;) {
        const int a = r.arrowInto[i];
        arrows.push_back(a);
        i -= ARROW_DX[a] + GRID_SIZE * ARROW_DY[a];
    }
    std::reverse(arrows.begin(), arrows.end());
    return arrows;
}

// A box or keg and the side to push it from: the bulldozer can reach that side and the square
// beyond the object is free, so the push goes through.
struct Push {
    int stand;  // the square to push from
    int arrow;
};

// Scans squares and arrows in a fixed order, since the dice pick a push by its place in this list
// and a seed must pick the same one again.
std::vector<Push> pushesWithin(const World& w, const Routes& r) {
    std::vector<Push> pushes;
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (!pushable(w.grid.cells[i].cellType)) continue;
        for (int a = 0; a < 4; ++a) {
            const int column = i % GRID_SIZE, row = i / GRID_SIZE;
            const int fromColumn = column - ARROW_DX[a], fromRow = row - ARROW_DY[a];
            const int toColumn = column + ARROW_DX[a], toRow = row + ARROW_DY[a];
            // The object needs a square on both sides along the push, so one in column 0 can be
            // pushed up or down but not left or right.
            if (!onBoard(fromColumn, fromRow) || !onBoard(toColumn, toRow)) continue;
            if (w.grid.cells[cellIndex(toColumn, toRow)].cellType != CELL_EMPTY) continue;
            const int stand = cellIndex(fromColumn, fromRow);
            // The bulldozer's own square holds -1 and passes: it may already stand in place.
            if (r.firstArrow[stand] == -2) continue;
            pushes.push_back({stand, a});
        }
    }
    return pushes;
}

// Each round plans afresh from the current world, drives to the chosen side, then pushes. Every
// path through a round gives at least one order and so plays at least one frame, which lets the
// frame limit end the loop.
void pushAbout(Game& game, Dice& dice) {
    while (!game.over()) {
        // A reference to the live world: after the drive, w.dozer is where the bulldozer is now,
        // while routes and pushes still describe the board before it.
        const World& w = game.world();
        const Routes routes = findRoutes(w);
        const std::vector<Push> pushes = pushesWithin(w, routes);
        if (pushes.empty()) {
            game.order(dice.below(4));  // nothing to push from here: a step anywhere
            continue;
        }
        const Push push = pushes[static_cast<size_t>(dice.below(static_cast<int>(pushes.size())))];
        bool there = true;
        for (int arrow : wayTo(routes, push.stand)) {
            if (game.over() || !game.order(arrow)) {
                there = false;
                break;
            }
        }
        // An order reports success for reaching any other square, so the final position is
        // compared as well.
        there = there && cellIndex(w.dozer.column, w.dozer.row) == push.stand;
        if (!there) continue;  // something got in the way: look again from here
        const int times = 1 + dice.below(PUSH_MAX);
        for (int n = 0; n < times && !game.over(); ++n) {
            // A push that does not move the bulldozer is blocked, and repeating it would only
            // spend frames.
            if (!game.order(push.arrow)) break;
        }
    }
}

}  // namespace

bool bulldozerSettled(const World& world) {
    // The velocities must be exactly zero; a missing cell or one of another type counts as not
    // settled.
    const Cell* b = world.dozer.cell();
    return b != nullptr && b->cellType == CELL_BULLDOZER && b->motion == MOTION_REST &&
           b->velX == 0.0f && b->velY == 0.0f;
}

const char* playerName(Player player) {
    switch (player) {
        case Player::MASHER:
            return "masher";
        case Player::PUSHER:
            return "pusher";
        case Player::TAPPER:
            return "tapper";
    }
    return "?";
}

// Matches the exact lower-case name; player is left unchanged when none fits.
bool playerNamed(const std::string& name, Player& player) {
    for (Player p : PLAYERS) {
        if (name == playerName(p)) {
            player = p;
            return true;
        }
    }
    return false;
}

// Mixes the parts in one after another, so level 1 run 2 and level 2 run 1 get different states.
// The player's enum value is one of the parts: renumbering the enum changes its runs.
uint64_t runSeed(uint64_t seed, int levelNumber, Player player, int run) {
    uint64_t state = seed;
    for (uint64_t part : {static_cast<uint64_t>(static_cast<uint32_t>(levelNumber)),
                          static_cast<uint64_t>(player), static_cast<uint64_t>(run)}) {
        state ^= splitMix(state) + part;
    }
    return splitMix(state);
}

RunOutcome playRun(const World& level, Player player, uint64_t seed, int frames) {
    RunOutcome out;
    // Game writes into out through a reference, so out has to be declared first and outlive it.
    Game game(level, frames, out);
    Dice dice(seed);
    game.closeDialog();
    switch (player) {
        case Player::MASHER:
            mash(game, dice);
            break;
        case Player::PUSHER:
            pushAbout(game, dice);
            break;
        case Player::TAPPER:
            tap(game, dice);
            break;
    }
    game.finish();
    return out;
}

Tally playRuns(const World& level, int levelNumber, Player player, const Options& options) {
    const int runs = std::max(0, options.runs);
    // One byte per run lets threads write neighbouring entries without a data race;
    // std::vector<bool> would pack several runs into one byte.
    std::vector<uint8_t> completed(static_cast<size_t>(runs), 0), dead(completed);
    std::atomic<int> nextRun{0};
    auto work = [&] {
        // Threads take the next run number when they are free, so long and short runs balance out.
        for (int run = nextRun.fetch_add(1); run < runs; run = nextRun.fetch_add(1)) {
            const RunOutcome r = playRun(
                level, player, runSeed(options.seed, levelNumber, player, run), options.frames);
            completed[static_cast<size_t>(run)] = r.completed ? 1 : 0;
            dead[static_cast<size_t>(run)] = r.dead ? 1 : 0;
        }
    };
    int threads = options.threads > 0 ? options.threads
                                      : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, which becomes 1 here. The inner max keeps the upper bound
    // at least 1 when there are no runs.
    threads = std::clamp(threads, 1, std::max(1, runs));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    // The calling thread works too, so the pool holds one thread fewer than the count.
    work();
    for (std::thread& t : pool) t.join();

    Tally tally;
    tally.runs = runs;
    // Counted after the joins and in run order, which makes firstCompleted the lowest number, not
    // the first to finish.
    for (int run = 0; run < runs; ++run) {
        if (completed[static_cast<size_t>(run)] != 0) {
            ++tally.completed;
            if (tally.firstCompleted < 0) tally.firstCompleted = run;
        }
        tally.dead += dead[static_cast<size_t>(run)];
    }
    return tally;
}

std::string keyScript(const RunOutcome& run, int levelNumber, Player player, int runNumber) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "# glimmerhaus-chance: level %d, %s run %d: %s in frame %d\n"
                  "# replay: glimmerhaus-sim --level %d --frames %d --keys FILE\n",
                  levelNumber, playerName(player), runNumber,
                  run.completed ? "completed" : (run.dead ? "bulldozer lost" : "not completed"),
                  run.frames, levelNumber, run.frames);
    std::string out = line;
    for (const sim::KeyEvent& e : run.events) {
        // Game records only arrows and SPACE, so a code that matches no arrow is SPACE.
        const char* name = "SPACE";
        for (int a = 0; a < 4; ++a) {
            if (e.code == ARROWS[a]) name = ARROW_NAMES[a];
        }
        std::snprintf(line, sizeof line, "%d %s %s\n", e.frame, name, e.down ? "down" : "up");
        out += line;
    }
    return out;
}

std::vector<Order> ordersOf(const std::vector<sim::KeyEvent>& events) {
    std::vector<Order> orders;
    for (const sim::KeyEvent& e : events) {
        if (e.down && std::find(std::begin(ARROWS), std::end(ARROWS), e.code) != std::end(ARROWS))
            orders.push_back({e.frame, e.code});
    }
    return orders;
}

bool completesLate(const World& level, const std::vector<Order>& orders, size_t first, int delay) {
    auto world = std::make_unique<World>(level);
    world->grid.sounds = nullptr;
    PlaySession session;
    const FrameHost host = sim::virtualClockHost();
    std::vector<sim::KeyEvent> played = {{.frame = 1, .code = platform::KEY_SPACE, .down = true},
                                         {.frame = 2, .code = platform::KEY_SPACE, .down = false}};
    size_t next = 0, order = 0;
    uint8_t held = 0;
    int pressed = 0;
    // The last frame to play, once the last order has started.
    int end = orders.empty() ? LATE_COAST_FRAMES : 0;
    for (int frame = 1; end == 0 || frame <= end; ++frame) {
        // A key pressed in frame 10 is released in frame 12 at the earliest: the bulldozer was at
        // rest before the press, so it gets two frames with the key down before rest counts as
        // arrival.
        if (held != 0 && frame > pressed + 1 && bulldozerSettled(*world)) {
            played.push_back({.frame = frame, .code = held, .down = false});
            held = 0;
        }
        // At most one order starts per frame, and an overdue one starts in the next frame, so two
        // orders for the same frame run one after the other.
        if (order < orders.size() && frame >= orders[order].frame + (order >= first ? delay : 0)) {
            if (held != 0) played.push_back({.frame = frame, .code = held, .down = false});
            held = orders[order].key;
            played.push_back({.frame = frame, .code = held, .down = true});
            pressed = frame;
            if (++order == orders.size()) end = frame + LATE_COAST_FRAMES;
        }
        sim::runFrame(*world, session, host, played, next, frame);
        if (world->state.dead != 0) return false;
        if (world->state.completed != 0) return true;
    }
    return false;
}

// Raises the delay one frame at a time and tries it from each order in turn, stopping at the first
// failure. If delays 1 and 2 pass everywhere and order 4 fails at 3, the result is frames 2,
// lostOrder 4. Delay 0 is not tried, so the caller must know that the orders work on time.
Slack lateSlack(const World& level, const std::vector<Order>& orders, int most) {
    Slack slack;
    for (int delay = 1; delay <= most; ++delay) {
        for (size_t i = 0; i < orders.size(); ++i) {
            if (completesLate(level, orders, i, delay)) continue;
            slack.lostOrder = static_cast<int>(i);
            return slack;
        }
        slack.frames = delay;
    }
    return slack;
}

}  // namespace chance
