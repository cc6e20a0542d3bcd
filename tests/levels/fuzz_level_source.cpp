// Fuzz target: any bytes as a level source must compile or be refused with a located message, and a
// source that compiles must come back from the decompiler as the same Cells. The input, repeated to
// 24000 bytes, also goes through the decompiler as a level file and must compile back to itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/levels/level_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Cell cells[CELL_COUNT];
    std::string error;
    if (levels::compileLevel(text, "f.txt", cells, error)) {
        Cell back[CELL_COUNT];
        if (!levels::compileLevel(levels::decompileLevel(cells), "d.txt", back, error))
            std::abort();
        if (std::memcmp(cells, back, sizeof cells) != 0) std::abort();
    } else if (error.rfind("f.txt:", 0) != 0) {
        std::abort();
    }
    if (size > 0) {
        Cell board[CELL_COUNT];
        unsigned char* bytes = reinterpret_cast<unsigned char*>(board);
        for (size_t i = 0; i < sizeof board; ++i) bytes[i] = data[i % size];
        Cell back[CELL_COUNT];
        if (!levels::compileLevel(levels::decompileLevel(board), "d.txt", back, error))
            std::abort();
        if (std::memcmp(board, back, sizeof board) != 0) std::abort();
    }
    return 0;
}
