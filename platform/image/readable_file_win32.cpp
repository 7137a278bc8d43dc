#include "platform/image/readable_file.h"

#include <windows.h>

#include <cerrno>

namespace platform {

namespace {

HANDLE native(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

void setErrnoFromLastError()
{
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            errno = ENOENT;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            errno = EACCES;
            break;
        default:
            errno = EIO;
            break;
    }
}

}  // namespace

ReadableFile::~ReadableFile()
{
    if (native(handle_) != INVALID_HANDLE_VALUE)
        CloseHandle(native(handle_));
}

FileStatus ReadableFile::open(const std::string& path)
{
    // The backup flag opens a folder too, so that it is told apart from a missing file.
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return FileStatus::CannotOpen;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    // Devices, consoles and pipes are of other types; only a disk file can be a regular one.
    if (GetFileType(file) != FILE_TYPE_DISK)
        return FileStatus::NotARegularFile;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information)) {
        setErrnoFromLastError();
        return FileStatus::ReadFailed;
    }
    return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileStatus::NotARegularFile
                                                                          : FileStatus::Ok;
}

bool ReadableFile::size(std::uint64_t* bytes) const
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(native(handle_), &size) || size.QuadPart < 0)
        return false;
    *bytes = std::uint64_t(size.QuadPart);
    return true;
}

std::ptrdiff_t ReadableFile::read(char* into, std::size_t count)
{
    // One call reads at most what a DWORD counts.
    const DWORD wanted = count > MAXDWORD ? MAXDWORD : DWORD(count);
    DWORD got = 0;
    if (!ReadFile(native(handle_), into, wanted, &got, nullptr)) {
        setErrnoFromLastError();
        return -1;
    }
    return std::ptrdiff_t(got);
}

}  // namespace platform
