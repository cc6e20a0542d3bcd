// The command line: what each option sets, and the one-line errors for everything else.
#include "shell/options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Checks the command line in two stages. parseOptions turns the arguments into a result, a
// GameOptions and an error text; readOptionFiles and checkLevelFile then test those options
// against the disk. The file tests fill in GameOptions by hand, so they don't depend on parsing.
// They run in a scratch folder and often move the process's working directory into it, which the
// fixture has to undo after each test.
struct Parsed {
    OptionsResult result;
    GameOptions options;
    std::string error;
};

// Puts a program name in front, as main's argv has one, so the test's own arguments start at index
// 1. Unlike main's argv, the array has no null pointer after the last entry, so parsing must go by
// the count alone.
Parsed parse(std::vector<const char*> args) {
    args.insert(args.begin(), "glimmerhaus");
    Parsed p{};
    p.result = parseOptions(static_cast<int>(args.size()), args.data(), p.options, p.error);
    return p;
}

TEST(Options, NoneGiveTheGameAsItAlwaysWas) {
    const Parsed p = parse({});
    ASSERT_EQ(p.result, OptionsResult::Run);
    EXPECT_FALSE(p.options.windowed);
    EXPECT_EQ(p.options.level, 1);
    // Level 1 is also the default, so the number alone can't tell "--level 1" from no option at
    // all; this flag can, and checkLevelFile depends on it.
    EXPECT_FALSE(p.options.levelGiven);
    EXPECT_EQ(p.options.volume, 100);
    EXPECT_FALSE(p.options.mute);
    EXPECT_TRUE(p.options.demoPath.empty());
    EXPECT_TRUE(p.options.screenshots.empty());
    EXPECT_EQ(p.options.frames, 0);
    EXPECT_FALSE(p.options.stats);
    EXPECT_FALSE(p.options.modeSwitch) << "full screen at the desktop's own resolution";
    EXPECT_EQ(p.options.renderSize, RenderSize::Auto);
}

TEST(Options, EachOptionSetsItsValue) {
    // The values differ from the defaults wherever an option takes one, so an option that was
    // ignored would show. Volume 0 is the lowest value allowed, and the second screenshot path has
    // a folder and a space that must survive the split at the colon.
    const Parsed p = parse({"--windowed", "--level", "8", "--volume", "0", "--mute", "--demo",
                            "keys.txt", "--screenshot", "3:a.png", "--screenshot", "10:dir/b c.png",
                            "--frames", "250", "--stats"});
    ASSERT_EQ(p.result, OptionsResult::Run) << p.error;
    EXPECT_TRUE(p.options.windowed);
    EXPECT_EQ(p.options.level, 8);
    EXPECT_TRUE(p.options.levelGiven);
    EXPECT_EQ(p.options.volume, 0);
    EXPECT_TRUE(p.options.mute);
    EXPECT_EQ(p.options.demoPath, "keys.txt");
    ASSERT_EQ(p.options.screenshots.size(), 2u);
    EXPECT_EQ(p.options.screenshots[0].frame, 3);
    EXPECT_EQ(p.options.screenshots[0].path, "a.png");
    EXPECT_EQ(p.options.screenshots[1].frame, 10);
    EXPECT_EQ(p.options.screenshots[1].path, "dir/b c.png");
    EXPECT_EQ(p.options.frames, 250);
    EXPECT_TRUE(p.options.stats);
    EXPECT_EQ(parse({"--volume", "100"}).options.volume, 100);
    EXPECT_TRUE(parse({"--mode-switch"}).options.modeSwitch);
    EXPECT_EQ(parse({"--render-size", "native"}).options.renderSize, RenderSize::Native);
    EXPECT_EQ(parse({"--render-size", "640x480"}).options.renderSize, RenderSize::Small);
    EXPECT_EQ(parse({"--help"}).result, OptionsResult::Help);
    // Help wins over a valid option before it, but not over a wrong one: the last case of the
    // error table below has --bogus ahead of --help and gets the error.
    EXPECT_EQ(parse({"--level", "3", "--help"}).result, OptionsResult::Help);
}

