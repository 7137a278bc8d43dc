#include "file_system.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace metaball_mesh {

bool namesStandardOutput(const std::string& path)
{
    // /dev/stdout leads to a descriptor, not to a file to replace.
    return path == "-" || path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1";
}

void setBinaryStandardOutput() {}

std::string followLinks(const std::string& start)
{
    std::string path = start;
    // Gives up, keeping the last path, after as many links as the system follows itself.
    for (int hop = 0; hop < 40; ++hop) {
        if (namesStandardOutput(path))
            return "-";
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::vector<char> target(std::size_t(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || std::size_t(length) >= target.size())
            return path;
        const std::string next(target.data(), std::size_t(length));
        // A relative link is taken from the folder of the link.
        const std::size_t slash = path.rfind('/');
        path = next.front() == '/' || slash == std::string::npos ? next : path.substr(0, slash + 1) + next;
    }
    return path;
}

bool isSpecialFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::FILE* openSpecialFile(const std::string& path)
{
    // Blocks on a FIFO until it has a reader, which is what writing into one means.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}

std::FILE* createTemporaryFile(const std::string& prefix, const std::string& modeOf, std::string* name)
{
    std::string pattern = prefix + "XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return nullptr;
    // mkstemp makes the file private: give it the old file's mode, or the one a new file gets.
    struct stat existing;
    mode_t mode = 0;
    if (::stat(modeOf.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    std::FILE* stream = ::fchmod(fd, mode) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (stream == nullptr) {
        const int error = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        errno = error;
        return nullptr;
    }
    *name = pattern;
    return stream;
}

bool syncFile(std::FILE* stream)
{
    return ::fsync(::fileno(stream)) == 0;
}

bool replaceFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool removeFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool standardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

}  // namespace metaball_mesh
