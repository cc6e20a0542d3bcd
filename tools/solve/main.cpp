// glimmerhaus-solve: finds the fewest orders that complete a level and prints them as a key
// script for glimmerhaus-sim.
//   glimmerhaus-solve [--level N] [--time S] [--memory MB] [--threads T] [--wait F] [--coast F]
// Exit codes: 0 solved, 1 no solution exists, 2 bad argument or level, 3 budget spent first.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tools/sim/sim.h"
#include "tools/solve/solver.h"
#include "world/level_file.h"

namespace {

int usage(const char* message) {
    std::fprintf(stderr, "glimmerhaus-solve: %s\n", message);
    std::fprintf(stderr,
                 "usage: glimmerhaus-solve [--level N] [--time S] [--memory MB] [--threads T] "
                 "[--wait F] [--coast F]\n");
    return 2;
}

bool parseInt(const char* text, long min, long max, long& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < min || v > max) return false;
    value = v;
    return true;
}

bool parseSeconds(const char* text, double& value) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(v > 0.0) || v > 1e6) return false;
    value = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long level = 1;
    solve::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return usage(("missing value after " + option).c_str());
        const char* value = argv[++i];
        long number = 0;
        bool ok = true;
        if (option == "--level") {
            ok = parseInt(value, -2147483647L - 1, 2147483647L, level);
        } else if (option == "--time") {
            ok = parseSeconds(value, options.seconds);
        } else if (option == "--memory") {
            ok = parseInt(value, 1, 1L << 20, number);
            options.memoryBytes = static_cast<size_t>(number) << 20;
        } else if (option == "--threads") {
            ok = parseInt(value, 0, 1024, number);
            options.threads = static_cast<int>(number);
        } else if (option == "--wait") {
            ok = parseInt(value, 0, 10000, number);
            options.waitFrames = static_cast<int>(number);
        } else if (option == "--coast") {
            ok = parseInt(value, 0, 100000, number);
            options.coastFrames = static_cast<int>(number);
        } else {
            return usage(("unknown option " + option).c_str());
        }
        if (!ok) return usage(("bad value for " + option + ": " + value).c_str());
    }

    auto world = std::make_unique<World>();
    if (sim::startPlay(*world, static_cast<int>(level)) == 0) {
        char name[256];
        levelFileName(static_cast<int>(level), name);
        std::fprintf(stderr, "glimmerhaus-solve: cannot load level %ld from %s\n", level, name);
        return 2;
    }

    const solve::Result r = solve::solve(*world, options);
    const unsigned long long states = r.states;
    switch (r.outcome) {
        case solve::Outcome::SOLVED: {
            if (!r.verified) {
                std::fprintf(stderr,
                             "glimmerhaus-solve: level %ld: the solution found did not replay "
                             "to a completed level\n",
                             level);
                return 4;
            }
            const std::string script = solve::keyScript(r, static_cast<int>(level));
            std::fwrite(script.data(), 1, script.size(), stdout);
            std::fflush(stdout);
            std::fprintf(stderr,
                         "glimmerhaus-solve: level %ld solved: %d moves, %d pushes, %d waits, "
                         "%d frames; %llu states in %.2f s\n",
                         level, r.moves(), r.pushes(), r.waits(), r.frames, states, r.seconds);
            return 0;
        }
        case solve::Outcome::NO_SOLUTION:
            std::fprintf(stderr,
                         "glimmerhaus-solve: level %ld has no solution: all %llu states reachable "
                         "from the start explored in %.2f s\n",
                         level, states, r.seconds);
            return 1;
        case solve::Outcome::NOT_PLAYABLE:
            std::fprintf(stderr,
                         "glimmerhaus-solve: level %ld has no solution: no bulldozer can take "
                         "an order after the dialog\n",
                         level);
            return 1;
        case solve::Outcome::OUT_OF_TIME:
        case solve::Outcome::OUT_OF_MEMORY:
            std::fprintf(stderr,
                         "glimmerhaus-solve: level %ld: no solution found within the %s budget "
                         "(%llu states reached, %llu expanded in %.2f s, about %zu MB held)\n",
                         level, r.outcome == solve::Outcome::OUT_OF_TIME ? "time" : "memory",
                         states, static_cast<unsigned long long>(r.expanded), r.seconds,
                         r.peakBytes >> 20);
            return 3;
    }
    return 3;
}
