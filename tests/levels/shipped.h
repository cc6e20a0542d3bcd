// Shared by the shipped-level tests: where the levels, their solutions and the built data lie, and
// a way to run the simulator or the solver from the build folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "tests/read_file.h"

namespace shipped {

using nlohmann::json;

inline constexpr int LEVEL_COUNT = 11;
inline const std::string LEVELS = GLIMMER_LEVELS_DIR;
inline const std::string BUILD = GLIMMER_BUILD_DIR;

using testfiles::slurp;

inline std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}
inline std::string sourcePath(int n) {
    return LEVELS + "/level" + twoDigits(n) + ".txt";
}
inline std::string solutionPath(int n) {
    return LEVELS + "/solutions/level" + twoDigits(n) + ".keys";
}

// Runs a program from the build folder (where data/ lies); returns its exit code and stdout.
inline int run(const std::string& command, std::string& out) {
    const std::string file = ::testing::TempDir() + "levels_out_" + std::to_string(::getpid());
    const int status =
        std::system(("cd '" + BUILD + "' && " + command + " >'" + file + "'").c_str());
    out = slurp(file);
    std::remove(file.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game record of the simulator's last printed frame.
inline json lastGame(const std::string& out) {
    const size_t end = out.find_last_not_of('\n');
    const size_t start = out.rfind('\n', end);
    const std::string line = out.substr(start == std::string::npos ? 0 : start + 1);
    return json::parse(line).at("game");
}

// "# replay: glimmerhaus-sim --level N --frames F --keys FILE" in a solution's header.
inline int replayFrames(const std::string& keys) {
    std::smatch m;
    const std::regex frames(R"(# replay: .* --frames (\d+))");
    return std::regex_search(keys, m, frames) ? std::stoi(m[1]) : 0;
}

struct Documented {
    int moves = -1;
    int pushes = -1;
};
// The level's row of the table in docs/levels.md: | N | name | idea | moves | pushes | ...
inline Documented documented(int n) {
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

}  // namespace shipped
