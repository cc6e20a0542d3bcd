// Handing memory back: which mappings of a listing are pages of their file alone, and, on Linux, a
// file's pages read into the process leaving it when the game trims its memory.
#include "platform/process_memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#ifndef _WIN32
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#endif

namespace {

using platform::MappedRange;

std::vector<MappedRange> rangesOf(const std::string& listing) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return {};
    std::fputs(listing.c_str(), file);
    std::rewind(file);
    std::vector<MappedRange> ranges = platform::fileOnlyMappings(file);
    std::fclose(file);
    return ranges;
}

std::string mapping(const std::string& head, int anonymousKb, int referencedKb = 16) {
    return head + "\nSize:                 64 kB\nRss:                  16 kB\nReferenced:     " +
           std::to_string(referencedKb) + " kB\nAnonymous:      " + std::to_string(anonymousKb) +
           " kB\nVmFlags: rd mr mw me\n";
}

TEST(ProcessMemoryTest, OnlyPrivateFileMappingsWithNoWrittenPageAreTaken) {
    struct Case {
        const char* what;
        std::string listing;
        bool taken;
    };
    const Case cases[] = {
        {"library code",
         mapping("7f0000001000-7f0000003000 r-xp 00001000 08:01 42 /usr/lib/libx.so", 0), true},
        {"a page written (relocated data)",
         mapping("7f0000001000-7f0000003000 r--p 00001000 08:01 42 /usr/lib/libx.so", 4), false},
        {"shared with others", mapping("7f0000001000-7f0000003000 rw-s 00000000 00:05 7 /SYSV0", 0),
         false},
        {"the heap", mapping("55e000000000-55e000100000 rw-p 00000000 00:00 0 [heap]", 0), false},
        {"no file", mapping("7f0000001000-7f0000003000 rw-p 00000000 00:00 0", 0), false},
        {"a device", mapping("7f0000001000-7f0000003000 r--p 00000000 00:06 9 /dev/dri/card0", 0),
         false},
        {"path with spaces",
         mapping("7f0000001000-7f0000003000 r--p 00000000 08:01 42  /opt/my game/lib.so", 0), true},
        {"listing cut before its anonymous pages",
         "7f0000001000-7f0000003000 r-xp 00001000 08:01 42 /usr/lib/libx.so\nRss: 8 kB\n", false},
        {"an empty range", mapping("7f0000003000-7f0000003000 r-xp 00001000 08:01 42 /lib.so", 0),
         false},
    };
    for (const Case& c : cases) {
        const std::vector<MappedRange> ranges = rangesOf(c.listing);
        ASSERT_EQ(ranges.size(), c.taken ? 1u : 0u) << c.what;
        if (c.taken) {
            EXPECT_EQ(ranges[0].start, uintptr_t{0x7f0000001000}) << c.what;
            EXPECT_EQ(ranges[0].end, uintptr_t{0x7f0000003000}) << c.what;
        }
    }
}

// Each mapping is judged by its own fields: a written page of one does not keep the next one, and
// the rest of a path longer than one read of the listing is not taken for a mapping's line.
TEST(ProcessMemoryTest, EachMappingIsJudgedByItsOwnFields) {
    const std::string sharedHead = "7f0000005000-7f0000006000 rw-s 00000000 08:01 43 /opt/";
    const std::string longPath = "/opt/" + std::string(4095 - sharedHead.size(), 'p') +
                                 "7f0000009000-7f000000a000 r-xp 00000000 08:01 45 /fake.so";
    const std::string listing =
        mapping("7f0000001000-7f0000002000 r--p 00000000 08:01 42 /usr/lib/liba.so", 8) +
        mapping("7f0000002000-7f0000004000 r-xp 00001000 08:01 42 /usr/lib/liba.so", 0) +
        mapping("7f0000004000-7f0000005000 rw-p 00000000 00:00 0", 0) +
        mapping("7f0000005000-7f0000006000 rw-s 00000000 08:01 43 " + longPath, 0) +
        mapping("7f0000006000-7f0000008000 r-xp 00000000 08:01 44 /usr/lib/libb.so", 0);
    const std::vector<MappedRange> ranges = rangesOf(listing);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].start, uintptr_t{0x7f0000002000});
    EXPECT_EQ(ranges[1].start, uintptr_t{0x7f0000006000});
    EXPECT_EQ(ranges[1].end, uintptr_t{0x7f0000008000});
}

