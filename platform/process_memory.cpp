// Reading the mappings listing is the same on every system that has one; dropping pages is the
// system's (process_memory_posix.cpp, win32/process_memory.cpp).
#include "platform/process_memory.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr size_t LINE_SIZE = 4096;

// "7f01c2a00000-7f01c2b00000 r-xp 00000000 08:01 1234   /usr/lib/libfoo.so": the range, the
// permissions and the path (empty for a mapping of no file). False for a line of another form.
bool readMappingLine(const char* line, MappedRange& range, bool& privateMapping, bool& named) {
    if (!std::isxdigit(static_cast<unsigned char>(line[0]))) return false;
    char* end = nullptr;
    const unsigned long long start = std::strtoull(line, &end, 16);
    if (*end != '-') return false;
    const unsigned long long stop = std::strtoull(end + 1, &end, 16);
    if (*end != ' ' || stop <= start) return false;
    const char* perms = end + 1;
    if (std::strlen(perms) < 5 || perms[4] != ' ') return false;
    privateMapping = perms[3] == 'p';
    // The path follows the offset, the device and the inode, as the sixth field.
    const char* p = perms;
    for (int field = 0; field < 4; ++field) {
        while (*p != '\0' && *p != ' ') ++p;
        while (*p == ' ') ++p;
    }
    named = *p == '/' && std::strncmp(p, "/dev/", 5) != 0;
    range.start = static_cast<uintptr_t>(start);
    range.end = static_cast<uintptr_t>(stop);
    return true;
}

// The kilobytes of a "Name:   123 kB" line of the listing whose name is `name`, or -1.
long long fieldKb(const char* line, const char* name) {
    const size_t length = std::strlen(name);
    if (std::strncmp(line, name, length) != 0) return -1;
    char* end = nullptr;
    const unsigned long long kb = std::strtoull(line + length, &end, 10);
    return end == line + length ? -1 : static_cast<long long>(kb);
}

}  // namespace

std::vector<MappedRange> fileOnlyMappings(std::FILE* smaps, bool unusedOnly) {
    std::vector<MappedRange> found;
    MappedRange current;
    bool candidate = false;
    long long referencedKb = -1;
    bool lineStart = true;  // the buffer holds the start of a line, not the rest of a long one
    char line[LINE_SIZE];
    while (std::fgets(line, sizeof line, smaps) != nullptr) {
        const bool whole = std::strchr(line, '\n') != nullptr;
        const bool atStart = lineStart;
        lineStart = whole;
        if (!atStart) continue;
        MappedRange range;
        bool privateMapping = false, named = false;
        if (readMappingLine(line, range, privateMapping, named)) {
            current = range;
            candidate = privateMapping && named;
            referencedKb = -1;
            continue;
        }
        if (!candidate) continue;
        if (const long long kb = fieldKb(line, "Referenced:"); kb >= 0) referencedKb = kb;
        if (const long long kb = fieldKb(line, "Anonymous:"); kb >= 0) {
            if (kb == 0 && (!unusedOnly || referencedKb == 0)) found.push_back(current);
            candidate = false;
        }
    }
    return found;
}

}  // namespace platform
