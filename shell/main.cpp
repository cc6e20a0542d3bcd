// GLIMMERHAUS: steer the mini-bulldozer, push the boxes, let the laser burst the balloons.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/key_recording.h"
#include "shell/options.h"

namespace {

int usageError(const std::string& error) {
    std::fprintf(stderr, "glimmerhaus: %s\n", error.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    GameOptions options;
    std::string error;
    switch (parseOptions(argc, argv, options, error)) {
        case OptionsResult::Error:
            return usageError(error);
        case OptionsResult::Help:
            std::fputs(usageText(), stdout);
            return 0;
        case OptionsResult::Run:
            break;
    }
    // The player's own files are named from the folder the game was started in.
    if (!readOptionFiles(options, error)) return usageError(error);
    // The game's files sit in data/ beside the executable, wherever it was started from.
    platform::enterProgramFolder();
    if (!checkLevelFile(options, error)) return usageError(error);
    KeyRecording recording;
    if (!options.recordPath.empty()) {
        const std::string level =
            options.levelGiven ? " --level " + std::to_string(options.level) : "";
        if (!recording.open(options.recordPath,
                            "glimmerhaus" + level + " --demo FILE plays these keys", error)) {
            return usageError(error);
        }
    }
    return runGame(options, recording.isOpen() ? &recording : nullptr);
}
