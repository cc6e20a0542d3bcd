// The system part of the data file reader on Win32: the file is opened for reading (folders
// too, so that one in place of a data file is told apart from a missing file), and only a file on
// disk that is not a folder may be read; pipes and devices are refused without a read.
#include "platform/system_file.h"

#include <fcntl.h>
#include <io.h>

#include "platform/win32/lean_windows.h"

namespace platform {
namespace {

constexpr DWORD READ_BLOCK = 1 << 16;

HANDLE handleOf(intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

SystemFile::SystemFile(const char* path) {
    if (path == nullptr) return;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            status_ = DataFileStatus::Missing;
        }
        if (error == ERROR_ACCESS_DENIED) status_ = DataFileStatus::NoPermission;
        return;
    }
    handle_ = reinterpret_cast<intptr_t>(file);
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        status_ = DataFileStatus::NotRegularFile;
        return;
    }
    size_ = static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    status_ = DataFileStatus::Read;
}

SystemFile::~SystemFile() {
    if (handle_ != -1) CloseHandle(handleOf(handle_));
}

bool SystemFile::readUpTo(uint8_t* buffer, size_t size, size_t& got) {
    got = 0;
    while (got < size) {
        const size_t left = size - got;
        const DWORD want = left < READ_BLOCK ? static_cast<DWORD>(left) : READ_BLOCK;
        DWORD n = 0;
        if (!ReadFile(handleOf(handle_), buffer + got, want, &n, nullptr)) return false;
        if (n == 0) break;
        got += n;
    }
    return true;
}

bool SystemFile::seekTo(uint64_t offset) {
    if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(handleOf(handle_), to, nullptr, FILE_BEGIN) != 0;
}

// The terminal's streams are the system's standard handles here, which terminalStream checks
// before anything is written to them.
void openMissingStandardStreams() {}

std::FILE* openMemoryStream(void* data, size_t size) {
    // Windows has no stream over memory: the bytes go to a temporary file of their own, which
    // the system deletes when the stream is closed.
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"glm", 0, name) == 0)
        return nullptr;
    HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileW(name);
        return nullptr;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t written = 0;
    while (written < size) {
        const size_t left = size - written;
        DWORD n = 0;
        if (!WriteFile(file, bytes + written,
                       left < READ_BLOCK ? static_cast<DWORD>(left) : READ_BLOCK, &n, nullptr) ||
            n == 0) {
            CloseHandle(file);
            return nullptr;
        }
        written += n;
    }
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        CloseHandle(file);
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(descriptor, "rb");
    if (stream == nullptr) _close(descriptor);
    return stream;
}

}  // namespace platform
