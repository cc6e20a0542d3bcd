// The system part of the data file reader on POSIX: the file is opened without blocking (so a
// FIFO with no writer cannot hold start-up), then fstat decides whether it is a regular file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_file.h"

namespace platform {

SystemFile::SystemFile(const char* path) {
    if (path == nullptr) return;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) status_ = DataFileStatus::Missing;
        if (errno == EACCES || errno == EPERM) status_ = DataFileStatus::NoPermission;
        return;
    }
    handle_ = fd;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        status_ = DataFileStatus::NotRegularFile;
        return;
    }
    size_ = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
    status_ = DataFileStatus::Read;
}

SystemFile::~SystemFile() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool SystemFile::readUpTo(uint8_t* buffer, size_t size, size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t n = read(static_cast<int>(handle_), buffer + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return true;
}

bool SystemFile::seekTo(uint64_t offset) {
    if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
    return lseek(static_cast<int>(handle_), static_cast<off_t>(offset), SEEK_SET) >= 0;
}

void openMissingStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free number, which is this one.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) close(opened);
    }
}

std::FILE* openMemoryStream(void* data, size_t size) {
    return fmemopen(data, size, "rb");
}

}  // namespace platform
