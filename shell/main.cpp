// GLIMMERHAUS: steer the mini-bulldozer, push the boxes, let the laser burst the balloons.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/platform.h"
#include "platform/process_memory.h"
#include "platform/system_file.h"
#include "shell/frame_loop.h"
#include "shell/key_recording.h"
#include "shell/options.h"

namespace {

// Text the command line asked for, or an option's error, on the terminal the game was started
// from; a Windows player who started it without one sees it in a message box. False when the
// text could not be written (a full disk, a closed pipe).
bool tellPlayer(const std::string& text, bool error) {
    if (std::FILE* out = platform::terminalStream(error))
        return std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0;
    platform::messageBox("glimmerhaus", text.c_str(),
                         error ? platform::Icon::Exclamation : platform::Icon::Information,
                         platform::Buttons::Ok);
    return true;
}

int usageError(const std::string& error) {
    tellPlayer("glimmerhaus: " + error + "\n", true);
    return 2;
}

// Makes the folder holding the game's data/ the working directory, so "data/..." names the
// game's own files. Without one the player is told where the game looked.
bool enterGameFolder() {
    const std::filesystem::path program = platform::programFolder();
    const std::filesystem::path folder = platform::findGameFolder(program);
    std::error_code error;
    if (!folder.empty()) std::filesystem::current_path(folder, error);
    if (!folder.empty() && !error) return true;
    std::string text = "The game's data folder was not found. It looked for a data folder in:";
    for (const std::filesystem::path& candidate : platform::gameFolderCandidates(program))
        text.append("\n").append((candidate / "data").lexically_normal().string());
    if (program.empty()) text += "\n(the system does not tell where the game is)";
    platform::messageBox("ERROR", text.c_str(), platform::Icon::Exclamation, platform::Buttons::Ok);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    platform::startUpHeap();
    platform::openMissingStandardStreams();
    GameOptions options;
    std::string error;
    switch (parseOptions(argc, argv, options, error)) {
        case OptionsResult::Error:
            return usageError(error);
        case OptionsResult::Help:
            // Help that never reached its reader (a full disk, a closed pipe) is a failed run.
            if (!tellPlayer(usageText(), false)) {
                std::fprintf(stderr, "glimmerhaus: cannot write the help: %s\n",
                             std::strerror(errno));
                return 1;
            }
            return 0;
        case OptionsResult::Run:
            break;
    }
    // The player's own files are named from the folder the game was started in.
    if (!readOptionFiles(options, error)) return usageError(error);
    // The game's files sit in data/ beside the executable or in the installed data folder,
    // wherever the game was started from.
    if (!enterGameFolder()) return 1;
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
