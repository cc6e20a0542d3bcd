// What a careless or hostile user can leave in place of a data file: a FIFO that nobody writes
// to, a link to /dev/zero, a folder, or a file far larger than any of the game's. The loads are
// run in a child process with a deadline, so a load that blocks or reads without end fails the
// test after a few seconds instead of hanging or exhausting the machine.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace hostile {

enum class Kind { Fifo, ZeroLink, Folder, Oversized };

struct Named {
    Kind kind;
    const char* name;
};

inline constexpr Named kinds[] = {
    {Kind::Fifo, "a FIFO with no writer"},
    {Kind::ZeroLink, "a link to /dev/zero"},
    {Kind::Folder, "a folder"},
};

// Puts `kind` at `path`, replacing what was there. An oversized file is sparse: `size` bytes of
// which only `start` (at the front) are written.
inline bool make(Kind kind, const std::string& path, uint64_t size = 0,
                 const std::string& start = "") {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    switch (kind) {
        case Kind::Fifo:
            return mkfifo(path.c_str(), 0600) == 0;
        case Kind::ZeroLink:
            return symlink("/dev/zero", path.c_str()) == 0;
        case Kind::Folder:
            return std::filesystem::create_directory(path, ignored);
        case Kind::Oversized: {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            if (f == nullptr) return false;
            const bool ok = std::fwrite(start.data(), 1, start.size(), f) == start.size();
            std::fclose(f);
            return ok && truncate(path.c_str(), static_cast<off_t>(size)) == 0;
        }
    }
    return false;
}

// Runs `load` in a child process and gives its result (0 to 254); -1 when it did not finish
// within `seconds` (it is killed), -2 when it crashed, -3 when it threw (std::bad_alloc, say).
inline int inChild(const std::function<int()>& load, unsigned seconds = 5) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(seconds);
        int result = 255;
        try {
            result = load() & 0xFF;
            if (result == 255) result = 254;
        } catch (...) {
        }
        _exit(result);
    }
    if (child < 0) return -2;
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? -1 : -2;
    if (!WIFEXITED(status)) return -2;
    return WEXITSTATUS(status) == 255 ? -3 : WEXITSTATUS(status);
}

}  // namespace hostile
