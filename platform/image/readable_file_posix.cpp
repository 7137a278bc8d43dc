#include "platform/image/readable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

ReadableFile::~ReadableFile()
{
    if (handle_ >= 0)
        ::close(int(handle_));
}

FileStatus ReadableFile::open(const std::string& path)
{
    // Opening without blocking lets a FIFO with no writer be seen for what it is; reading a
    // regular file is not affected by the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FileStatus::CannotOpen;
    handle_ = fd;
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return FileStatus::ReadFailed;
    return S_ISREG(info.st_mode) ? FileStatus::Ok : FileStatus::NotARegularFile;
}

bool ReadableFile::size(std::uint64_t* bytes) const
{
    struct stat info;
    if (::fstat(int(handle_), &info) != 0 || info.st_size < 0)
        return false;
    *bytes = std::uint64_t(info.st_size);
    return true;
}

std::ptrdiff_t ReadableFile::read(char* into, std::size_t count)
{
    for (;;) {
        const ssize_t n = ::read(int(handle_), into, count);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

}  // namespace platform
