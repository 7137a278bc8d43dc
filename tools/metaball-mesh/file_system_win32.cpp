#include "file_system.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>

namespace metaball_mesh {

namespace {

// errno for the last Windows error of a file operation.
int errnoOfLastError()
{
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        default:
            return EIO;
    }
}

// Fails with errno set from the last Windows error.
template <typename T>
T failWith(T result)
{
    errno = errnoOfLastError();
    return result;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle to what `path` names (links followed) that can only be asked about it.
HANDLE openForQuery(const std::string& path)
{
    // The backup flag lets folders be opened too.
    return CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                       nullptr);
}

// The C stream over a file handle, which it then owns; null (and the handle closed) when it
// cannot be made.
std::FILE* streamOf(HANDLE file)
{
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "wb");
    if (stream == nullptr) {
        const int error = errno;
        _close(fd);
        errno = error;
    }
    return stream;
}

}  // namespace

bool namesStandardOutput(const std::string& path)
{
    return path == "-";
}

void setBinaryStandardOutput()
{
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

std::string followLinks(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return path;
    // Opening follows the links; the handle then names the file at their end.
    const HANDLE file = openForQuery(path);
    if (file == INVALID_HANDLE_VALUE)
        return path;
    char target[MAX_PATH + 8];
    const DWORD length = GetFinalPathNameByHandleA(file, target, sizeof(target), FILE_NAME_NORMALIZED);
    CloseHandle(file);
    if (length == 0 || length >= sizeof(target))
        return path;
    return std::string(target, length);
}

bool isSpecialFile(const std::string& path)
{
    const HANDLE file = openForQuery(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool special = GetFileType(file) != FILE_TYPE_DISK ||
                         (GetFileInformationByHandle(file, &information) &&
                          (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    CloseHandle(file);
    return special;
}

std::FILE* openSpecialFile(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failWith<std::FILE*>(nullptr);
    return streamOf(file);
}

std::FILE* createTemporaryFile(const std::string& prefix, const std::string& modeOf, std::string* name)
{
    // A read-only file cannot be replaced there, so there is no mode to carry over.
    static_cast<void>(modeOf);
    // CREATE_NEW makes the name ours; a clash with a file left behind only costs another try.
    // Others may delete it while it is open, so an interruption can remove it.
    std::uint32_t seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 1664525u + 1013904223u;
        char suffix[7];
        for (int i = 0; i < 6; ++i) suffix[i] = "abcdefghijklmnopqrstuvwxyz012345"[(seed >> (i * 5)) & 31];
        suffix[6] = '\0';
        const std::string candidate = prefix + suffix;
        const HANDLE file = CreateFileA(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return failWith<std::FILE*>(nullptr);
        }
        std::FILE* stream = streamOf(file);
        if (stream == nullptr) {
            const int error = errno;
            DeleteFileA(candidate.c_str());
            errno = error;
            return nullptr;
        }
        *name = candidate;
        return stream;
    }
    errno = EEXIST;
    return nullptr;
}

bool syncFile(std::FILE* stream)
{
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return FlushFileBuffers(file) != 0 || failWith(false);
}

bool replaceFile(const std::string& from, const std::string& to)
{
    // rename() refuses an existing target there.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 ||
           failWith(false);
}

bool removeFile(const std::string& path)
{
    return DeleteFileA(path.c_str()) != 0 || failWith(false);
}

bool standardErrorIsTerminal()
{
    return _isatty(_fileno(stderr)) != 0;
}

}  // namespace metaball_mesh
