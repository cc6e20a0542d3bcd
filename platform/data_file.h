// Reading the game's data files (levels, models, pictures, sounds) into memory. Only a regular
// file is read: a folder, a FIFO or a device such as /dev/zero in place of a data file is refused
// at once instead of blocking start-up or filling memory, and each caller names the size above
// which its file cannot be one of the game's. No SDL: the world, the sound bank and the renderer
// all read through here, and turn a refusal into their own failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

enum class DataFileStatus {
    Read,            // the bytes are there
    CannotOpen,      // the system would not open it for another reason, or no name given
    Missing,         // no such file (or a folder on its path is missing)
    NoPermission,    // the player may not read it
    NotRegularFile,  // a folder, FIFO, socket or device
    TooLarge,        // more bytes than the caller's limit
    ReadError,       // the system failed while reading
};

// Reads the whole file into `bytes` (emptied first) when it is a regular file of at most `limit`
// bytes.
DataFileStatus readDataFile(const char* path, size_t limit, std::vector<uint8_t>& bytes);

// Reads at most the first `size` bytes of a regular file into `buffer`; `got` tells how many the
// file held (fewer than `size` for a short file). Whatever follows is not read.
DataFileStatus readDataFileStart(const char* path, void* buffer, size_t size, size_t& got);

// The data file read last on this thread and how its read ended, so start-up can tell a player
// at the terminal which file stopped it (each loader opens its files one after another and stops
// at the first that fails). `path` is empty when no file was read since the last clear.
struct DataFileRecord {
    std::string path;
    DataFileStatus status = DataFileStatus::Read;
};
const DataFileRecord& lastDataFile();
void clearLastDataFile();
// Says in a few words why a read ended as it did ("no such file", "permission denied", "not a
// regular file"), for a one-line message.
const char* dataFileStatusText(DataFileStatus status);

// Reads at most `size` bytes from `offset` bytes into a regular file of at most `limit` bytes,
// for a file played as it goes (the music): `got` tells how many there were and `fileSize` the
// size the system reports. Like the whole-file reads it refuses what is not a regular file.
DataFileStatus readDataFileRange(const char* path, size_t limit, uint64_t offset, void* buffer,
                                 size_t size, size_t& got, uint64_t& fileSize);

// A read-only stdio stream over `size` bytes at `data` (which must outlive it), for the readers
// written against FILE*; nullptr when the system cannot make one. Closed with std::fclose.
std::FILE* openMemoryStream(void* data, size_t size);

}  // namespace platform
