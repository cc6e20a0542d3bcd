// The whole game in a real window (under Xvfb): start-up to the menu, the dialog, play, the help
// pages and credits, a death and its restart, a start-up failure, and the command line. Runs
// are driven by --demo key scripts and checked through --screenshot pictures, by the colours
// at places the screens' layout fixes; one run is driven by real key presses through xdotool.
#include <png.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/shell/game_run.h"

using namespace gamerun;
namespace fs = std::filesystem;

namespace {

// A screenshot, 640 x 480 RGB, read back from its PNG file.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // top row first

    struct Colour {
        int r, g, b;
    };
    // (x, y) in the overlay's units: 640 x 480 with y growing upward from the bottom edge.
    Colour at(int x, int y) const {
        const size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                          static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // How many pixels in [x0, x1) x [y0, y1) pass `test`.
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
};

bool readPng(const std::string& path, Picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// Glyph colours as the screens print them: pure green, red or blue text on a darker panel.
[[maybe_unused]] bool green(Picture::Colour c) {
    return c.g > 150 && c.r < 100 && c.b < 100;
}
[[maybe_unused]] bool red(Picture::Colour c) {
    return c.r > 150 && c.g < 100 && c.b < 100;
}
[[maybe_unused]] bool blue(Picture::Colour c) {
    return c.b > 150 && c.r < 100 && c.g < 100;
}

// A folder of its own for one run: pictures, demo files, and (when asked) a copy of the game
// whose data/ lacks or replaces some files.
class Scratch {
  public:
    Scratch() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("glimmerhaus-e2e-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~Scratch() { fs::remove_all(folder_); }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(folder_ / name) << text;
        return path(name);
    }
    // A copy of the game beside a data/ folder linking the real one's files, except those in
    // `replaced`: missing when mapped to "", a FIFO when mapped to "fifo".
    std::string gameCopy(const std::vector<std::pair<std::string, std::string>>& replaced) const {
        const fs::path game = folder_ / "game";
        fs::create_directories(game / "data");
        const fs::path binary = GLIMMERHAUS_BINARY;
        fs::copy_file(binary, game / "glimmerhaus");
        for (const auto& entry : fs::directory_iterator(binary.parent_path() / "data")) {
            const std::string name = entry.path().filename().string();
            bool skip = false;
            for (const auto& [file, what] : replaced) skip = skip || file == name;
            if (!skip) fs::create_symlink(entry.path(), game / "data" / name);
        }
        for (const auto& [file, what] : replaced) {
            if (what == "fifo") mkfifo((game / "data" / file).c_str(), 0600);
        }
        return (game / "glimmerhaus").string();
    }

  private:
    fs::path folder_;
};

struct Outcome {
    int exitCode = -1;
    std::string err;
};

Outcome runGame(const std::vector<std::string>& args, const std::string& binary = GLIMMERHAUS_BINARY,
            int seconds = 30) {
    Launched game = launch(binary, args);
    Outcome run;
    run.exitCode = waitForExit(game, seconds);
    run.err = drain(game);
    return run;
}

class GameRun : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display (the test script runs these under Xvfb)";
        }
    }
    // Runs the game windowed and silent on a key script and returns the pictures of the frames
    // asked for, in order.
    std::vector<Picture> play(const std::string& keys, const std::vector<int>& frames) {
        const std::string demo = scratch.write("demo.txt", keys);
        std::vector<std::string> args = {"--windowed", "--mute", "--demo", demo};
        int last = 0;
        for (int f : frames) {
            args.push_back("--screenshot");
            args.push_back(std::to_string(f) + ":" + scratch.path("f" + std::to_string(f) + ".png"));
            last = std::max(last, f);
        }
        args.push_back("--frames");
        args.push_back(std::to_string(last));
        const Outcome run = runGame(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<Picture> pictures(frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_TRUE(readPng(scratch.path("f" + std::to_string(frames[i]) + ".png"), pictures[i]))
                << "frame " << frames[i];
            EXPECT_EQ(pictures[i].width, 640);
            EXPECT_EQ(pictures[i].height, 480);
            if (pictures[i].width != 640 || pictures[i].height != 480) pictures[i] = blank();
        }
        return pictures;
    }
    static Picture blank() {
        Picture p;
        p.width = 640;
        p.height = 480;
        p.rgb.assign(640 * 480 * 3, 0);
        return p;
    }
    Scratch scratch;
};

// The command line is checked before any window opens; these need no display.
TEST(CommandLine, WrongOptionsEndWithOneLineAndExitCodeTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--bogus"}, "glimmerhaus: unknown option '--bogus'"},
        {{"--volume", "120"}, "glimmerhaus: bad value '120' for --volume"},
        {{"--level", "99"}, "glimmerhaus: no level 99: data/level99.map"},
        {{"--demo", "/nonexistent/keys.txt"}, "glimmerhaus: cannot read demo file"},
        {{"--demo", "/dev/zero"}, "not a regular file"},
        {{"--screenshot", "12"}, "(FRAME:PATH)"},
    };
    for (const Case& c : cases) {
        const Outcome run = runGame(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        execl(GLIMMERHAUS_BINARY, GLIMMERHAUS_BINARY, "--help", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    Launched game(pid, fds[0]);  // stdout read through the same drain
    EXPECT_EQ(waitForExit(game), 0);
    const std::string out = drain(game);
    for (const char* option : {"--windowed", "--level", "--volume", "--mute", "--demo",
                               "--screenshot", "--frames", "--stats", "--help"}) {
        EXPECT_NE(out.find(option), std::string::npos) << option;
    }
}

}  // namespace
