// glimmerhaus-chance: how often players who press keys at random complete the levels.
//   glimmerhaus-chance [--level N | --levels A-B] [--runs R] [--frames F] [--seed S]
//                      [--threads T] [--players LIST] [--script PLAYER:RUN]
//                      [--late DIR [--most-late F]]
// Exit codes: 0 done, 1 a level cannot be loaded, 2 bad argument.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/data_file.h"
#include "tools/chance/chance.h"
#include "tools/sim/sim.h"
#include "world/level_file.h"

namespace {

// Returns the exit code for a bad argument, so main can print and leave in one statement.
int usage(const std::string& message) {
    std::fprintf(stderr, "glimmerhaus-chance: %s\n", message.c_str());
    std::fprintf(stderr,
                 "usage: glimmerhaus-chance [--level N | --levels A-B] [--runs R] [--frames F] "
                 "[--seed S] [--threads T] [--players masher,pusher,tapper] "
                 "[--script PLAYER:RUN] [--late DIR [--most-late F]]\n");
    return 2;
}

// Accepts a decimal number only if it uses up the whole text, so "12x" is refused. Empty text
// needs its own test, because strtol stops at its end as if all had been read. value is written
// only on success.
bool parseLong(const std::string& text, long min, long max, long& value) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < min || v > max) return false;
    value = v;
    return true;
}

bool parseInt(const std::string& text, int min, int max, int& value) {
    long v = 0;
    if (!parseLong(text, min, max, v)) return false;
    // The limits were ints, so the cast loses nothing.
    value = static_cast<int>(v);
    return true;
}

// "A-B" or "N".
bool parseRange(const std::string& text, int& first, int& last) {
    // The search starts at the second character, so a leading minus is not taken for the
    // separator: "-5" is read as one number and falls below the minimum of 1.
    const size_t dash = text.find('-', 1);
    if (dash == std::string::npos) {
        if (!parseInt(text, 1, 1000000, first)) return false;
        last = first;
        return true;
    }
    // The first number is the minimum for the second, so it has to be parsed first: "3-7" passes
    // and "7-3" is refused.
    return parseInt(text.substr(0, dash), 1, 1000000, first) &&
           parseInt(text.substr(dash + 1), first, 1000000, last);
}

// Empty pieces match no player, so "masher," and "masher,,tapper" are refused. A name given twice
// is kept twice and played twice.
bool parsePlayers(const std::string& text, std::vector<chance::Player>& players) {
    players.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        chance::Player p;
        // At the last name comma is npos, and the huge count makes substr take the rest of the
        // text.
        if (!chance::playerNamed(text.substr(start, comma - start), p)) return false;
        players.push_back(p);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

bool parseScript(const std::string& text, chance::Player& player, int& run) {
    const size_t colon = text.find(':');
    return colon != std::string::npos && chance::playerNamed(text.substr(0, colon), player) &&
           parseInt(text.substr(colon + 1), 0, 1 << 30, run);
}

// startPlay returns 0 when the level cannot be loaded; the file name is worked out only for the
// message.
bool load(World& world, int level) {
    if (sim::startPlay(world, level) != 0) return true;
    char name[256];
    levelFileName(level, name);
    std::fprintf(stderr, "glimmerhaus-chance: cannot load level %d from %s\n", level, name);
    return false;
}

// A key script whose moves start after this frame is refused: each of them would be replayed
// for as long, again and again.
constexpr int LATE_FRAME_LIMIT = 1000000;  // over eight hours of play

// The solution's orders started late: one line for the level.
bool late(const World& world, int level, const std::string& dir, int most) {
    // The number is padded to at least two digits: level 3 reads /level03.keys, level 120
    // /level120.keys.
    char name[32];
    std::snprintf(name, sizeof name, "/level%02d.keys", level);
    const std::string path = dir + name;
    std::vector<uint8_t> bytes;
    const platform::DataFileStatus status = platform::readDataFile(path.c_str(), 1u << 24, bytes);
    // Stays empty after a good read. The test below then goes on to parse, which reports its own
    // failure through the same string.
    std::string error = status == platform::DataFileStatus::Read
                            ? std::string()
                            : platform::dataFileStatusText(status);
    std::vector<sim::KeyEvent> events;
    if (!error.empty() ||
        !sim::parseKeyScript(std::string(bytes.begin(), bytes.end()), events, error)) {
        std::fprintf(stderr, "glimmerhaus-chance: cannot read the key script %s: %s\n",
                     path.c_str(), error.c_str());
        return false;
    }
    const std::vector<chance::Order> orders = chance::ordersOf(events);
    for (const chance::Order& o : orders) {
        if (o.frame <= LATE_FRAME_LIMIT) continue;
        std::fprintf(stderr, "glimmerhaus-chance: %s starts a move after frame %d\n", path.c_str(),
                     LATE_FRAME_LIMIT);
        return false;
    }
    // lateSlack starts at a delay of one frame, so the orders are first played on time. Orders
    // that do not complete the level are a result, not an error: true lets the remaining levels go
    // on, while an unreadable script ends the program.
    if (!chance::completesLate(world, orders, 0, 0)) {
        std::printf("level %d: the orders of %s do not complete it\n", level, path.c_str());
        return true;
    }
    const chance::Slack slack = chance::lateSlack(world, orders, most);
    std::printf("level %d: every order may start %d frame%s late", level, slack.frames,
                slack.frames == 1 ? "" : "s");
    if (slack.lostOrder >= 0) {
        // The order was lost at the delay after the last good one: with slack.frames 2 this says 3
        // frames late, and with 0 it says 1 frame, hence the different plural test.
        std::printf("; %d frame%s late the order in frame %d is lost\n", slack.frames + 1,
                    slack.frames == 0 ? "" : "s",
                    orders[static_cast<size_t>(slack.lostOrder)].frame);
    } else {
        std::printf(" (the most tried)\n");
    }
    // Each level can take many replays, so its line is pushed out before the next one starts.
    std::fflush(stdout);
    return true;
}

}  // namespace

