// Fuzz target: any bytes as the --demo file, through the game's whole demo load path (the file
// read as a data file, then parsed as a key script) and on into the keys a frame sees. Whatever
// the bytes, the run either gets events on frames from 1 with codes a key flag can hold, or one
// short line saying why not, with the file's bytes escaped: no control character of the input
// reaches the terminal.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/key_script.h"
#include "shell/options.h"

namespace {

const std::string& demoFile() {
    static const std::string path = "/tmp/glimmer-demo-fuzz-" + std::to_string(getpid()) + ".txt";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(demoFile().c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    GameOptions options;
    options.demoPath = demoFile();
    std::string error;
    if (!readOptionFiles(options, error)) {
        if (error.empty() || error.size() > 400) std::abort();
        for (unsigned char c : error) {
            if (c < 0x20 || c == 0x7f) std::abort();
        }
        return 0;
    }
    // Played into the key flags as the frame loop does: every event lands on a frame and a key.
    uint8_t keys[256] = {};
    std::string written;
    KeyScriptWriter writer;
    int lastFrame = 0;
    for (const KeyEvent& e : options.demo) {
        if (e.frame < 1) std::abort();
        keys[e.code] = e.down ? 1 : 0;
        if (e.frame >= lastFrame && written.size() < (1u << 20)) {
            writer.frame(e.frame, keys, written);
            lastFrame = e.frame;
        }
    }
    // What the recorder writes reads back as a key script again.
    std::vector<KeyEvent> again;
    std::string againError;
    if (!parseKeyScript(written, again, againError)) std::abort();
    return 0;
}
