// glimmerhaus-solve: finds the fewest orders that complete a level and prints them as a key
// script for glimmerhaus-sim.
//   glimmerhaus-solve [--level N] [--time S] [--memory MB] [--threads T] [--wait F] [--coast F]
// Exit codes: 0 solved, 1 no solution exists, 2 bad argument, level or output, 3 budget spent
// first, 4 the solution found did not replay.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/screen_controller.h"
#include "tools/sim/sim.h"
#include "tools/solve/solver.h"
#include "world/level_file.h"

namespace {

// The level range and the defaults are typed in by hand here, while parsing takes its limit from
// BRIEFED_LEVEL_COUNT and its defaults from solve::Options. A change to either has to be made in
// this text as well.
constexpr const char* USAGE =
    "usage: glimmerhaus-solve [--level N] [--time S] [--memory MB] [--threads T] [--wait F] "
    "[--coast F]\n"
    "Finds the fewest orders that complete level N (1 to 11, from data/levelN.map) and prints\n"
    "them as a key script for glimmerhaus-sim.\n"
    "  --level N    the level, 1 to 11 (default 1)\n"
    "  --time S     time budget in seconds (default 60)\n"
    "  --memory MB  memory budget for the states held (default 2048)\n"
    "  --threads T  threads, 0 for one per core (default 0)\n"
    "  --wait F     frames a wait order lasts, 0 for no waits (default 9)\n"
    "  --coast F    frames the world may play on by itself after an order (default 300)\n"
    "Exit codes: 0 solved, 1 no solution, 2 bad argument, level or output, 3 budget spent,\n"
    "4 the solution did not replay.\n";

// An argument as an error line shows it: printable characters only, cut short.
std::string shown(const std::string& text) {
    // Counts characters of the argument, not of the result: a byte shown as an escape takes four,
    // so the longest result is 40 * 4 + 3 = 163 characters.
    constexpr size_t LIMIT = 40;
    std::string out;
    for (size_t i = 0; i < text.size() && i < LIMIT; ++i) {
        // Without the cast, a byte such as 0xE9 would be negative where char is signed, and would
        // print as FFFFFFE9 and overrun the two digits that hex has room for.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (text.size() > LIMIT) out += "...";
    return out;
}

// Returns the exit code for a bad argument, so that main can print and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "glimmerhaus-solve: %s (see --help)\n", message.c_str());
    return 2;
}

// Takes the whole text or nothing: "12x" stops at the x and an empty text has no digits, so both
// fail. A number too long for a long comes back from strtol as the largest or smallest long, which
// the callers' ranges reject. On failure value keeps what it held.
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
    // Written as !(v > 0.0) so that "nan", which strtod accepts, fails too; "inf" fails against
    // the upper limit.
    if (end == text || *end != '\0' || !(v > 0.0) || v > 1e6) return false;
    value = v;
    return true;
}

// Writes the text to stdout: false when it could not all be written.
bool writeOut(const std::string& text) {
    const size_t written = std::fwrite(text.data(), 1, text.size(), stdout);
    // stdout is buffered, so a full disk or a closed pipe may show only at the flush; the count
    // from fwrite alone would not tell.
    return std::fflush(stdout) == 0 && written == text.size() && std::ferror(stdout) == 0;
}

bool isOption(const std::string& option) {
    // A new option needs its name here and a branch of its own in main, whose last else takes
    // whatever is left to be --coast.
    for (const char* known : {"--level", "--time", "--memory", "--threads", "--wait", "--coast"}) {
        if (option == known) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    long level = 1;
    solve::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            if (writeOut(USAGE)) return 0;
            std::fprintf(stderr, "glimmerhaus-solve: cannot write the usage text\n");
            return 2;
        }
        // Checked before the value is looked for, so a mistyped last option is reported as unknown
        // and not as lacking a value.
        if (!isOption(option)) return fail("unknown option " + shown(option));
        if (i + 1 >= argc) return fail("missing value after " + option);
        // Whatever follows an option is its value: "--level --help" fails as a bad level and does
        // not print the usage text.
        const char* value = argv[++i];
        long number = 0;
        bool ok = true;
        std::string range;
        if (option == "--level") {
            ok = parseInt(value, 1, BRIEFED_LEVEL_COUNT, level);
            range = " (a level from 1 to " + std::to_string(BRIEFED_LEVEL_COUNT) + ")";
        } else if (option == "--time") {
            ok = parseSeconds(value, options.seconds);
        } else if (option == "--memory") {
            ok = parseInt(value, 1, 1L << 20, number);
            // Megabytes to bytes: 2048 << 20 is 2147483648.
            options.memoryBytes = static_cast<size_t>(number) << 20;
        } else if (option == "--threads") {
            ok = parseInt(value, 0, 1024, number);
            // The solver turns 0 into the number of hardware threads, or 1 if that is not known.
            options.threads = static_cast<int>(number);
        } else if (option == "--wait") {
            ok = parseInt(value, 0, 10000, number);
            options.waitFrames = static_cast<int>(number);
        } else {
            ok = parseInt(value, 0, 100000, number);
            // With 0, only a level completed during an order's own frames counts as solved.
            options.coastFrames = static_cast<int>(number);
        }
        if (!ok) return fail("bad value for " + option + ": " + shown(value) + range);
    }

    auto world = std::make_unique<World>();
    // The dialog is still up afterwards; the solver closes it with SPACE in its own first frame.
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
            // Comes before any output, so a script that failed its replay never reaches stdout.
            if (!r.verified) {
                std::fprintf(stderr,
                             "glimmerhaus-solve: level %ld: the solution found did not replay "
                             "to a completed level\n",
                             level);
                return 4;
            }
            if (!writeOut(solve::keyScript(r, static_cast<int>(level)))) {
                std::fprintf(stderr, "glimmerhaus-solve: level %ld: cannot write the key script\n",
                             level);
                return 2;
            }
            // Goes to stderr, which leaves stdout holding nothing but the script when it is
            // redirected to a file.
            std::fprintf(stderr,
                         "glimmerhaus-solve: level %ld solved: %d moves, %d pushes, %d waits, "
                         "%d frames; %llu states in %.2f s\n",
                         level, r.moves(), r.pushes(), r.waits(), r.frames, states, r.seconds);
            return 0;
        }
        // The frontier ran empty. This holds for the --wait and --coast given: another wait length
        // could still reach other states.
        case solve::Outcome::NO_SOLUTION:
            std::fprintf(stderr,
                         "glimmerhaus-solve: level %ld has no solution: all %llu states reachable "
                         "from the start explored in %.2f s\n",
                         level, states, r.seconds);
            return 1;
        // Found right after the first frame, before any order is tried, so there is no count of
        // states to report.
        case solve::Outcome::NOT_PLAYABLE:
            std::fprintf(stderr,
                         "glimmerhaus-solve: level %ld has no solution: no bulldozer can take "
                         "an order after the dialog\n",
                         level);
            return 1;
        case solve::Outcome::NO_BALLOON:
            std::fprintf(stderr,
                         "glimmerhaus-solve: level %ld has no solution: it has no balloon to "
                         "burst\n",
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
    // Reached only by an outcome without a case above. Leaving out a default lets the compiler
    // warn when a new Outcome is not handled.
    return 3;
}