// Reads the options, then either prints the key script of a single run or goes through the levels,
// giving each a line of late starts or of random-play tallies.
int main(int argc, char** argv) {
    int first = 1, last = 11;
    chance::Options options;
    std::vector<chance::Player> players(std::begin(chance::PLAYERS), std::end(chance::PLAYERS));
    bool script = false;
    chance::Player scriptPlayer = chance::Player::MASHER;
    int scriptRun = 0;
    std::string lateDir;
    int mostLate = 30;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Every option takes a value, so the arguments are read in pairs and a lone last word is
        // refused before its name is looked at.
        if (i + 1 >= argc) return usage("missing value after " + option);
        const std::string value = argv[++i];
        long seed = 0;
        bool ok = true;
        if (option == "--level" || option == "--levels") {
            // --level shares the range parser, so it must also check that the range is a single
            // level.
            ok = parseRange(value, first, last) && (option == "--levels" || first == last);
        } else if (option == "--runs") {
            ok = parseInt(value, 1, 100000000, options.runs);
        } else if (option == "--frames") {
            ok = parseInt(value, 1, 100000000, options.frames);
        } else if (option == "--seed") {
            // The upper limit fits a long even where long has 32 bits.
            ok = parseLong(value, 0, 0x7FFFFFFFL, seed);
            options.seed = static_cast<uint64_t>(seed);
        } else if (option == "--threads") {
            ok = parseInt(value, 0, 1024, options.threads);
        } else if (option == "--players") {
            ok = parsePlayers(value, players);
        } else if (option == "--late") {
            lateDir = value;
            ok = !value.empty();
        } else if (option == "--most-late") {
            ok = parseInt(value, 1, 100000, mostLate);
        } else if (option == "--script") {
            // script records that a run was asked for, and ok gets the same result.
            ok = script = parseScript(value, scriptPlayer, scriptRun);
        } else {
            return usage("unknown option " + option);
        }
        if (!ok) return usage("bad value for " + option + ": " + value);
    }
    // Checked after the loop because options may come in any order. The default range covers
    // several levels, so --script needs a level named.
    if (script && first != last) return usage("--script takes one level");
    if (script && !lateDir.empty()) return usage("--script and --late do not go together");

    auto world = std::make_unique<World>();
    if (script) {
        if (!load(*world, first)) return 1;
        // The seed is built just as playRuns builds it, so a run number printed in a tally gives
        // the same run here, provided --seed and --frames are the same too.
        const chance::RunOutcome run = chance::playRun(
            *world, scriptPlayer, chance::runSeed(options.seed, first, scriptPlayer, scriptRun),
            options.frames);
        const std::string text = chance::keyScript(run, first, scriptPlayer, scriptRun);
        // Messages go to stderr, so stdout holds nothing but the script and can be redirected to a
        // file.
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    // One World is loaded anew for each level. The players and late starts work on copies of it,
    // so all of them begin from the same state.
    for (int level = first; level <= last; ++level) {
        if (!load(*world, level)) return 1;
        if (!lateDir.empty()) {
            if (!late(*world, level, lateDir, mostLate)) return 1;
            continue;
        }
        std::string line = "level " + std::to_string(level) + ":";
        for (chance::Player p : players) {
            const chance::Tally t = chance::playRuns(*world, level, p, options);
            line += std::string(" ") + chance::playerName(p) + " " + std::to_string(t.completed) +
                    "/" + std::to_string(t.runs);
            if (t.firstCompleted >= 0) line += " (run " + std::to_string(t.firstCompleted) + ")";
        }
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    return 0;
}
