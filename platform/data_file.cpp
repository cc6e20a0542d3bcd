// The data file reader on POSIX: the file is opened without blocking (so a FIFO with no writer
// cannot hold start-up), then fstat decides whether it is a regular file at all.
#include "platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// An open regular file, closed when it goes out of scope.
class RegularFile {
  public:
    explicit RegularFile(const char* path) {
        if (path == nullptr) return;
        const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        fd_ = fd;
        struct stat info {};
        if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            status_ = DataFileStatus::NotRegularFile;
            return;
        }
        size_ = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
        status_ = DataFileStatus::Read;
    }
    ~RegularFile() {
        if (fd_ >= 0) close(fd_);
    }
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    DataFileStatus status() const { return status_; }
    // The size the system reports; files of /proc report 0 and are read to their end anyway.
    uint64_t reportedSize() const { return size_; }

    // Reads until `size` bytes are in or the file ends; false when the system fails.
    bool readUpTo(uint8_t* buffer, size_t size, size_t& got) {
        got = 0;
        while (got < size) {
            const ssize_t n = read(fd_, buffer + got, size - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        return true;
    }

  private:
    int fd_ = -1;
    uint64_t size_ = 0;
    DataFileStatus status_ = DataFileStatus::CannotOpen;
};

constexpr size_t READ_BLOCK = 1 << 16;

}  // namespace

DataFileStatus readDataFile(const char* path, size_t limit, std::vector<uint8_t>& bytes) {
    bytes.clear();
    RegularFile file(path);
    if (file.status() != DataFileStatus::Read) return file.status();
    if (file.reportedSize() > limit) return DataFileStatus::TooLarge;
    bytes.reserve(static_cast<size_t>(file.reportedSize()));
    // Read in blocks up to one byte past the limit, so a file that grows while it is read (or
    // reports no size) is still held to the limit.
    for (;;) {
        const size_t have = bytes.size();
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
        if (got < want) return DataFileStatus::Read;
    }
}

DataFileStatus readDataFileStart(const char* path, void* buffer, size_t size, size_t& got) {
    got = 0;
    RegularFile file(path);
    if (file.status() != DataFileStatus::Read) return file.status();
    return file.readUpTo(static_cast<uint8_t*>(buffer), size, got) ? DataFileStatus::Read
                                                                   : DataFileStatus::ReadError;
}

}  // namespace platform
