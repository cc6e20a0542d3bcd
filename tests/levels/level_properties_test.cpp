// The shipped levels as puzzles: no random player completes one, a player who starts any move of
// the shipped solution a moment late still completes it, and at the start of play the camera
// shows every balloon, the turret and every box and keg the solution moves, clear of the head-up
// display. Every run goes through the game's own frame logic on a world value, as the simulator
// plays it. Each property has a table of the levels that do not have it yet; a level in a table
// that has the property now fails until it is taken out, so the tables can only shrink.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "game/play_session.h"
#include "screens/camera.h"
#include "screens/screen_text.h"
#include "tests/levels/shipped.h"
#include "tools/chance/chance.h"
#include "tools/sim/sim.h"
#include "world/world.h"

using namespace shipped;

namespace {

// The levels that do not have a property yet, one a line. Take a level out of its table once it
// has the property: the test says so.
// clang-format off
const std::set<int> LUCK_COMPLETES = {
};
const std::set<int> LOST_WHEN_LATE = {
};
const std::set<int> PUZZLE_OUT_OF_VIEW = {
};
// clang-format on

// Levels 1 and 2 teach the first rules with a move or two: luck may complete them.
constexpr int FIRST_PUZZLE = 3;

// As the luck column of docs/levels.md counts them: runs of each random player from seed 1.
constexpr int LUCK_RUNS = 2000;
// A player may start any move this many frames (300 ms) late, and every move after it as late.
constexpr int LATE_FRAMES = 10;

// The fault is empty when level n has the property: a level in the table must not have it, any
// other level must.
void expectAsListed(const std::set<int>& table, int n, const std::string& fault) {
    if (table.count(n) != 0) {
        EXPECT_FALSE(fault.empty())
            << "level " << n << " has this property now: take it out of the table";
    } else {
        EXPECT_TRUE(fault.empty()) << "level " << n << ": " << fault;
    }
}

// The level as the simulator starts it (five lives, the in-game screen, the uncle's dialog up),
// loaded from the build's data folder.
std::unique_ptr<World> loadLevel(int n) {
    auto world = std::make_unique<World>();
    EXPECT_EQ(::chdir(BUILD.c_str()), 0) << BUILD;
    EXPECT_EQ(sim::startPlay(*world, n), 1) << "level " << n;
    world->grid.sounds = nullptr;
    return world;
}

std::vector<sim::KeyEvent> solutionKeys(int n, int& frames) {
    const std::string text = slurp(solutionPath(n));
    frames = replayFrames(text);
    std::vector<sim::KeyEvent> events;
    std::string error;
    EXPECT_TRUE(sim::parseKeyScript(text, events, error)) << solutionPath(n) << ": " << error;
    EXPECT_GT(frames, 0) << solutionPath(n) << " has no replay line";
    return events;
}

class NoLuck : public ::testing::TestWithParam<int> {};

TEST_P(NoLuck, NoRandomPlayerCompletesTheLevel) {
    const int n = GetParam();
    const std::unique_ptr<World> level = loadLevel(n);
    chance::Options options;
    options.runs = LUCK_RUNS;
    // The suite runs other tests beside this one; the tallies are the same on any thread count.
    options.threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 6);
    std::string fault;
    for (chance::Player player : chance::PLAYERS) {
        const chance::Tally tally = chance::playRuns(*level, n, player, options);
        if (tally.completed == 0) continue;
        const std::string name = chance::playerName(player);
        fault += "the " + name + " completed it in " + std::to_string(tally.completed) + " of " +
                 std::to_string(tally.runs) + " runs (see glimmerhaus-chance --level " +
                 std::to_string(n) + " --script " + name + ":" +
                 std::to_string(tally.firstCompleted) + "); ";
    }
    expectAsListed(LUCK_COMPLETES, n, fault);
}

INSTANTIATE_TEST_SUITE_P(Levels, NoLuck, ::testing::Range(FIRST_PUZZLE, LEVEL_COUNT + 1));

class Late : public ::testing::TestWithParam<int> {};

TEST_P(Late, EveryMoveMayStartTenFramesLate) {
    const int n = GetParam();
    const std::unique_ptr<World> level = loadLevel(n);
    int frames = 0;
    const std::vector<chance::Order> orders = chance::ordersOf(solutionKeys(n, frames));
    ASSERT_FALSE(orders.empty()) << solutionPath(n);
    ASSERT_TRUE(chance::completesLate(*level, orders, 0, 0))
        << solutionPath(n) << " played on time does not complete the level";
    const chance::Slack slack = chance::lateSlack(*level, orders, LATE_FRAMES);
    std::string fault;
    if (slack.frames < LATE_FRAMES) {
        fault = "the move in frame " +
                std::to_string(orders[static_cast<size_t>(slack.lostOrder)].frame) + " of " +
                solutionPath(n) + " started " + std::to_string(slack.frames + 1) +
                " frames late loses the level";
    }
    expectAsListed(LOST_WHEN_LATE, n, fault);
}

INSTANTIATE_TEST_SUITE_P(Levels, Late, ::testing::Range(1, LEVEL_COUNT + 1));

