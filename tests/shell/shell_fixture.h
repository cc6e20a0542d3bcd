// Puts the shell, the input state and the null platform back to their start before each test,
// and runs each test in a game folder: the build's data/ plus a level 1 of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/null/null_platform.h"
#include "render/model.h"
#include "render/text.h"
#include "shell/frame_pacing.h"
#include "shell/game_app.h"
#include "shell/game_window.h"
#include "shell/scene.h"
#include "shell/startup.h"
#include "shell/window_proc.h"
#include "sound/sound_bank.h"
#include "tests/shell/headless_scene.h"
#include "world/game_state.h"
#include "world/world.h"

// A folder like the game's own: data/ links every file of the build's data/ but the one left
// out, and holds a level 1 (a turret and a bulldozer) in place of the shipped levels.
inline std::filesystem::path makeGameFolder(const std::string& name,
                                            const std::string& without = "") {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    for (const fs::directory_entry& entry : fs::directory_iterator(GLIMMER_BUILD_DIR "/data")) {
        const std::string file = "data/" + entry.path().filename().string();
        if (file == without || file == "data/level1.map") continue;
        fs::create_symlink(entry.path(), folder / file);
    }
    if (without != "data/level1.map") {
        static Cell cells[CELL_COUNT];
        cells[cellIndex(2, 2)] =
            Cell{.cellType = CELL_TURRET, .param = 3, .param2 = 2, .beamRule = 1};
        cells[cellIndex(10, 10)] =
            Cell{.cellType = CELL_BULLDOZER, .enduranceMax = 100, .endurance = 100, .beamRule = 1};
        std::FILE* file = std::fopen((folder / "data/level1.map").c_str(), "wb");
        if (file != nullptr) {
            std::fwrite(cells, sizeof cells, 1, file);
            std::fclose(file);
        }
    }
    return folder;
}

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Some tests run SetUp again between their cases: the folder is made once per test.
        ASSERT_TRUE(makeHeadlessContext()) << "no surfaceless rendering context";
        if (folder.empty()) {
            home = std::filesystem::current_path();
            folder = makeGameFolder("glimmerhaus-shell");
            std::filesystem::current_path(folder);
        }
        // The last test's application object goes first: a window it left open closes before
        // the null back end starts counting afresh.
        app.reset();
        resetModelSlots();
        platform::null::reset();
        // A fresh application object: window state, view, world, session and sound bank at
        // their start.
        app = std::make_unique<GameApp>();
        // The null clock moves only when slept on, so the waits sleep all the way to their mark.
        setWaitClock(WaitClock{nullptr, nullptr, 0});
    }
    void TearDown() override {
        std::filesystem::current_path(home);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path home, folder;
    std::unique_ptr<GameApp> app;
};

inline platform::Message msg(uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0) {
    return platform::Message{message, wParam, lParam};
}

inline uint32_t words(uint32_t low, uint32_t high) {
    return (low & 0xFFFF) | (high << 16);
}
