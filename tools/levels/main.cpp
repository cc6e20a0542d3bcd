// glimmer-levelc: the level compiler and decompiler.
//   glimmer-levelc SOURCE.txt OUT.map      compile a level source into a level file
//   glimmer-levelc --decompile IN.map      print the source of a level file
// Errors name the file, line and column; the exit code is then 1 (2 for bad arguments).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/data_file.h"
#include "platform/input_text.h"
#include "tools/levels/level_source.h"

namespace {

// Reads a whole regular file of at most `limit` bytes, as the game reads its data: a FIFO, a
// device such as /dev/zero or a folder is refused at once. False with the reason in `why`.
bool readFile(const char* path, size_t limit, std::string& bytes, std::string& why) {
    std::vector<uint8_t> data;
    const platform::DataFileStatus status = platform::readDataFile(path, limit, data);
    if (status != platform::DataFileStatus::Read) {
        why = platform::dataFileStatusText(status);
        return false;
    }
    bytes.assign(data.begin(), data.end());
    return true;
}

bool writeFile(const char* path, const void* data, size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const bool wrote = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && wrote;
}

int usage() {
    std::fprintf(stderr,
                 "usage: glimmer-levelc SOURCE.txt OUT.map\n"
                 "       glimmer-levelc --decompile IN.map\n");
    return 2;
}

// A level source is a few kilobytes; anything past this is not one.
constexpr size_t SOURCE_LIMIT = 1 << 20;

// A file name as the messages show it: control and non-ASCII bytes escaped.
std::string shown(const char* path) {
    return platform::quotedInput(path, platform::QUOTED_PATH_LIMIT);
}

int compile(const char* sourceName, const char* mapName) {
    const std::string source = shown(sourceName), map = shown(mapName);
    const char* sourcePath = source.c_str();
    const char* mapPath = map.c_str();
    std::string text;
    std::string why;
    if (!readFile(sourceName, SOURCE_LIMIT, text, why)) {
        if (why == platform::dataFileStatusText(platform::DataFileStatus::TooLarge)) {
            std::fprintf(stderr, "%s:1:1: longer than a level source can be (1 MiB)\n", sourcePath);
        } else {
            std::fprintf(stderr, "%s: cannot read the file: %s\n", sourcePath, why.c_str());
        }
        return 1;
    }
    Cell cells[CELL_COUNT];
    std::string error;
    if (!levels::compileLevel(text, source, cells, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!writeFile(mapName, cells, sizeof cells)) {
        std::fprintf(stderr, "%s: cannot write the level file\n", mapPath);
        return 1;
    }
    return 0;
}

int decompile(const char* mapName) {
    const std::string map = shown(mapName);
    const char* mapPath = map.c_str();
    // As the game reads a level: the first 24000 bytes of a regular file, and one more to tell
    // whether anything follows them.
    std::vector<uint8_t> bytes(static_cast<size_t>(LEVEL_FILE_SIZE) + 1);
    size_t got = 0;
    const platform::DataFileStatus status =
        platform::readDataFileStart(mapName, bytes.data(), bytes.size(), got);
    if (status != platform::DataFileStatus::Read) {
        std::fprintf(stderr, "%s: cannot read the file: %s\n", mapPath,
                     platform::dataFileStatusText(status));
        return 1;
    }
    if (got < static_cast<size_t>(LEVEL_FILE_SIZE)) {
        std::fprintf(stderr, "%s: %zu bytes, a level file has %d\n", mapPath, got, LEVEL_FILE_SIZE);
        return 1;
    }
    if (got > static_cast<size_t>(LEVEL_FILE_SIZE)) {
        std::fprintf(stderr, "%s: bytes after the first %d are ignored, as the game does\n",
                     mapPath, LEVEL_FILE_SIZE);
    }
    Cell cells[CELL_COUNT];
    std::memcpy(cells, bytes.data(), sizeof cells);
    const std::string text = levels::decompileLevel(cells);
    const bool wrote = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (!wrote || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "glimmer-levelc: cannot write the level source: %s\n",
                     std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const std::string first = argv[1];
    if (first == "--decompile") return decompile(argv[2]);
    if (!first.empty() && first[0] == '-') return usage();
    return compile(argv[1], argv[2]);
}
