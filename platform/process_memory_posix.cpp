#include <malloc.h>
#include <sys/mman.h>

#include <cstdio>

#include "platform/process_memory.h"

// Linux 5.4 and later reclaim the given pages at once; older kernels refuse the request.
#ifndef MADV_PAGEOUT
#define MADV_PAGEOUT 21
#endif

namespace platform {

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
