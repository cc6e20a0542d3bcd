// glimmer-levelc as a user runs it: a level compiled and decompiled through files, and files that
// are no level refused with a message and exit code 1 (2 for bad arguments), never a crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>

#include "tests/levels/shipped.h"
#include "tools/levels/level_source.h"

using namespace shipped;

namespace {

// The process id keeps test processes that run at the same time from sharing files. Within one
// process the same name gives the same path, so each test removes what it made.
std::string scratch(const std::string& name) {
    return ::testing::TempDir() + "levelc_" + std::to_string(::getpid()) + "_" + name;
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before a command reads it. `bytes` is built before the file is opened and emptied, which lets a
// caller pass a file's own contents plus a tail.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Result {
    int exitCode;
    std::string out;
    std::string err;
};

// The arguments go to the shell as they are, so callers put quotes around their paths. Standard
// error gets its own file because run() captures only standard output.
Result levelc(const std::string& args) {
    const std::string err = scratch("err");
    Result r;
    r.exitCode = run("'" + std::string(GLIMMER_LEVELC) + "' " + args + " 2>'" + err + "'", r.out);
    r.err = slurp(err);
    std::remove(err.c_str());
    return r;
}

TEST(LevelCompilerProgram, CompilesAndDecompilesThroughFiles) {
    const std::string map = scratch("level.map");
    // The compiled file must equal the one the build made from the same source.
    ASSERT_EQ(levelc("'" + sourcePath(3) + "' '" + map + "'").exitCode, 0);
    EXPECT_EQ(slurp(map), slurp(BUILD + "/data/level3.map"));
    // Bytes after the first 24000 are ignored, as the game ignores them, and said so.
    writeBytes(map, slurp(map) + "tail");
    const Result r = levelc("--decompile '" + map + "'");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("bytes after the first 24000 are ignored"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, levels::stripComments(slurp(sourcePath(3))));
    std::remove(map.c_str());
}

TEST(LevelCompilerProgram, RefusesWhatIsNoLevel) {
    const std::string shortMap = scratch("short.map");
    // One byte short of a level, the nearest size that must be refused.
    writeBytes(shortMap, std::string(23999, '\0'));
    const std::string badSource = scratch("bad.txt");
    writeBytes(badSource, "....x\n");
    const std::string bigSource = scratch("big.txt");
    // This is 1048577 bytes, one above 2^20. It is all semicolons, hence a single comment, so no
    // map symbol in it can be the cause of the refusal.
    writeBytes(bigSource, std::string((1 << 20) + 1, ';'));
    struct Case {
        std::string args;
        int exitCode;
        std::string message;
    };
    // Exit code 1 is for files that cannot be used and 2 for arguments that make no sense. The bad
    // source has its 'x' as the fifth character of its first line, hence ":1:5:" after its path.
    const Case cases[] = {
        {"--decompile '" + shortMap + "'", 1, "23999 bytes, a level file has 24000"},
        {"--decompile /nonexistent.map", 1, "/nonexistent.map: cannot read the file"},
        {"--decompile /tmp", 1, "/tmp: cannot read the file"},
        {"/dev/zero '" + scratch("z.map") + "'", 1,
         "/dev/zero: cannot read the file: not a regular"},
        {"'" + bigSource + "' '" + scratch("z.map") + "'", 1, "longer than a level source can be"},
        {"'" + badSource + "' '" + scratch("b.map") + "'", 1,
         badSource + ":1:5: unknown map symbol"},
        {"'" + sourcePath(1) + "' /nonexistent/dir/x.map", 1, "cannot write the level file"},
        {"", 2, "usage:"},
        {"--level 3", 2, "usage:"},
    };
    for (const Case& c : cases) {
        const Result r = levelc(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    std::remove(shortMap.c_str());
    std::remove(badSource.c_str());
    std::remove(bigSource.c_str());
}

}  // namespace
