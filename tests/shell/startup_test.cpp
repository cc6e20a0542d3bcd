// Start-up as the command line shapes it (the level behind the menu, no sound, the volume) and
// the loop's tester options (a frame limit, a demo in place of the keyboard), on the null back end.
#include <filesystem>

#include "shell/frame_loop.h"
#include "shell_fixture.h"
#include "world/sound_port.h"

using namespace platform;

namespace {

class StartupTest : public ShellTest {
  protected:
    void TearDown() override {
        shutDownGame(*app);
        ShellTest::TearDown();
    }
};

TEST_F(StartupTest, MuteOpensNoAudioDeviceAndSilencesTheRules) {
    GameOptions options;
    options.mute = true;
    ASSERT_EQ(startGame(*app, options), 1);
    EXPECT_FALSE(app->soundBank.device);
    EXPECT_EQ(app->world.grid.sounds, nullptr);
    EXPECT_EQ(app->soundBank.soundStatus(SND_MUSIC), -1) << "no sound loaded";
    // Without --mute the device opens and the music loops, at the volume asked for.
    shutDownGame(*app);
    SetUp();
    options = GameOptions{};
    options.volume = 35;
    ASSERT_EQ(startGame(*app, options), 1);
    EXPECT_TRUE(app->soundBank.device);
    EXPECT_NE(app->world.grid.sounds, nullptr);
    EXPECT_EQ(app->soundBank.soundStatus(SND_MUSIC), 5);
    EXPECT_EQ(app->soundBank.mixer.volume(), 35);
}

TEST_F(StartupTest, TheLevelAskedForWaitsBehindTheMenu) {
    std::filesystem::remove("data/level3.map");  // the shipped one, if the build has it
    std::filesystem::copy_file("data/level1.map", "data/level3.map");
    GameOptions options;
    options.level = 3;
    options.levelGiven = true;
    ASSERT_EQ(startGame(*app, options), 1);
    EXPECT_EQ(app->world.state.levelNumber, 3);
    EXPECT_EQ(app->world.state.screen, SCREEN_MENU);
    EXPECT_EQ(app->world.state.menuItem, MENU_PLAY);
    EXPECT_EQ(app->world.state.lives, 5);
    EXPECT_EQ(app->world.state.briefing, 1);
    // A level file that went missing after the command line was checked: start-up fails as for
    // level 1, after taking down what it made.
    shutDownGame(*app);
    SetUp();
    options.level = 999;
    EXPECT_EQ(startGame(*app, options), 0);
    ASSERT_EQ(null::boxes().size(), 1u);
    EXPECT_EQ(null::boxes()[0].text, "Initialization Failed.");
    EXPECT_EQ(null::callCount("destroyWindow"), 1);
    EXPECT_FALSE(app->soundBank.device);
}

TEST_F(StartupTest, TheFrameLimitEndsTheLoopWithTheUsualShutDown) {
    GameOptions options;
    options.frames = 3;
    EXPECT_EQ(runGame(*app, options), 0);
    EXPECT_EQ(app->framesDrawn, 3u);
    EXPECT_EQ(null::callCount("swapBuffers"), 3) << "the last frame is shown";
    EXPECT_EQ(null::callCount("destroyWindow"), 1);
    EXPECT_FALSE(app->soundBank.device) << "the sound bank is released";
}

TEST_F(StartupTest, ADemoStandsInForTheKeyboard) {
    struct Case {
        std::vector<KeyEvent> demo;
        long frames;
        int32_t screen;
        int32_t menuItem;
    };
    const Case cases[] = {
        {{}, 4, SCREEN_MENU, MENU_PLAY},
        {{{2, KEY_RETURN, true}}, 4, SCREEN_PLAY, MENU_PLAY},
        {{{5, KEY_RETURN, true}}, 4, SCREEN_MENU, MENU_PLAY},  // not yet at frame 4
        {{{3, KEY_LEFT, true}, {1, KEY_LEFT, false}}, 4, SCREEN_MENU, MENU_CREDITS},  // file order
    };
    for (const Case& c : cases) {
        SetUp();
        // The keyboard's own keys are dropped while a demo plays.
        null::scriptMessage(msg(MSG_KEYDOWN, KEY_RIGHT));
        null::scriptMessage(msg(MSG_KEYDOWN, KEY_RETURN));
        GameOptions options;
        options.demoPath = "demo.txt";
        options.demo = c.demo;
        options.frames = c.frames;
        EXPECT_EQ(runGame(*app, options), 0);
        EXPECT_EQ(app->world.state.screen, c.screen) << c.demo.size();
        EXPECT_EQ(app->world.state.menuItem, c.menuItem) << c.demo.size();
        EXPECT_EQ(app->session.keys.keys[KEY_RIGHT], 0);
    }
}

}  // namespace