TEST(Options, WrongOptionsAndValuesAreOneLineErrors) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    // The numbers cover the ways a lenient conversion would let bad input through: "2x" would read
    // as 2, "+5" and " 5" would read as 5, and the twenty nines don't fit in 64 bits. 101 is one
    // past the top of the volume range, and frame 0 is refused because frames count from 1.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"-w"}, "unknown option"},
        {{"level"}, "unknown option"},
        {{"--level"}, "--level needs a value"},
        {{"--level", "0"}, "bad value '0' for --level"},
        {{"--level", "-3"}, "--level"},
        {{"--level", "2x"}, "--level"},
        {{"--level", ""}, "--level"},
        {{"--level", "99999999999999999999"}, "--level"},
        {{"--volume", "101"}, "(0-100)"},
        {{"--render-size", "1280x960"}, "(native or 640x480)"},
        {{"--render-size"}, "--render-size needs a value"},
        {{"--volume", "-1"}, "(0-100)"},
        {{"--volume", "+5"}, "(0-100)"},
        {{"--volume", " 5"}, "(0-100)"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames"}, "needs a value"},
        {{"--screenshot", "a.png"}, "(FRAME:PATH)"},
        {{"--screenshot", ":a.png"}, "(FRAME:PATH)"},
        {{"--screenshot", "0:a.png"}, "(FRAME:PATH)"},
        {{"--screenshot", "4:"}, "(FRAME:PATH)"},
        {{"--screenshot", "x:a.png"}, "(FRAME:PATH)"},
        {{"--demo", ""}, "--demo"},
        {{"--windowed", "--bogus", "--help"}, "unknown option '--bogus'"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.result, OptionsResult::Error) << c.mentions;
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
    }
}

// A scratch folder of its own per test process.
class OptionFiles : public ::testing::Test {
  protected:
    // The working directory is saved before a test can change it. Leftovers under the same process
    // number are removed first, and data/ is made here because write() creates no folders.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("glimmerhaus-options-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        home = std::filesystem::current_path();
    }
    // Goes home before deleting, so the process is not left in a folder that no longer exists; the
    // next SetUp could not read its working directory from there.
    void TearDown() override {
        std::filesystem::current_path(home);
        std::filesystem::remove_all(folder);
    }
    // The unnamed stream closes at the end of its statement, so the bytes are in the file before
    // the path is returned. Binary mode keeps the exact length, which the size cases need.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::filesystem::path folder, home;
};

TEST_F(OptionFiles, ADemoFileIsReadAsAKeyScript) {
    GameOptions options;
    // Four lines give three events, because the comment line makes none. The last names its key by
    // number instead of by word.
    options.demoPath = write("demo.txt", "# start\n1 ENTER down\n2 ENTER up\n30 0x27 down\n");
    std::string error;
    ASSERT_TRUE(readOptionFiles(options, error)) << error;
    ASSERT_EQ(options.demo.size(), 3u);
    EXPECT_EQ(options.demo[2].frame, 30);
    EXPECT_EQ(options.demo[2].code, 0x27);
    EXPECT_TRUE(options.demo[2].down);
    // Emptied so that the last check can't see the three events of the first script.
    options.demo.clear();
    options.demoPath = write("empty.txt", "");
    EXPECT_TRUE(readOptionFiles(options, error)) << error;
    EXPECT_TRUE(options.demo.empty());
}

