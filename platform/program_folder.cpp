// Entering the program's folder, the same for every back end: std::filesystem does the system's
// part, so no back end needs chdir or SetCurrentDirectory of its own.
#include <system_error>

#include "platform/platform.h"

namespace platform {

bool enterProgramFolder() {
    const std::filesystem::path folder = programFolder();
    if (folder.empty()) return false;
    std::error_code error;
    std::filesystem::current_path(folder, error);
    return !error;
}

}  // namespace platform
