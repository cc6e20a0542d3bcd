// The one part of the data file reader that differs between systems: opening a file so that
// only a regular file is read, its size, and reading from it. platform/data_file.cpp builds the
// bounded reads on it; platform/system_file_posix.cpp and platform/win32/system_file.cpp are its
// two versions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/data_file.h"

namespace platform {

// Opens the null device on any of the standard input, output and error that the game was started
// without (`>&-`), so that the next file the game opens does not take that number and receive
// the figures or messages meant for the terminal. Nothing to do on Windows.
void openMissingStandardStreams();

// An open regular file, closed when it goes out of scope.
class SystemFile {
  public:
    // Opens without blocking on a FIFO or device; status() says whether it may be read.
    explicit SystemFile(const char* path);
    ~SystemFile();
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;

    DataFileStatus status() const { return status_; }
    // The size the system reports; files of /proc report 0 and are read to their end anyway.
    uint64_t reportedSize() const { return size_; }
    // Reads until `size` bytes are in or the file ends; false when the system fails.
    bool readUpTo(uint8_t* buffer, size_t size, size_t& got);
    // Moves the read position to `offset` bytes from the start; false when the system fails.
    bool seekTo(uint64_t offset);

  private:
    intptr_t handle_ = -1;  // file descriptor or HANDLE; -1 when nothing is open
    uint64_t size_ = 0;
    DataFileStatus status_ = DataFileStatus::CannotOpen;
};

}  // namespace platform
