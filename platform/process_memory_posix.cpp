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

void trimProcessMemory() {
    malloc_trim(0);
    std::FILE* smaps = std::fopen("/proc/self/smaps", "re");
    if (smaps == nullptr) return;
    const std::vector<MappedRange> ranges = fileOnlyMappings(smaps);
    std::fclose(smaps);
    for (const MappedRange& range : ranges) {
        // A refusal (an older kernel, a mapping gone since) leaves the pages where they are.
        madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_PAGEOUT);
    }
}

}  // namespace platform
