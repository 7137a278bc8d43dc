#include "file_system.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace metaball_mesh {

namespace {

// errno for the last Windows error of a file operation.
int errnoOfLastError()
{
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

}  // namespace

std::FILE* createUniqueFile(const std::string& prefix, std::string* name)
{
    // O_EXCL makes the name ours; a clash with a file left behind only costs another try.
    std::uint32_t seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 1664525u + 1013904223u;
        char suffix[9];
        for (int i = 0; i < 8; ++i) suffix[i] = "abcdefghijklmnopqrstuvwxyz012345"[(seed >> (i * 4)) & 31];
        suffix[8] = '\0';
        const std::string candidate = prefix + suffix;
        const int fd =
            _open(candidate.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        std::FILE* stream = _fdopen(fd, "wb");
        if (stream == nullptr) {
            _close(fd);
            _unlink(candidate.c_str());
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
    return _commit(_fileno(stream)) == 0;
}

bool replaceFile(const std::string& from, const std::string& to)
{
    // rename() refuses an existing target on Windows.
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = errnoOfLastError();
    return false;
}

}  // namespace metaball_mesh
