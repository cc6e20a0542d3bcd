// Entering the program's folder and finding the game's data, the same for every back end:
// std::filesystem does the system's part, so no back end needs chdir or SetCurrentDirectory of
// its own.
#include <system_error>

#include "platform/platform.h"

#ifndef GLIMMER_INSTALLED_DATA
#define GLIMMER_INSTALLED_DATA "../share/games/glimmerhaus"
#endif

namespace platform {

bool enterProgramFolder() {
    const std::filesystem::path folder = programFolder();
    if (folder.empty()) return false;
    std::error_code error;
    std::filesystem::current_path(folder, error);
    return !error;
}

std::vector<std::filesystem::path> gameFolderCandidates(const std::filesystem::path& program) {
    if (program.empty()) return {};
    return {program, (program / GLIMMER_INSTALLED_DATA).lexically_normal()};
}

std::filesystem::path findGameFolder(const std::filesystem::path& program) {
    for (const std::filesystem::path& folder : gameFolderCandidates(program)) {
        std::error_code error;
        if (std::filesystem::is_directory(folder / "data", error)) return folder;
    }
    return {};
}

}  // namespace platform
