// Random level files played for 1000 frames each with random keys: the sanitizer build reports
// any read or write outside a buffer and any undefined arithmetic; the checks below catch a
// state that no rule can produce.
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "game/level_load.h"
#include "tests/game/game_fixture.h"
#include "world/level_file.h"

using namespace testworld;
using namespace testgame;

namespace {

// A multiple of three, so the three kinds of level get 16 files each.
constexpr int FILES = 48;
constexpr int FRAMES = 1000;

// Draws levels and key presses from one seeded generator, so a run repeats exactly. Adding or
// dropping a single draw shifts the values of the draws after it, and the checks at the end of the
// test have to hold for the new sequence too.
struct LevelMaker {
    std::mt19937 rng;

    uint32_t next() { return static_cast<uint32_t>(rng()); }
    template <class T, size_t N>
    T pick(const T (&values)[N]) {
        return values[next() % N];
    }

    // One draw in four is a random bit pattern, which may be a NaN, an infinity or a denormal; the
    // others come from a list that mixes ordinary values such as 0.4 and 90 with extreme ones.
    float anyFloat() {
        const float values[] = {0.0f,
                                -0.0f,
                                0.4f,
                                -0.4f,
                                0.5f,
                                -0.5f,
                                2.0f,
                                -2.0f,
                                1.99999f,
                                90.0f,
                                270.0f,
                                360.0f,
                                1e30f,
                                -1e30f,
                                std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::denorm_min(),
                                std::numeric_limits<float>::max()};
        if (next() % 4 == 0) {
            const uint32_t bits = next();
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        return pick(values);
    }
    // One draw in eight is any 32-bit value, one in eight an extreme or small number, and six in
    // eight come from the usual list. Repeating a value in that list raises its share. The list
    // must not be empty, as its size is a divisor.
    int32_t anyInt(const std::initializer_list<int32_t>& usual) {
        const uint32_t r = next() % 8;
        if (r == 0) return static_cast<int32_t>(next());
        if (r == 1) return pick({INT_MAX, INT_MIN, -1, 0, 1});
        return *(usual.begin() + next() % usual.size());
    }
    int32_t pick(std::initializer_list<int32_t> values) {
        return *(values.begin() + next() % values.size());
    }

    // Squares that look like a level's, with hostile values mixed in, objects on the edge.
    Cell plausibleCell() {
        Cell c;
        // A third of the squares are empty outright. The rest go through anyInt, so a type that no
        // rule knows can turn up as well.
        c.cellType =
            next() % 3 == 0
                ? CELL_EMPTY
                : anyInt({CELL_BRICK_WALL, CELL_METAL_BOX, CELL_METAL_BALL, CELL_CRUMBLING_WALL,
                          CELL_WOODEN_CRATE, CELL_FIXED_METAL_BOX, CELL_EXPLOSION, CELL_POWDER_KEG,
                          CELL_BULLDOZER, CELL_BALLOON, CELL_TURRET});
        // Half of the empty squares stay at their defaults; the other half go on and get stray
        // values in their remaining fields.
        if (c.cellType == CELL_EMPTY && next() % 2 == 0) return c;
        c.slideX = anyFloat();
        c.slideY = anyFloat();
        c.velX = anyFloat();
        c.velY = anyFloat();
        c.motion = anyInt({0, 0, 1, 2, 3, 99, 100, 101, 102});
        c.param = anyInt({0, 1, 2, 3, 4, 5, 50});
        c.param2 = anyInt({0, 1, 2, 3, 4, BLAST_MARK, BLAST_MARK});
        c.animA = anyFloat();
        c.animB = anyFloat();
        c.fuse = anyFloat();
        c.enduranceMax = anyInt({0, 10, 50, 100});
        c.endurance = anyInt({0, 1, 2, 10, 50, 100, -13});
        c.enduranceRegen = anyInt({0, 1, 5, -1});
        c.beamRule = anyInt({BEAM_PASS, BEAM_PASS, BEAM_STOP, BEAM_REFLECT, 3});
        return c;
    }

    // A few objects on open floor, a turret with a proper diagonal and a balloon in its beam:
    // levels that can be won, so the level switch is reached too.
    std::vector<unsigned char> sparseLevel(std::vector<unsigned char>& bytes) {
        Cell cells[CELL_COUNT];
        for (int i = 0; i < 20; ++i) {
            Cell c = plausibleCell();
            // Stray balloons would count as further targets. Without them the one in the beam is
            // the only target, and a single hit can win the level.
            if (c.cellType == CELL_BALLOON) c.cellType = CELL_METAL_BOX;
            cells[next() % CELL_COUNT] = c;
        }
        const int pairs[8][2] = {{1, 4}, {1, 2}, {2, 1}, {2, 3}, {3, 4}, {3, 2}, {4, 3}, {4, 1}};
        const int* pair = pairs[next() % 8];
        const int steps[5][2] = {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        // Both lie between 2 and 17, so the balloon one square off on each axis still lands on the
        // 20 by 20 board.
        const int x = 2 + static_cast<int>(next() % 16), y = 2 + static_cast<int>(next() % 16);
        cells[cellIndex(x, y)] = turret(pair[0], pair[1]);
        // The beam leaves through the exit side and then steps in the direction opposite to the
        // entry side. For the pair {3, 2} these steps are (0, 1) and (1, 0), so the balloon sits
        // at (x + 1, y + 1).
        const int* first = steps[pair[1]];
        const int* second = steps[oppositeDirection(pair[0])];
        cells[cellIndex(x + first[0] + second[0], y + first[1] + second[1])] = balloon();
        Cell dozer = bulldozer(100, 1);
        dozer.animA = dozer.animB = 90.0f;
        // Placed last on a random square, so it can replace the turret or the balloon: not every
        // sparse level can be won.
        cells[next() % CELL_COUNT] = dozer;
        std::memcpy(bytes.data(), cells, bytes.size());
        return bytes;
    }

    // Kind 0 is random bytes throughout, kind 1 a full board of plausible squares and kind 2 the
    // sparse level. All three have the length of a level file, so the load accepts them.
    std::vector<unsigned char> level(int kind) {
        std::vector<unsigned char> bytes(LEVEL_FILE_SIZE);
        if (kind == 0) {
            for (unsigned char& b : bytes) b = static_cast<unsigned char>(next());
            return bytes;
        }
        Cell cells[CELL_COUNT];
        if (kind == 2) return sparseLevel(bytes);
        for (Cell& c : cells) c = plausibleCell();
        // Make sure the rules around the bulldozer, the beam and blasts are reached, often on
        // the board's edge.
        const int edge[] = {0, 19, 20, 39, 380, 399, 210, 229};
        // Only the type changes; the square keeps the other fields it drew. Six of the eight
        // indices lie on the edge of the board, 210 and 229 inside it. The picks below may fall on
        // the same square and then replace the type.
        cells[edge[next() % 8]].cellType = CELL_BULLDOZER;
        cells[next() % CELL_COUNT].cellType = CELL_TURRET;
        cells[edge[next() % 8]].cellType = CELL_POWDER_KEG;
        std::memcpy(bytes.data(), cells, bytes.size());
        return bytes;
    }
};

constexpr uint8_t KEYS[] = {platform::KEY_UP,     platform::KEY_DOWN,   platform::KEY_LEFT,
                            platform::KEY_RIGHT,  platform::KEY_SPACE,  platform::KEY_ESCAPE,
                            platform::KEY_DELETE, platform::KEY_RETURN, platform::KEY_HOME,
                            platform::KEY_END};

using RobustnessTest = GameTest;

TEST_F(RobustnessTest, RandomLevelsPlayForAThousandFramesWithRandomKeys) {
    TempDir dir;
    LevelMaker maker{std::mt19937(20261218u)};
    // What the run reached, so a change of the generator cannot quietly stop testing the rules.
    struct Reached {
        int livePlay = 0, dead = 0, gameOver = 0, completed = 0, menu = 0, help = 0;
        int failedLoad = 0, turretGone = 0, longTrace = 0, balloonHit = 0, explosions = 0;
    } reached;
    for (int file = 0; file < FILES; ++file) {
        SCOPED_TRACE(testing::Message() << "file " << file);
        // Level 1 and 2 exist, level 3 does not: SPACE after a win reaches the failed load.
        for (int n : {1, 2}) {
            const std::vector<unsigned char> bytes = maker.level(file % 3);
            char name[256];
            levelFileName(n, name);
            writeFile(name, bytes.data(), bytes.size());
        }
        resetGameLogic(testWorld, testSession);
        ASSERT_EQ(startLevel(testWorld, 1), 1);
        gameState.lives = START_LIVES;
        gameState.screen = SCREEN_PLAY;
        for (int f = 0; f < FRAMES; ++f) {
            for (uint8_t key : KEYS) {
                // ESC and ENTER less often, so play gets time between visits to the menu.
                const uint32_t odds = (key == platform::KEY_ESCAPE) ? 60 : 6;
                // A toggled key stays down for a random stretch, about 6 frames on average and
                // about 60 for ESC, which covers short presses as well as held keys.
                if (maker.next() % odds == 0) keyState.keys[key] ^= 1;
            }
            // Emptied before the frame, so the explosion count below sees this frame's sounds
            // alone.
            sounds.calls.clear();
            runScreenController(testWorld, testSession, testHost);

            ASSERT_TRUE(dozerState.column == -1 || onBoard(dozerState.column, dozerState.row));
            ASSERT_GE(gameState.screen, SCREEN_PLAY);
            ASSERT_LE(gameState.screen, SCREEN_HELP_KEYS);
            ASSERT_GE(gameState.menuItem, MENU_PLAY);
            ASSERT_LE(gameState.menuItem, MENU_CREDITS);
            ASSERT_LE(beamPath.nodeCount(), BEAM_NODE_CAPACITY);
            int walked = 0;
            // The list is walked by its links and its length compared with the node count, so a
            // lost or extra node shows.
            for (const BeamNode* n = beamPath.firstNode; n != nullptr; n = n->nextNode) {
                ASSERT_TRUE(onBoard(n->column, n->row));
                ++walked;
            }
            ASSERT_EQ(walked, beamPath.nodeCount());
            // Random keys can reach Quit in the menu; the request is dropped and the run goes on.
            if (gameState.quitRequested != 0) gameState.quitRequested = 0;

            const GameState& g = gameState;
            // These add up frames, not events: a flag that stays set for 50 frames counts 50.
            reached.livePlay += g.screen == SCREEN_PLAY && !g.briefing && !g.dead && !g.completed;
            reached.dead += g.dead;
            reached.gameOver += g.gameOver;
            reached.completed += g.completed;
            reached.menu += g.screen == SCREEN_MENU;
            reached.help += g.screen >= SCREEN_HELP_STORY;
            reached.failedLoad += g.levelNumber == 0;
            reached.turretGone += g.turretGone;
            reached.longTrace += lastTrace.called && lastTrace.result == TRACE_TOO_LONG;
            reached.balloonHit += lastTrace.called && lastTrace.result == TRACE_HIT_BALLOON;
            for (const std::string& call : sounds.calls) reached.explosions += call == "play 3 0";
        }
    }
    // Above 0 is enough, since the exact counts change with the generator; a 0 means that a rule
    // went unplayed in all 48 files.
    EXPECT_GT(reached.livePlay, 0);
    EXPECT_GT(reached.dead, 0);
    EXPECT_GT(reached.gameOver, 0);
    EXPECT_GT(reached.completed, 0);
    EXPECT_GT(reached.menu, 0);
    EXPECT_GT(reached.help, 0);
    EXPECT_GT(reached.failedLoad, 0);
    EXPECT_GT(reached.turretGone, 0);
    EXPECT_GT(reached.longTrace, 0);
    EXPECT_GT(reached.balloonHit, 0);
    EXPECT_GT(reached.explosions, 0);
}

}  // namespace
