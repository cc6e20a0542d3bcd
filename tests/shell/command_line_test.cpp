// The game and its level tools used as a careless or hostile user would: paths that are FIFOs,
// devices, folders or unreadable, values out of range, input full of terminal escapes, and
// standard output on a full disk. Each ends at once with one clear line and a failing exit code;
// nothing blocks and nothing is echoed raw. Run as root, the programs run as nobody, so that a
// file without read permission or a read-only folder keeps them out as it keeps out a player.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/input_text.h"
#include "tests/read_file.h"
#include "tests/tool_check.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t NOBODY = 65534;

struct Outcome {
    int exitCode = -1;  // -1: still running after the time allowed, and killed
    std::string out, err;
};

using testfiles::slurp;

// Runs `binary` with `args` in `folder`, stdout to /dev/full when `fullDisk`, for at most 10 s.
Outcome runProgram(const fs::path& scratch, const std::string& binary,
                   const std::vector<std::string>& args, const fs::path& folder, bool fullDisk) {
    const fs::path outPath = scratch / "stdout.txt", errPath = scratch / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        const int out =
            open(fullDisk ? "/dev/full" : outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(126);
        dup2(out, 1);
        dup2(err, 2);
        if (geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) _exit(126);
        setenv("GLIMMERHAUS_MESSAGES", "stderr", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    Outcome r;
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (r.exitCode == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    r.out = fullDisk ? "" : slurp(outPath);
    r.err = slurp(errPath);
    return r;
}

class CommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch =
            fs::temp_directory_path() / ("glimmerhaus-command-line-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch / "game/data");
        fs::permissions(scratch, fs::perms::all);  // nobody writes the programs' output here
        // A copy of the game beside links to its data, so its level files can be spoilt.
        const fs::path binary = GLIMMERHAUS_BINARY;
        fs::copy_file(binary, scratch / "game/glimmerhaus");
        for (const auto& entry : fs::directory_iterator(binary.parent_path() / "data")) {
            fs::create_symlink(entry.path(), scratch / "game/data" / entry.path().filename());
        }
        fs::remove(scratch / "game/data/level3.map");
        fs::copy_file(binary.parent_path() / "data/level3.map", scratch / "game/data/level3.map");
        fs::permissions(scratch / "game/data/level3.map", fs::perms::none);
        fs::remove(scratch / "game/data/level4.map");
        fs::create_directory(scratch / "game/data/level4.map");
        mkfifo((scratch / "fifo").c_str(), 0666);
        fs::create_directory(scratch / "read-only");
        fs::permissions(scratch / "read-only", fs::perms::owner_read | fs::perms::owner_exec |
                                                   fs::perms::others_read | fs::perms::others_exec);
        write("unreadable.txt", "1 ENTER down\n");
        fs::permissions(scratch / "unreadable.txt", fs::perms::none);
        write("escapes.txt", "1 ENTER down\n2 \x1b[2J\x1b]0;owned\x07 down\n");
        write("long.txt", std::string(900000, 'A') + "\n");
        std::string level = slurp(GLIMMER_SOURCE_DIR "/levels/level01.txt");
        write("level.txt", level + "at 1 1 param=\x1b[31mred\n");
    }
    void TearDown() override { fs::remove_all(scratch); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(scratch / name, std::ios::binary) << text;
        fs::permissions(scratch / name, fs::perms::all);
    }
    fs::path scratch;
};

TEST_F(CommandLine, HostileArgumentsAndPathsEndAtOnceWithOneClearLine) {
    const std::string game = (scratch / "game/glimmerhaus").string();
    const std::string sim = GLIMMERHAUS_SIM_BINARY, levelc = GLIMMER_LEVELC_BINARY;
    const fs::path here = scratch, build = fs::path(GLIMMERHAUS_BINARY).parent_path();
    const std::string s = scratch.string();
    struct Case {
        std::string binary;
        std::vector<std::string> args;
        fs::path folder;
        bool fullDisk;
        int exitCode;
        std::string says;  // a piece of stderr, or of stdout for exit code 0
    };
    const Case cases[] = {
        // Screenshots: checked before the window opens, never at their frame.
        {game, {"--screenshot", "2:" + s + "/fifo"}, here, false, 2, "fifo': not a regular file"},
        {game, {"--screenshot", "2:/nonexistent/x.png"}, here, false, 2, "no such folder"},
        {game, {"--screenshot", "2:/dev/full"}, here, false, 2, "not a regular file"},
        {game, {"--screenshot", "2:" + s}, here, false, 2, "is a folder"},
        {game, {"--screenshot", "2:" + s + "/read-only/x.png"}, here, false, 2, "not writable"},
        {game,
         {"--screenshot", "5:x.png", "--frames", "3"},
         here,
         false,
         2,
         "after the last frame"},
        // Levels: only the game's eleven, read the way the level switch reads them.
        {game, {"--level", "12"}, here, false, 2, "bad value '12' for --level (1-11)"},
        {game, {"--level", "3"}, here, false, 2, "data/level3.map: permission denied"},
        {game, {"--level", "4"}, here, false, 2, "data/level4.map: not a regular file"},
        // Demo files: the reason, and the offending line escaped and cut short.
        {game, {"--demo", "unreadable.txt"}, here, false, 2, "permission denied"},
        {game, {"--demo", "escapes.txt"}, here, false, 2, "'2 \\x1b[2J\\x1b]0;owned\\x07 down'"},
        {game, {"--demo", "long.txt"}, here, false, 2, "AAAA...'"},
        {game, {"--bogus\x1b[31m"}, here, false, 2, "unknown option '--bogus\\x1b[31m'"},
        // Output nobody can read is a failed run.
        {game, {"--help"}, here, true, 1, "cannot write"},
        {game, {"--windowed", "--mute", "--frames", "2", "--stats"}, here, true, 1, "cannot write"},
        {sim, {"--help"}, build, false, 0, "usage: glimmerhaus-sim"},
        {sim, {"--help"}, build, true, 1, "cannot write"},
        {sim, {"--frames", "5"}, build, true, 1, "cannot write"},
        {sim, {"--bogus"}, build, false, 2, "unknown option --bogus"},
        {sim, {"--frames", "0"}, build, false, 2, "--frames"},
        {sim, {"--level", "-3"}, build, false, 2, "--level"},
        {sim, {"--keys", s + "/escapes.txt"}, build, false, 2, "\\x1b[2J"},
        // The level compiler reads regular files only, and quotes what it read escaped.
        {levelc, {"--decompile", s + "/fifo"}, here, false, 1, "not a regular file"},
        {levelc, {"--decompile", "/dev/zero"}, here, false, 1, "not a regular file"},
        {levelc,
         {"--decompile", (build / "data/level1.map").string()},
         here,
         true,
         1,
         "cannot write"},
        {levelc, {s + "/level.txt", s + "/out.map"}, here, false, 1, "param: \\x1b[31mred"},
        {levelc, {s + "/fifo", s + "/out.map"}, here, false, 1, "not a regular file"},
    };
    const bool display = std::getenv("DISPLAY") != nullptr;
    if (!display && toolsRequired()) ADD_FAILURE() << "no X display for the run with --stats";
    for (const Case& c : cases) {
        std::string what = fs::path(c.binary).filename().string();
        for (const std::string& a : c.args) what += " " + platform::quotedInput(a);
        if (c.fullDisk) what += " >/dev/full";
        if (!display && c.args[0] == "--windowed") continue;  // the only one that opens a window
        const Outcome r = runProgram(scratch, c.binary, c.args, c.folder, c.fullDisk);
        SCOPED_TRACE(what + "\n" + platform::quotedInput(r.err, 300));
        EXPECT_EQ(r.exitCode, c.exitCode);
        const std::string& said = c.exitCode == 0 ? r.out : r.err;
        EXPECT_NE(said.find(c.says), std::string::npos);
        if (c.exitCode != 0) {
            // The simulator may follow its line with the usage line.
            const long lines = std::count(r.err.begin(), r.err.end(), '\n');
            EXPECT_TRUE(lines == 1 || (lines == 2 && c.binary == sim));
            EXPECT_LT(r.err.size(), 400u);
            EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
        }
    }
}

}  // namespace
