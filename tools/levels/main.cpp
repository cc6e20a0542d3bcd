// glimmer-levelc: the level compiler and decompiler.
//   glimmer-levelc SOURCE.txt OUT.map      compile a level source into a level file
//   glimmer-levelc --decompile IN.map      print the source of a level file
// Errors name the file, line and column; the exit code is then 1 (2 for bad arguments).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/levels/level_source.h"

namespace {

// Reads at most `limit` bytes; false when the file cannot be opened or read.
bool readFile(const char* path, size_t limit, std::string& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    bytes.clear();
    char chunk[4096];
    bool ok = true;
    while (bytes.size() < limit) {
        const size_t want = std::min(sizeof chunk, limit - bytes.size());
        const size_t got = std::fread(chunk, 1, want, file);
        bytes.append(chunk, got);
        if (got < want) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    return ok;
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

int compile(const char* sourcePath, const char* mapPath) {
    std::string text;
    if (!readFile(sourcePath, SOURCE_LIMIT + 1, text)) {
        std::fprintf(stderr, "%s: cannot read the file\n", sourcePath);
        return 1;
    }
    if (text.size() > SOURCE_LIMIT) {
        std::fprintf(stderr, "%s:1:1: longer than a level source can be (1 MiB)\n", sourcePath);
        return 1;
    }
    Cell cells[CELL_COUNT];
    std::string error;
    if (!levels::compileLevel(text, sourcePath, cells, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!writeFile(mapPath, cells, sizeof cells)) {
        std::fprintf(stderr, "%s: cannot write the level file\n", mapPath);
        return 1;
    }
    return 0;
}

int decompile(const char* mapPath) {
    std::string bytes;
    if (!readFile(mapPath, LEVEL_FILE_SIZE + 1, bytes)) {
        std::fprintf(stderr, "%s: cannot read the file\n", mapPath);
        return 1;
    }
    if (bytes.size() < static_cast<size_t>(LEVEL_FILE_SIZE)) {
        std::fprintf(stderr, "%s: %zu bytes, a level file has %d\n", mapPath, bytes.size(),
                     LEVEL_FILE_SIZE);
        return 1;
    }
    if (bytes.size() > static_cast<size_t>(LEVEL_FILE_SIZE)) {
        std::fprintf(stderr, "%s: bytes after the first %d are ignored, as the game does\n",
                     mapPath, LEVEL_FILE_SIZE);
    }
    Cell cells[CELL_COUNT];
    std::memcpy(cells, bytes.data(), sizeof cells);
    const std::string text = levels::decompileLevel(cells);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const std::string first = argv[1];
    if (first == "--decompile") return decompile(argv[2]);
    if (!first.empty() && first[0] == '-') return usage();
    return compile(argv[1], argv[2]);
}