TEST_F(OptionFiles, AnUnusableDemoFileIsAnError) {
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // 1048577 bytes, one more than the 1 MiB allowed.
    const std::string big = write("big.txt", std::string((1 << 20) + 1, '#'));
    struct Case {
        std::string path;
        const char* mentions;
    };
    // The fifo and /dev/zero must be turned away before any reading: opening a fifo to read
    // normally waits for a writer, and /dev/zero never ends, so the test would hang. In bad.txt
    // the first line is good, so the error has to name the line that failed.
    const Case cases[] = {
        {(folder / "missing.txt").string(), "cannot read demo file"},
        {folder.string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {fifo, "not a regular file"},
        {big, "at most 1 MiB"},
        {write("bad.txt", "1 ENTER down\n2 ENTER sideways\n"), "line 2"},
    };
    for (const Case& c : cases) {
        GameOptions options;
        options.demoPath = c.path;
        std::string error;
        EXPECT_FALSE(readOptionFiles(options, error)) << c.path;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(OptionFiles, ARecordingOverTheDemoBeingPlayedIsRefused) {
    const std::string demo = write("demo.txt", "1 ENTER down\n2 ENTER up\n40 UP down\n");
    const std::string link = (folder / "link.txt").string();
    std::filesystem::create_symlink(demo, link);
    std::filesystem::current_path(folder);
    struct Case {
        std::string record;
        bool refused;
    };
    // The first four name one file: by its full path, relative to the working directory, through
    // data/.. and through a symbolic link. Comparing the path texts would catch only the first.
    // The last file does not exist yet, which is no reason to refuse it.
    const Case cases[] = {
        {demo, true},
        {"demo.txt", true},
        {"data/../demo.txt", true},
        {link, true},
        {(folder / "other.txt").string(), false},
    };
    for (const Case& c : cases) {
        GameOptions options;
        options.demoPath = demo;
        options.recordPath = c.record;
        std::string error;
        EXPECT_EQ(readOptionFiles(options, error), !c.refused) << c.record << ": " << error;
        if (c.refused) {
            EXPECT_NE(error.find("it is the demo file"), std::string::npos) << error;
        }
    }
}

TEST_F(OptionFiles, ARecordingNamedFromAFolderThatIsGoneIsRefused) {
    const std::filesystem::path gone = folder / "gone";
    std::filesystem::create_directories(gone);
    std::filesystem::current_path(gone);
    // Removing the current directory leaves the process without a path to it, so a relative name
    // can no longer be made absolute. That must come back as an error, not as an exception.
    std::filesystem::remove(gone);
    GameOptions options;
    options.recordPath = "rec.keys";
    std::string error;
    EXPECT_FALSE(readOptionFiles(options, error));
    EXPECT_NE(error.find("cannot write recording 'rec.keys'"), std::string::npos) << error;
}

TEST_F(OptionFiles, ScreenshotPathsKeepNamingThePlayersFolder) {
    std::filesystem::current_path(folder);
    GameOptions options;
    // Already absolute, so it must come back unchanged, while the bare "shot.png" gets the working
    // directory in front. Neither file has to exist.
    const std::string elsewhere = (folder / "data/x.png").string();
    options.screenshots = {{5, "shot.png"}, {6, elsewhere}};
    std::string error;
    ASSERT_TRUE(readOptionFiles(options, error)) << error;
    EXPECT_EQ(options.screenshots[0].path, (folder / "shot.png").string());
    EXPECT_EQ(options.screenshots[1].path, elsewhere);
}

TEST_F(OptionFiles, TheLevelAskedForMustHaveALevelFile) {
    // A level file of 24000 bytes passes and one a single byte shorter fails. Level 5 is a folder
    // with the right name, and level 6 has nothing at all.
    write("data/level3.map", std::string(24000, '\0'));
    write("data/level4.map", std::string(23999, '\0'));
    std::filesystem::create_directories(folder / "data/level5.map");
    std::filesystem::current_path(folder);
    struct Case {
        int level;
        bool ok;
    };
    const Case cases[] = {{3, true}, {4, false}, {5, false}, {6, false}};
    for (const Case& c : cases) {
        GameOptions options;
        options.level = c.level;
        std::string error;
        EXPECT_TRUE(checkLevelFile(options, error)) << "without --level start-up decides";
        options.levelGiven = true;
        EXPECT_EQ(checkLevelFile(options, error), c.ok) << c.level;
        if (!c.ok) {
            EXPECT_NE(error.find("data/level" + std::to_string(c.level) + ".map"),
                      std::string::npos)
                << error;
        }
    }
}

}  // namespace
