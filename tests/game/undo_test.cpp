// Taking orders back with Z or BACKSPACE, and R's free restart: what comes back, what runs on,
// where the keys act, and the history's memory bound.
#include <cstring>

#include "game/level_load.h"
#include "game/undo_history.h"
#include "tests/game/game_fixture.h"
#include "world/level_file.h"

using namespace testworld;
using namespace testgame;
using namespace platform;

namespace {

// Takes the world's order point as the in-game frame starts drawing, right after the controller's
// key rules and before the beam and the simulation step move anything.
struct PointAtDraw : PlayDrawer {
    OrderPoint seen;
    void clearFrame() override { captureOrderPoint(testWorld, seen); }
};

bool samePoint(const OrderPoint& a, const OrderPoint& b) {
    return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0 && a.column == b.column &&
           a.row == b.row && a.targetsHit == b.targetsHit && a.turretGone == b.turretGone;
}

class UndoTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        FrameHost host = testHost;
        host.play = &drawer;
        testHost = host;
    }

    // A board where something changes every frame: a beam heating a crate, two balloons bobbing,
    // a ball rolling between two walls; and a bulldozer beside a box, two squares from a wall.
    void busyBoard() {
        at(2, 2) = turret(3, 2);
        Cell crate{.cellType = CELL_WOODEN_CRATE,
                   .enduranceMax = 1000,
                   .endurance = 1000,
                   .beamRule = BEAM_STOP};
        at(6, 6) = crate;
        at(15, 2) = balloon();
        at(15, 4) = balloon();
        at(7, 15) = wall();
        at(13, 15) = wall();
        at(10, 15) = Cell{.velX = 0.25f,
                          .cellType = CELL_METAL_BALL,
                          .motion = MOTION_SLIDING,
                          .param = ROLL_ON,
                          .beamRule = BEAM_REFLECT};
        at(11, 10) = box();
        at(13, 10) = wall();
        placeBulldozer(10, 10);
        beamPath.startBeam();
        play();
        gameState.targetsTotal = 2;
    }

    // The busy board saved as data/level<n>.map and loaded from there into live play; the
    // file's bytes.
    std::vector<unsigned char> loadBusyLevel(int n) {
        busyBoard();
        const std::vector<unsigned char> bytes = boardBytes();
        char name[256];
        levelFileName(n, name);
        writeFile(name, bytes.data(), bytes.size());
        EXPECT_EQ(startLevel(testWorld, n), 1);
        play();
        return bytes;
    }

    // One order: the key held for a frame, then frames enough for the bulldozer to settle.
    void order(uint8_t key) {
        tap(key);
        frame(12);
    }

    TempDir dir;
    PointAtDraw drawer;
};

TEST_F(UndoTest, EachPressPutsTheBoardBackOneOrderDownToTheFirst) {
    for (uint8_t undoKey : {KEY_Z, KEY_BACK}) {
        SCOPED_TRACE(undoKey == KEY_Z ? "Z" : "BACKSPACE");
        resetGameLogic(testWorld, testSession);
        busyBoard();
        frame(5);
        // The push puts the box against the wall, where it can never be pulled out again.
        const uint8_t orders[] = {KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_LEFT};
        std::vector<OrderPoint> before;
        for (uint8_t key : orders) {
            before.emplace_back();
            captureOrderPoint(testWorld, before.back());
            order(key);
        }
        ASSERT_EQ(at(12, 10).cellType, CELL_METAL_BOX);
        ASSERT_EQ(dozerState.column, 9);
        ASSERT_EQ(testUndoHistory.steps(), 5);

        for (size_t n = before.size(); n-- > 0;) {
            tap(undoKey);
            EXPECT_TRUE(samePoint(drawer.seen, before[n])) << "order " << n;
            frame(3);
        }
        EXPECT_EQ(at(11, 10).cellType, CELL_METAL_BOX) << "the box is back out of its corner";
        EXPECT_EQ(at(12, 10).cellType, CELL_EMPTY);
        EXPECT_EQ(testUndoHistory.steps(), 0);
        // Nothing left to take back: the press changes nothing.
        OrderPoint now;
        captureOrderPoint(testWorld, now);
        tap(undoKey);
        EXPECT_TRUE(samePoint(drawer.seen, now));
    }
}

