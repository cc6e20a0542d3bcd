// Bounded reads of the game's data files, the same on every system: only a regular file is read
// and never more than the caller's limit. What differs between systems is in SystemFile.
#include "platform/data_file.h"

#include "platform/system_file.h"

namespace platform {
namespace {

// The most a single read asks for, so the buffer grows by at most 64 KiB at a time whatever the
// limit.
constexpr size_t READ_BLOCK = 1 << 16;

// One record per thread: a read on another thread leaves this thread's record as it was.
thread_local DataFileRecord lastRead;

// Hands the status back unchanged, so a reader can record it and return it in one expression. A
// null path is recorded as an empty one, since a std::string cannot be assigned from null.
DataFileStatus noteRead(const char* path, DataFileStatus status) {
    lastRead.path = path ? path : "";
    lastRead.status = status;
    return status;
}

// On every status but Read the caller's buffer ends up empty, so a partial file is never handed
// over.
DataFileStatus readWhole(const char* path, size_t limit, std::vector<uint8_t>& bytes) {
    bytes.clear();
    SystemFile file(path);
    if (file.status() != DataFileStatus::Read) return file.status();
    // Checked before the reserve, so an oversized file is refused without allocating for it.
    if (file.reportedSize() > limit) return DataFileStatus::TooLarge;
    bytes.reserve(static_cast<size_t>(file.reportedSize()));
    // Read in blocks up to one byte past the limit, so a file that grows while it is read (or
    // reports no size) is still held to the limit.
    for (;;) {
        const size_t have = bytes.size();
        // The extra byte tells a file of exactly the limit from a longer one. With a limit of
        // 100000, the first pass asks for 65536 bytes and the second for 34465, one more than
        // remain. The subtraction cannot wrap, because the check below ends the loop once the size
        // passes the limit.
        const size_t want = limit - have < READ_BLOCK ? limit - have + 1 : READ_BLOCK;
        bytes.resize(have + want);
        size_t got = 0;
        const bool ok = file.readUpTo(bytes.data() + have, want, got);
        bytes.resize(have + got);
        if (!ok) {
            bytes.clear();
            return DataFileStatus::ReadError;
        }
        if (bytes.size() > limit) {
            bytes.clear();
            return DataFileStatus::TooLarge;
        }
        // A short read is taken as the end of the file. A file of exactly 65536 bytes under a
        // larger limit fills the first block, so it takes a second pass that gets nothing.
        if (got < want) return DataFileStatus::Read;
    }
}

}  // namespace

const DataFileRecord& lastDataFile() {
    return lastRead;
}

void clearLastDataFile() {
    lastRead = DataFileRecord{};
}

const char* dataFileStatusText(DataFileStatus status) {
    switch (status) {
        case DataFileStatus::Read:
            return "read, but its contents are not what the game expects";
        case DataFileStatus::CannotOpen:
            return "cannot be opened";
        case DataFileStatus::Missing:
            return "no such file";
        case DataFileStatus::NoPermission:
            return "permission denied";
        case DataFileStatus::NotRegularFile:
            return "not a regular file";
        case DataFileStatus::TooLarge:
            return "too large";
        case DataFileStatus::ReadError:
            return "the system failed while reading it";
    }
    // Reached only by a value that is none of the enumerators.
    return "unknown failure";
}

DataFileStatus readDataFile(const char* path, size_t limit, std::vector<uint8_t>& bytes) {
    return noteRead(path, readWhole(path, limit, bytes));
}

// Unlike the other two readers this one leaves the thread's last-file record alone. A file that is
// too large still has its size reported through fileSize.
DataFileStatus readDataFileRange(const char* path, size_t limit, uint64_t offset, void* buffer,
                                 size_t size, size_t& got, uint64_t& fileSize) {
    got = 0;
    fileSize = 0;
    SystemFile file(path);
    if (file.status() != DataFileStatus::Read) return file.status();
    fileSize = file.reportedSize();
    if (fileSize > limit) return DataFileStatus::TooLarge;
    if (!file.seekTo(offset)) return DataFileStatus::ReadError;
    return file.readUpTo(static_cast<uint8_t*>(buffer), size, got) ? DataFileStatus::Read
                                                                   : DataFileStatus::ReadError;
}

DataFileStatus readDataFileStart(const char* path, void* buffer, size_t size, size_t& got) {
    got = 0;
    SystemFile file(path);
    if (file.status() != DataFileStatus::Read) return noteRead(path, file.status());
    return noteRead(path, file.readUpTo(static_cast<uint8_t*>(buffer), size, got)
                              ? DataFileStatus::Read
                              : DataFileStatus::ReadError);
}

}  // namespace platform
