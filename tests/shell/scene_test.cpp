// Start-up's scene step: the data in its order, each failure ending start-up with "Initialization
// Failed." before any later file is read, and the state the first frame finds.
#include <cstring>

#include "render/model.h"
#include "screens/screens.h"
#include "shell_fixture.h"

namespace {

// Runs startGame in a complete game folder or in one lacking a single file, then reads the outcome
// from the null platform's records, the world and the model slots. The slots and the dialog texts
// are globals that outlive the application object, so tests clear them before a start whose
// loading they want to observe.
class SceneTest : public ShellTest {
  protected:
    // Also runs after failed starts, whose window start-up has already destroyed, so closing must
    // tolerate a window that is gone.
    void TearDown() override {
        closeGameWindow(app->window);
        ShellTest::TearDown();
    }
};

int modelsLoaded() {
    int n = 0;
    for (int slot = 0; slot < MODEL_FILE_COUNT; ++slot) n += modelSlots[slot].faceCount > 0;
    return n;
}

TEST_F(SceneTest, EachMissingFileStopsStartUpBeforeTheFilesAfterIt) {
    struct Case {
        const char* missing;
        bool levelLoaded;
        int models;  // slots loaded, from slot 0
    };
    // Model files count from 1 and slots from 0: without model07 the six files before it fill
    // slots 0 to 5. The level is read before the first model, so it is present in all three model
    // cases.
    const Case cases[] = {
        {"data/font.bmp", false, 0},     {"data/background.bmp", false, 0},
        {"data/level1.map", false, 0},   {"data/model01.3DOBJ", true, 0},
        {"data/model07.3DOBJ", true, 6}, {"data/model16.3DOBJ", true, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Gives each case a new application object and null platform, so the counts of boxes and
        // destroyed windows below start at zero. The game folder is kept.
        SetUp();
        resetModelSlots();
        resetWorld(app->world);
        const std::filesystem::path broken = makeGameFolder("glimmerhaus-scene", c.missing);
        std::filesystem::current_path(broken);
        const int opened = startGame(*app, GameOptions{});
        // Start-up finds data/ through the working directory, so the broken folder is current only
        // during the call. Leaving it before the checks means a failed ASSERT can't strand later
        // tests in a deleted folder.
        std::filesystem::current_path(folder);
        std::filesystem::remove_all(broken);

        EXPECT_EQ(opened, 0);
        ASSERT_EQ(platform::null::boxes().size(), 1u);
        EXPECT_EQ(platform::null::boxes()[0].text, "Initialization Failed.");
        EXPECT_EQ(platform::null::callCount("destroyWindow"), 1);
        EXPECT_EQ(app->world.state.levelNumber, c.levelLoaded ? 1 : 0);
        EXPECT_EQ(modelsLoaded(), c.models);
        EXPECT_NE(app->world.state.screen, SCREEN_MENU) << "start-up stopped before the menu";
        EXPECT_LT(app->soundBank.soundStatus(SND_MUSIC), 0)
            << "no sound loaded after a failed scene";
    }
}

TEST_F(SceneTest, TheFirstFrameFindsTheMenuLevelOneFiveLivesAndTheDialogTexts) {
    // Without this, texts loaded by an earlier start in the same process could satisfy the length
    // check below.
    std::memset(dialogTexts, 0, sizeof dialogTexts);
    ASSERT_EQ(startGame(*app, GameOptions{}), 1);
    EXPECT_EQ(modelsLoaded(), MODEL_FILE_COUNT);
    EXPECT_EQ(app->world.state.screen, SCREEN_MENU);
    EXPECT_EQ(app->world.state.menuItem, MENU_PLAY);
    EXPECT_EQ(app->world.state.menuAngle, 0.0f);
    EXPECT_EQ(app->world.state.lives, 5);
    EXPECT_EQ(app->world.state.levelNumber, 1);
    EXPECT_EQ(app->world.state.briefing, 1);
    // The column where the fixture's own level 1 puts its bulldozer.
    EXPECT_EQ(app->world.dozer.column, 10);
    EXPECT_NE(app->world.beam.firstNode, nullptr) << "the beam starts at level 1's turret";
    for (int level = 1; level <= DIALOG_COUNT; ++level) {
        EXPECT_GT(std::strlen(dialogFor(level)), 80u) << level;
    }
    EXPECT_TRUE(farModelSlots[MODEL_BALLOON].bounded) << "the far models load after the rest";
    // The frames are drawn by the game's screens.
    EXPECT_EQ(app->host.play, &app->playScreen);
    EXPECT_EQ(app->host.screens, &app->pageScreens);
}

TEST_F(SceneTest, AMissingFarModelOnlyLeavesItsObjectInFullDetail) {
    // Clears the bounded marks of earlier starts, so the balloon's stays false only because its
    // far file is missing; the turret's shows that the other far models still load.
    resetModelSlots();
    const std::filesystem::path broken =
        makeGameFolder("glimmerhaus-far", farModelFileName(MODEL_BALLOON));
    std::filesystem::current_path(broken);
    const int opened = startGame(*app, GameOptions{});
    std::filesystem::current_path(folder);
    std::filesystem::remove_all(broken);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(platform::null::boxes().empty());
    EXPECT_EQ(modelsLoaded(), MODEL_FILE_COUNT);
    EXPECT_FALSE(farModelSlots[MODEL_BALLOON].bounded);
    EXPECT_TRUE(farModelSlots[MODEL_TURRET].bounded);
}

}  // namespace
