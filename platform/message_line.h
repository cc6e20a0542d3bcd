// How a message box reads when it goes to the terminal instead: "TITLE: text" on one line, the
// text's own line breaks turned into spaces. Shared by the back ends.
#pragma once

#include <cstdio>

namespace platform {

inline void printOneLine(const char* title, const char* text) {
    std::fprintf(stderr, "%s: ", title);
    for (const char* c = text; *c; ++c) std::fputc(*c == '\n' ? ' ' : *c, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace platform
