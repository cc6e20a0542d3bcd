// Shared by the world, frame-logic and simulator tests: a fixture that puts every program-wide
// object back to its start, records the sounds the rules ask for, and builds boards and level
// files square by square.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/test_world.h"
#include "world/world.h"

namespace testworld {

// Records each request as "play ID LOOP", "keep ID" or "stop ID".
class SoundLog : public SoundPort {
  public:
    int playSound(int id, int loop) override {
        calls.push_back("play " + std::to_string(id) + " " + std::to_string(loop));
        return 1;
    }
    int keepLooping(int id) override {
        calls.push_back("keep " + std::to_string(id));
        return 1;
    }
    int stopSound(int id) override {
        calls.push_back("stop " + std::to_string(id));
        return 1;
    }
    int soundStatus(int) override { return 0; }
    std::vector<std::string> calls;
};

inline Cell& at(int column, int row) {
    return levelGrid.cells[cellIndex(column, row)];
}

// Typical squares, as a level file would hold them.
inline Cell wall() {
    return Cell{.cellType = CELL_BRICK_WALL, .beamRule = BEAM_STOP};
}
inline Cell mirror() {
    return Cell{.cellType = CELL_FIXED_METAL_BOX, .beamRule = BEAM_REFLECT};
}
inline Cell box() {
    return Cell{.cellType = CELL_METAL_BOX, .beamRule = BEAM_REFLECT};
}
inline Cell keg(int endurance = 50) {
    return Cell{.cellType = CELL_POWDER_KEG,
                .enduranceMax = 50,
                .endurance = endurance,
                .beamRule = BEAM_STOP};
}
inline Cell balloon(int endurance = 10) {
    return Cell{.cellType = CELL_BALLOON,
                .enduranceMax = 10,
                .endurance = endurance,
                .beamRule = BEAM_STOP};
}
inline Cell bulldozer(int endurance = 100, int regen = 0) {
    return Cell{.cellType = CELL_BULLDOZER,
                .enduranceMax = 100,
                .endurance = endurance,
                .enduranceRegen = regen,
                .beamRule = BEAM_STOP};
}
inline Cell turret(int param, int param2) {
    return Cell{.cellType = CELL_TURRET, .param = param, .param2 = param2, .beamRule = BEAM_STOP};
}

// Puts a bulldozer on the board and points DozerState at it.
inline Cell& placeBulldozer(int column, int row, Cell c = bulldozer()) {
    at(column, row) = c;
    dozerState.column = column;
    dozerState.row = row;
    return at(column, row);
}

// Runs `steps` simulation steps.
inline void step(int steps = 1) {
    for (int i = 0; i < steps; ++i) levelGrid.stepWorld();
}

inline void writeFile(const std::string& path, const void* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// The current board as level-file bytes.
inline std::vector<unsigned char> boardBytes() {
    const auto* p = reinterpret_cast<const unsigned char*>(levelGrid.cells);
    return std::vector<unsigned char>(p, p + LEVEL_FILE_SIZE);
}

// A private working directory with a data/ folder, left again when the test ends.
class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/glimmer-test-XXXXXX";
        path_ = mkdtemp(pattern);
        char* old = getcwd(nullptr, 0);
        old_ = old;
        std::free(old);
        if (chdir(path_.c_str()) != 0) std::abort();
        mkdir("data", 0755);
    }
    ~TempDir() {
        if (chdir(old_.c_str()) != 0) std::abort();
        std::string command = "rm -rf '" + path_ + "'";
        if (std::system(command.c_str()) != 0) std::perror("rm");
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::string old_;
};

// Resets the world and records sounds for the test's length.
class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetWorld(testWorld);
        testWorld.grid.sounds = &sounds;
    }
    void TearDown() override { testWorld.grid.sounds = nullptr; }
    SoundLog sounds;
};

}  // namespace testworld