TEST_F(UndoTest, ABurstBalloonComesBackAndTurningInPlaceIsNoOrder) {
    // The beam runs diagonally past the balloon; the box pushed left turns it onto it.
    at(5, 5) = turret(3, 2);
    at(6, 10) = balloon(6);
    at(6, 10).enduranceMax = 6;
    at(0, 19) = balloon();  // a second one, so that the first does not end the level
    at(9, 8) = box();
    at(10, 9) = wall();
    placeBulldozer(10, 8);
    beamPath.startBeam();
    play();
    gameState.targetsTotal = 2;
    order(KEY_DOWN);  // against the wall: the bulldozer only turns
    EXPECT_EQ(testUndoHistory.steps(), 0);
    order(KEY_LEFT);
    frame(20);
    ASSERT_EQ(gameState.targetsHit, 1);
    ASSERT_EQ(at(6, 10).cellType, CELL_EMPTY);
    ASSERT_EQ(testUndoHistory.steps(), 1);
    ASSERT_EQ(gameState.completed, 0);
    ASSERT_EQ(gameState.dead, 0);
    tap(KEY_Z);
    EXPECT_EQ(gameState.targetsHit, 0);
    EXPECT_EQ(at(6, 10).cellType, CELL_BALLOON);
    EXPECT_EQ(at(6, 10).endurance, 6);
    EXPECT_EQ(at(9, 8).cellType, CELL_METAL_BOX);
    EXPECT_EQ(dozerState.column, 10);
}

TEST_F(UndoTest, TheClockAndLivesRunOnAndTheSoundsFollowTheRestoredBulldozer) {
    busyBoard();
    gameState.lives = 3;
    frame(70);
    const int32_t seconds = gameState.elapsedSeconds;
    ASSERT_GE(seconds, 2);
    tap(KEY_UP);
    frame(2);
    // Hot in the middle of the drive: the alarm loops, the engine runs.
    at(dozerState.column, dozerState.row).endurance = 20;
    sounds.calls.clear();
    frame();
    ASSERT_EQ(std::count(sounds.calls.begin(), sounds.calls.end(), "keep 8"), 1);
    ASSERT_EQ(std::count(sounds.calls.begin(), sounds.calls.end(), "stop 2"), 0);
    sounds.calls.clear();
    tap(KEY_Z);
    EXPECT_EQ(dozerState.row, 10);
    EXPECT_EQ(at(10, 10).endurance, 100);
    EXPECT_GE(gameState.elapsedSeconds, seconds);
    EXPECT_EQ(gameState.lives, 3);
    EXPECT_EQ(std::count(sounds.calls.begin(), sounds.calls.end(), "stop 2"), 1) << "engine";
    EXPECT_EQ(std::count(sounds.calls.begin(), sounds.calls.end(), "stop 8"), 1) << "alarm";
    EXPECT_EQ(testUndoHistory.steps(), 0);
}

