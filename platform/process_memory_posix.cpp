#include <malloc.h>
#include <sys/mman.h>

#include <cstdio>

#include "platform/process_memory.h"

// Linux 5.4 and later reclaim the given pages at once; older kernels refuse the request.
#ifndef MADV_PAGEOUT
#define MADV_PAGEOUT 21
#endif

namespace platform {

void startUpHeap() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void settledHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Nor is the heap's free top handed back after each frame only to be asked for again by the
    // next: the trim of the next settled screen hands it back.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

void trimProcessMemory(bool unusedOnly) {
    malloc_trim(0);
    std::FILE* smaps = std::fopen("/proc/self/smaps", "re");
    if (smaps == nullptr) return;
    const std::vector<MappedRange> ranges = fileOnlyMappings(smaps, unusedOnly);
    std::fclose(smaps);
    for (const MappedRange& range : ranges) {
        // A refusal (an older kernel, a mapping gone since) leaves the pages where they are.
        madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_PAGEOUT);
    }
    // From here on Referenced counts the pages used since this trim.
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "we")) {
        std::fputs("1", refs);
        std::fclose(refs);
    }
}

}  // namespace platform