// Trimming what went unused takes only the mappings of which no page was used since the last trim.
TEST(ProcessMemoryTest, UnusedOnlyTakesMappingsWithNoPageUsedSinceTheLastTrim) {
    const std::string listing =
        mapping("7f0000001000-7f0000002000 r-xp 00000000 08:01 42 /usr/lib/liba.so", 0, 8) +
        mapping("7f0000002000-7f0000004000 r-xp 00001000 08:01 43 /usr/lib/libb.so", 0, 0) +
        mapping("7f0000004000-7f0000005000 r--p 00000000 08:01 44 /usr/lib/libc.so", 4, 0);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs(listing.c_str(), file);
    std::rewind(file);
    const std::vector<MappedRange> unused = platform::fileOnlyMappings(file, true);
    std::rewind(file);
    const std::vector<MappedRange> all = platform::fileOnlyMappings(file, false);
    std::fclose(file);
    ASSERT_EQ(unused.size(), 1u);
    EXPECT_EQ(unused[0].start, uintptr_t{0x7f0000002000});
    EXPECT_EQ(all.size(), 2u);
}

#ifndef _WIN32
// Kilobytes of the mapping starting at `start` resident in this process, from its own listing.
long residentKb(const void* start) {
    std::ifstream smaps("/proc/self/smaps");
    std::ostringstream prefix;
    prefix << std::hex << reinterpret_cast<uintptr_t>(start) << '-';
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        if (line.rfind(prefix.str(), 0) == 0) inside = true;
        if (inside && line.rfind("Rss:", 0) == 0) return std::strtol(line.c_str() + 4, nullptr, 10);
    }
    return -1;
}

TEST(ProcessMemoryTest, FilePagesReadIntoTheProcessLeaveItAndComeBackOnUse) {
    char name[] = "/tmp/glimmer_trim_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    unlink(name);
    const size_t size = 64 * 1024;
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7);
    ASSERT_EQ(write(fd, bytes.data(), size), static_cast<ssize_t>(size));
    fsync(fd);
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ASSERT_NE(map, MAP_FAILED);
    const auto* view = static_cast<const volatile char*>(map);
    long sum = 0;
    for (size_t i = 0; i < size; i += 4096) sum += view[i];
    ASSERT_GT(residentKb(map), 0);

    platform::trimProcessMemory();
    EXPECT_EQ(residentKb(map), 0);
    // Read again, the file's bytes are all there.
    for (size_t i = 0; i < size; ++i) {
        ASSERT_EQ(view[i], bytes[i]) << i;
    }
    EXPECT_GT(residentKb(map), 0);
    // Used since the last trim, the pages stay through a trim of what went unused; not used since
    // that one, they leave with the next.
    platform::trimProcessMemory(true);
    EXPECT_GT(residentKb(map), 0);
    platform::trimProcessMemory(true);
    EXPECT_EQ(residentKb(map), 0);
    EXPECT_NE(sum, -1);
    munmap(map, size);
    close(fd);
}

// Whether a block of `bytes` came straight from the system (a block of its own, not the heap's).
bool blockOfItsOwn(size_t bytes) {
    const size_t before = mallinfo2().hblks;
    void* volatile block = std::malloc(bytes);
    const bool own = mallinfo2().hblks > before;
    std::free(block);
    return own;
}

TEST(ProcessMemoryTest, LargeBlocksComeFromTheSystemOnlyWhileTheGameStarts) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator takes no heap settings";
#endif
    platform::startUpHeap();
    EXPECT_TRUE(blockOfItsOwn(200 * 1024));
    EXPECT_FALSE(blockOfItsOwn(100 * 1024));
    platform::settledHeap();
    EXPECT_FALSE(blockOfItsOwn(200 * 1024));
    EXPECT_FALSE(blockOfItsOwn(8 * 1024 * 1024));
    EXPECT_TRUE(blockOfItsOwn(40 * 1024 * 1024));
}
#endif

}  // namespace