TEST_F(UndoTest, TheKeysActOnlyInLivePlay) {
    struct Case {
        const char* phase;
        int32_t GameState::*flag;
        int32_t value;
    };
    const Case cases[] = {
        {"dialog", &GameState::briefing, 1},
        {"dead", &GameState::dead, 1},
        {"completed", &GameState::completed, 1},
        {"menu", &GameState::screen, SCREEN_MENU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        resetGameLogic(testWorld, testSession);
        busyBoard();
        order(KEY_UP);
        at(12, 12) = keg();
        gameState.*c.flag = c.value;
        gameState.elapsedSeconds = 7;
        tap(KEY_Z);
        tap(KEY_BACK);
        tap(KEY_R);
        EXPECT_EQ(dozerState.row, 9);
        EXPECT_EQ(at(12, 12).cellType, CELL_POWDER_KEG);
        EXPECT_EQ(gameState.elapsedSeconds, 7);
        EXPECT_EQ(testUndoHistory.steps(), 1);
    }
}

TEST_F(UndoTest, RestartsTheLevelAsLoadedWithTheLivesLeftAndNothingToTakeBack) {
    const std::vector<unsigned char> loaded = loadBusyLevel(3);
    gameState.lives = 2;
    frame(10);
    order(KEY_RIGHT);
    order(KEY_UP);
    frame(40);
    ASSERT_GT(gameState.elapsedSeconds, 0);
    ASSERT_EQ(testUndoHistory.steps(), 2);

    hold(KEY_R);
    frame();
    EXPECT_EQ(std::memcmp(drawer.seen.cells, loaded.data(), loaded.size()), 0);
    EXPECT_EQ(drawer.seen.column, 10);
    EXPECT_EQ(gameState.lives, 2);
    EXPECT_EQ(gameState.briefing, 0) << "no dialog again";
    EXPECT_EQ(gameState.elapsedSeconds, 0);
    EXPECT_EQ(gameState.levelNumber, 3);
    EXPECT_EQ(lastSecondTick, fakeClock - 30) << "the clock counts from the restart";
    EXPECT_EQ(testUndoHistory.steps(), 0);
    // Held on, R restarts once: the push that follows is an order like any other.
    order(KEY_RIGHT);
    EXPECT_EQ(at(12, 10).cellType, CELL_METAL_BOX);
    release(KEY_R);
    tap(KEY_Z);
    EXPECT_EQ(at(11, 10).cellType, CELL_METAL_BOX);

    // A level file that can no longer be read leaves play as it is.
    order(KEY_RIGHT);
    std::remove("data/level3.map");
    tap(KEY_R);
    EXPECT_EQ(at(12, 10).cellType, CELL_METAL_BOX);
    EXPECT_EQ(gameState.levelNumber, 3);
    EXPECT_EQ(testUndoHistory.steps(), 1);
}

TEST_F(UndoTest, EveryLevelLoadDropsTheHistory) {
    loadBusyLevel(1);
    order(KEY_UP);
    ASSERT_EQ(testUndoHistory.steps(), 1);
    gameState.dead = 1;  // the bulldozer lost: SPACE reloads the level
    tap(KEY_SPACE);
    ASSERT_EQ(gameState.briefing, 1);
    EXPECT_EQ(testUndoHistory.steps(), 0);
}

OrderPoint pointOf(const World& world) {
    OrderPoint p;
    captureOrderPoint(world, p);
    return p;
}

// Boards where every field of every square changes between orders: the history forgets the
// oldest orders instead of growing past its limit, and still takes back those it kept.
TEST(UndoHistoryLimit, TheOldestOrdersGoWhenTheChangesOutgrowTheLimit) {
    static World world;
    static UndoHistory history;
    constexpr int orders = 200;  // some 25 KB of changes each: about 5 MiB in all
    static OrderPoint kept[orders];
    for (int n = 0; n < orders; ++n) {
        for (int i = 0; i < CELL_COUNT; ++i) {
            uint32_t words[15];
            for (uint32_t& w : words) w = static_cast<uint32_t>(n * CELL_COUNT + i);
            std::memcpy(&world.grid.cells[i], words, sizeof words);
        }
        world.dozer.column = n % 20;
        kept[n] = pointOf(world);
        history.notePending(world);
        history.commitPending();
    }
    EXPECT_LT(history.steps(), orders);
    EXPECT_GT(history.changeBytes(), UndoHistory::BYTE_LIMIT / 2) << "most of what fits is kept";
    // The limit, and room for one more order.
    EXPECT_LE(history.heapBytes(), UndoHistory::BYTE_LIMIT + 32 * 1024);
    const int steps = history.steps();
    for (int n = orders - 1; n >= orders - steps; --n) {
        ASSERT_TRUE(history.undo(world));
        ASSERT_TRUE(samePoint(pointOf(world), kept[n])) << n;
    }
    EXPECT_FALSE(history.undo(world));
}

}  // namespace