// The camera a player sees the board with when the dialog closes: the dialog stays up (no key
// down) until the follow easing has settled on the bulldozer.
PlaySession startCamera(const World& level) {
    auto world = std::make_unique<World>(level);
    PlaySession session;
    const FrameHost host = sim::virtualClockHost();
    const std::vector<sim::KeyEvent> none;
    size_t next = 0;
    for (int frame = 1; frame <= 3000; ++frame) {
        const float x = session.cameraFollowX, y = session.cameraFollowY;
        sim::runFrame(*world, session, host, none, next, frame);
        if (frame > 1 && session.cameraFollowX == x && session.cameraFollowY == y) return session;
    }
    ADD_FAILURE() << "the camera did not settle while the dialog was up";
    return session;
}

bool movable(int32_t type) {
    return type == CELL_METAL_BOX || type == CELL_POWDER_KEG || type == CELL_METAL_BALL;
}

// The squares whose box, keg or ball leaves them while the shipped solution plays.
std::set<int> squaresMoved(const World& level, int n) {
    int frames = 0;
    const std::vector<sim::KeyEvent> events = solutionKeys(n, frames);
    auto world = std::make_unique<World>(level);
    PlaySession session;
    const FrameHost host = sim::virtualClockHost();
    std::set<int> watched, moved;
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (movable(level.grid.cells[i].cellType)) watched.insert(i);
    }
    size_t next = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        sim::runFrame(*world, session, host, events, next, frame);
        for (auto i = watched.begin(); i != watched.end();) {
            const int32_t now = world->grid.cells[*i].cellType;
            if (now == level.grid.cells[*i].cellType) {
                ++i;
                continue;
            }
            // A keg that goes off where it stands has not moved.
            if (now != CELL_EXPLOSION) moved.insert(*i);
            i = watched.erase(i);
        }
    }
    EXPECT_EQ(world->state.completed, 1) << solutionPath(n);
    return moved;
}

const char* objectName(int32_t type) {
    switch (type) {
        case CELL_BALLOON:
            return "balloon";
        case CELL_TURRET:
            return "turret";
        case CELL_METAL_BOX:
            return "box";
        case CELL_POWDER_KEG:
            return "keg";
        case CELL_METAL_BALL:
            return "ball";
        default:
            return "object";
    }
}

// Where a point of the board's floor shows in the 640 x 480 picture (x from the left, y from the
// foot, in the head-up display's units), or why it does not.
std::string placeOnScreen(const Matrix& camera, double boardX, double boardZ, double& x,
                          double& y) {
    const double world[4] = {boardX, 0.0, boardZ, 1.0};
    double clip[4] = {};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) clip[row] += camera.m[k * 4 + row] * world[k];
    }
    if (!(clip[3] > 0.0)) return "behind the camera";
    x = (clip[0] / clip[3] + 1.0) * 320.0;
    y = (clip[1] / clip[3] + 1.0) * 240.0;
    if (std::fabs(clip[2]) > clip[3]) return "beyond the view's depth";
    if (x < 0.0 || x > 640.0 || y < 0.0 || y > 480.0) return "outside the picture";
    if (x >= HUD_PANEL_X && x <= HUD_PANEL_X + HUD_PANEL_WIDTH && y >= HUD_PANEL_Y &&
        y <= HUD_PANEL_Y + HUD_PANEL_HEIGHT) {
        return "under the head-up display";
    }
    return "";
}

// The object shows whole when its square's centre and all four corners of its floor do: an object
// whose centre shows can still be cut in half by the picture's edge.
std::string squareOnScreen(const Matrix& camera, int square, double& x, double& y) {
    const double centreX = 4.0 * (square % GRID_SIZE) - 40.0;
    const double centreZ = 4.0 * (square / GRID_SIZE) - 40.0;
    const double corners[5][2] = {{0, 0}, {-2, -2}, {2, -2}, {-2, 2}, {2, 2}};
    for (const auto& corner : corners) {
        const std::string where =
            placeOnScreen(camera, centreX + corner[0], centreZ + corner[1], x, y);
        if (!where.empty()) return corner[0] == 0 ? where : "partly " + where;
    }
    return "";
}

class InView : public ::testing::TestWithParam<int> {};

TEST_P(InView, ThePuzzleShowsAtTheStart) {
    const int n = GetParam();
    const std::unique_ptr<World> level = loadLevel(n);
    const Matrix camera = playCameraMatrix(startCamera(*level), ViewSize{640, 480});
    std::set<int> squares = squaresMoved(*level, n);
    for (int i = 0; i < CELL_COUNT; ++i) {
        const int32_t type = level->grid.cells[i].cellType;
        if (type == CELL_BALLOON || type == CELL_TURRET) squares.insert(i);
    }
    std::string fault;
    for (int square : squares) {
        double x = 0, y = 0;
        const std::string where = squareOnScreen(camera, square, x, y);
        if (where.empty()) continue;
        char line[160];
        std::snprintf(line, sizeof line, "the %s at column %d, row %d is %s (%.0f, %.0f); ",
                      objectName(level->grid.cells[square].cellType), square % GRID_SIZE,
                      square / GRID_SIZE, where.c_str(), x, y);
        fault += line;
    }
    expectAsListed(PUZZLE_OUT_OF_VIEW, n, fault);
}

INSTANTIATE_TEST_SUITE_P(Levels, InView, ::testing::Range(1, LEVEL_COUNT + 1));

}  // namespace
