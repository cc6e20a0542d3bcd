// glimmerhaus-sim: runs a level headless for level designers and tests, and prints the game's
// state as JSON Lines.
//   glimmerhaus-sim [--level N] [--frames F] [--keys FILE] [--every K]
// Frame k runs at tick 30·(k-1) ms on a virtual clock; nothing sleeps.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tools/sim/sim.h"
#include "world/level_file.h"
#include "world/world.h"

namespace {

int usage(const char* message) {
    std::fprintf(stderr, "glimmerhaus-sim: %s\n", message);
    std::fprintf(stderr,
                 "usage: glimmerhaus-sim [--level N] [--frames F] [--keys FILE] [--every K]\n");
    return 2;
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

// The whole key file; false when it cannot be opened or read (a folder opens but cannot be read)
// or holds more than KEY_FILE_LIMIT bytes (/dev/zero never ends). A pipe is fine: scripts may
// hand the keys over as `--keys <(...)`.
bool readKeyFile(const char* path, std::string& text) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    char block[4096];
    size_t got = 0;
    while (text.size() <= KEY_FILE_LIMIT && (got = std::fread(block, 1, sizeof block, file)) > 0) {
        text.append(block, got);
    }
    const bool failed = std::ferror(file) != 0 || text.size() > KEY_FILE_LIMIT;
    std::fclose(file);
    return !failed;
}

}  // namespace

int main(int argc, char** argv) {
    int level = 1;
    int frames = 1;
    int every = 0;
    const char* keysPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return usage(("missing value after " + option).c_str());
        const char* value = argv[++i];
        bool ok = true;
        if (option == "--level") {
            ok = parseCount(value, -2147483647L - 1, 2147483647L, level);
        } else if (option == "--frames") {
            ok = parseCount(value, 0, 2147483647L, frames);
        } else if (option == "--every") {
            ok = parseCount(value, 0, 2147483647L, every);
        } else if (option == "--keys") {
            keysPath = value;
        } else {
            return usage(("unknown option " + option).c_str());
        }
        if (!ok) return usage(("bad value for " + option + ": " + value).c_str());
    }

    std::vector<sim::KeyEvent> events;
    if (keysPath != nullptr) {
        std::string text;
        if (!readKeyFile(keysPath, text)) {
            std::fprintf(stderr, "glimmerhaus-sim: cannot read key file %s\n", keysPath);
            return 2;
        }
        std::string error;
        if (!sim::parseKeyScript(text, events, error)) {
            std::fprintf(stderr, "glimmerhaus-sim: %s: %s\n", keysPath, error.c_str());
            return 2;
        }
        std::stable_sort(
            events.begin(), events.end(),
            [](const sim::KeyEvent& a, const sim::KeyEvent& b) { return a.frame < b.frame; });
    }

    // The simulator's own world and session, on the heap: the world's beam pool is large.
    const auto world = std::make_unique<World>();
    PlaySession session;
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
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
    }
    std::fflush(stdout);
    return 0;
}
