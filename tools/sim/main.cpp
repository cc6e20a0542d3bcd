// glimmerhaus-sim: runs a level headless for level designers and tests, and prints the game's
// state as JSON Lines.
//   glimmerhaus-sim [--level N] [--frames F] [--keys FILE] [--every K] [--help]
// Frame k runs at tick 30·(k-1) ms on a virtual clock; nothing sleeps.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/undo_history.h"
#include "platform/input_text.h"
#include "tools/sim/sim.h"
#include "world/level_file.h"
#include "world/world.h"

namespace {

const char USAGE_LINE[] =
    "usage: glimmerhaus-sim [--level N] [--frames F] [--keys FILE] [--every K] [--help]\n";
const char OPTIONS[] =
    "  --level N    the level played, data/levelN.map (default 1)\n"
    "  --frames F   frames run, at least 1 (default 1)\n"
    "  --keys FILE  key events, 'FRAME KEY down|up' lines (default: no keys)\n"
    "  --every K    print every Kth frame besides the last (default: only the last)\n"
    "  --help       show this text\n";

int usage(const std::string& message) {
    std::fprintf(stderr, "glimmerhaus-sim: %s\n", message.c_str());
    std::fputs(USAGE_LINE, stderr);
    return 2;
}

// Standard output that could not take every line (a full disk, a closed pipe) is a failed run.
int finishOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "glimmerhaus-sim: cannot write to standard output: %s\n",
                     std::strerror(errno));
        return 1;
    }
    return 0;
}

bool parseCount(const char* text, long min, long max, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < min || v > max) return false;
    value = static_cast<int>(v);
    return true;
}

// Far more than any key script: a line per key event of a day's play.
constexpr size_t KEY_FILE_LIMIT = size_t{64} << 20;

// The whole key file; the reason when it cannot be opened or read (a folder opens but cannot be
// read) or holds more than KEY_FILE_LIMIT bytes (/dev/zero never ends), nullptr when it was read.
// A pipe is fine: scripts may hand the keys over as `--keys <(...)`.
const char* readKeyFile(const char* path, std::string& text) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return std::strerror(errno);
    char block[4096];
    size_t got = 0;
    while (text.size() <= KEY_FILE_LIMIT && (got = std::fread(block, 1, sizeof block, file)) > 0) {
        text.append(block, got);
    }
    const char* why = nullptr;
    if (std::ferror(file) != 0) why = std::strerror(errno);
    if (text.size() > KEY_FILE_LIMIT) why = "more than 64 MiB";
    std::fclose(file);
    return why;
}

}  // namespace

int main(int argc, char** argv) {
    int level = 1;
    int frames = 1;
    int every = 0;
    const char* keysPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(USAGE_LINE, stdout);
            std::fputs(OPTIONS, stdout);
            return finishOutput();
        }
        if (option != "--level" && option != "--frames" && option != "--every" &&
            option != "--keys") {
            return usage("unknown option " + platform::quotedInput(option));
        }
        if (i + 1 >= argc) return usage("missing value after " + option);
        const char* value = argv[++i];
        bool ok = true;
        if (option == "--level") {
            ok = parseCount(value, 1, 2147483647L, level);
        } else if (option == "--frames") {
            ok = parseCount(value, 1, 2147483647L, frames);
        } else if (option == "--every") {
            ok = parseCount(value, 0, 2147483647L, every);
        } else {
            keysPath = value;
        }
        if (!ok) return usage("bad value for " + option + ": " + platform::quotedInput(value));
    }

    std::vector<sim::KeyEvent> events;
    if (keysPath != nullptr) {
        std::string text;
        const std::string shownPath = platform::quotedInput(keysPath, platform::QUOTED_PATH_LIMIT);
        if (const char* why = readKeyFile(keysPath, text)) {
            std::fprintf(stderr, "glimmerhaus-sim: cannot read key file %s: %s\n",
                         shownPath.c_str(), why);
            return 2;
        }
        std::string error;
        if (!sim::parseKeyScript(text, events, error)) {
            std::fprintf(stderr, "glimmerhaus-sim: %s: %s\n", shownPath.c_str(), error.c_str());
            return 2;
        }
        std::stable_sort(
            events.begin(), events.end(),
            [](const sim::KeyEvent& a, const sim::KeyEvent& b) { return a.frame < b.frame; });
    }

    // The simulator's own world, session and undo history (Z and BACKSPACE take orders back as in
    // the game), on the heap: the beam pool and the order points are large.
    const auto world = std::make_unique<World>();
    const auto history = std::make_unique<UndoHistory>();
    PlaySession session;
    session.undo = history.get();
    sim::RecordingSoundPort sounds;
    world->grid.sounds = &sounds;
    const FrameHost host = sim::virtualClockHost();

    if (sim::startPlay(*world, level) == 0) {
        char name[256];
        levelFileName(level, name);
        std::fprintf(stderr, "glimmerhaus-sim: cannot load level %d from %s\n", level, name);
        return 1;
    }
    sounds.calls.clear();

    std::string line;
    size_t next = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        sounds.calls.clear();
        sim::runFrame(*world, session, host, events, next, frame);
        if ((every > 0 && frame % every == 0) || frame == frames) {
            line.clear();
            sim::appendFrameJson(line, frame, *world, session, sounds.calls);
            line += '\n';
            if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) break;
        }
    }
    return finishOutput();
}
