// The eleven shipped levels: each source compiles to the level file the build ships and comes back
// from the decompiler as written; each shipped solution, replayed through the real frame logic by
// glimmerhaus-sim, completes its level; no level completes while nobody plays; and the solver
// finds no solution with fewer moves than docs/levels.md gives.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "tools/levels/level_source.h"

using nlohmann::json;

namespace {

constexpr int LEVEL_COUNT = 11;
const std::string LEVELS = GLIMMER_LEVELS_DIR;
const std::string BUILD = GLIMMER_BUILD_DIR;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}
std::string sourcePath(int n) {
    return LEVELS + "/level" + twoDigits(n) + ".txt";
}
std::string solutionPath(int n) {
    return LEVELS + "/solutions/level" + twoDigits(n) + ".keys";
}

// Runs a program from the build folder (where data/ lies); returns its exit code and stdout.
int run(const std::string& command, std::string& out) {
    const std::string file = ::testing::TempDir() + "levels_out_" + std::to_string(::getpid());
    const int status =
        std::system(("cd '" + BUILD + "' && " + command + " >'" + file + "'").c_str());
    out = slurp(file);
    std::remove(file.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game record of the simulator's last printed frame.
json lastGame(const std::string& out) {
    const size_t end = out.find_last_not_of('\n');
    const size_t start = out.rfind('\n', end);
    const std::string line = out.substr(start == std::string::npos ? 0 : start + 1);
    return json::parse(line).at("game");
}

// "# replay: glimmerhaus-sim --level N --frames F --keys FILE" in a solution's header.
int replayFrames(const std::string& keys) {
    std::smatch m;
    const std::regex frames(R"(# replay: .* --frames (\d+))");
    return std::regex_search(keys, m, frames) ? std::stoi(m[1]) : 0;
}

struct Documented {
    int moves = -1;
    int pushes = -1;
};
// The level's row of the table in docs/levels.md: | N | name | idea | moves | pushes | ...
Documented documented(int n) {
    const std::string docs = slurp(LEVELS + "/../docs/levels.md");
    const std::regex row("\\n\\| *" + std::to_string(n) +
                         R"( *\|[^|\n]*\|[^|\n]*\| *(\d+) *\| *(\d+) *\|)");
    std::smatch m;
    Documented d;
    if (std::regex_search(docs, m, row)) {
        d.moves = std::stoi(m[1]);
        d.pushes = std::stoi(m[2]);
    }
    return d;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, SourceIsTheShippedFileAndRoundTrips) {
    const int n = GetParam();
    const std::string text = slurp(sourcePath(n));
    ASSERT_FALSE(text.empty()) << sourcePath(n);
    Cell cells[CELL_COUNT];
    std::string error;
    ASSERT_TRUE(levels::compileLevel(text, sourcePath(n), cells, error)) << error;
    const std::string shipped = slurp(BUILD + "/data/level" + std::to_string(n) + ".map");
    ASSERT_EQ(shipped.size(), sizeof cells);
    EXPECT_EQ(std::memcmp(shipped.data(), cells, sizeof cells), 0);
    EXPECT_EQ(levels::decompileLevel(cells), levels::stripComments(text));
}

TEST_P(ShippedLevel, SolutionCompletesTheLevel) {
    const int n = GetParam();
    const std::string keys = slurp(solutionPath(n));
    const int frames = replayFrames(keys);
    ASSERT_GT(frames, 0) << solutionPath(n) << " has no replay line";
    std::string out;
    ASSERT_EQ(run(std::string("'") + GLIMMERHAUS_SIM + "' --level " + std::to_string(n) +
                      " --frames " + std::to_string(frames) + " --keys '" + solutionPath(n) + "'",
                  out),
              0);
    const json game = lastGame(out);
    EXPECT_EQ(game.at("completed"), 1);
    EXPECT_EQ(game.at("dead"), 0);
    EXPECT_EQ(game.at("levelNumber"), n);
}

TEST_P(ShippedLevel, NothingCompletesWhileNobodyPlays) {
    const int n = GetParam();
    const std::string keys = ::testing::TempDir() + "space_" + std::to_string(::getpid());
    std::ofstream(keys) << "1 SPACE down\n2 SPACE up\n";
    std::string out;
    ASSERT_EQ(run(std::string("'") + GLIMMERHAUS_SIM + "' --level " + std::to_string(n) +
                      " --frames 3002 --keys '" + keys + "'",
                  out),
              0);
    std::remove(keys.c_str());
    const json game = lastGame(out);
    EXPECT_EQ(game.at("completed"), 0);
    EXPECT_EQ(game.at("targetsHit"), 0);
}

TEST_P(ShippedLevel, SolverFindsNoShorterSolutionThanDocumented) {
    const int n = GetParam();
    const Documented d = documented(n);
    ASSERT_GT(d.moves, 0) << "docs/levels.md has no row for level " << n;
    std::string out;
    ASSERT_EQ(run(std::string("'") + GLIMMERHAUS_SOLVE + "' --level " + std::to_string(n) +
                      " --time 60 --threads 4",
                  out),
              0)
        << out;
    std::smatch m;
    const std::regex header(R"(level \d+ in (\d+) moves \((\d+) pushes)");
    ASSERT_TRUE(std::regex_search(out, m, header)) << out;
    EXPECT_EQ(std::stoi(m[1]), d.moves);
    EXPECT_EQ(std::stoi(m[2]), d.pushes);
    // The shipped solution is one of the shortest.
    const std::string shipped = slurp(solutionPath(n));
    EXPECT_TRUE(std::regex_search(shipped, m, header)) << solutionPath(n);
    EXPECT_EQ(std::stoi(m[1]), d.moves);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, LEVEL_COUNT + 1));

// Every kind of object the board knows stands in some shipped level.
TEST(ShippedLevels, EveryObjectKindAppears) {
    const int32_t kinds[] = {CELL_BRICK_WALL,     CELL_METAL_BOX,    CELL_METAL_BALL,
                             CELL_CRUMBLING_WALL, CELL_WOODEN_CRATE, CELL_FIXED_METAL_BOX,
                             CELL_POWDER_KEG,     CELL_BULLDOZER,    CELL_BALLOON,
                             CELL_TURRET};
    bool seen[std::size(kinds)] = {};
    for (int n = 1; n <= LEVEL_COUNT; ++n) {
        Cell cells[CELL_COUNT];
        std::string error;
        if (!levels::compileLevel(slurp(sourcePath(n)), sourcePath(n), cells, error)) continue;
        for (const Cell& c : cells) {
            for (size_t k = 0; k < std::size(kinds); ++k)
                seen[k] = seen[k] || c.cellType == kinds[k];
        }
    }
    for (size_t k = 0; k < std::size(kinds); ++k) EXPECT_TRUE(seen[k]) << "type " << kinds[k];
}

}  // namespace
