#include "output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "interruption.h"

namespace metaball_mesh {

namespace {

// The names of standard output. /dev/stdout leads to a descriptor, not to a file to replace.
bool isStandardOutput(const std::string& path)
{
    return path == "-" || path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1";
}

// The path a chain of symbolic links ends at, or "-" when it reaches standard output; the
// path itself when it is no link. A relative link is taken from the folder of the link. Gives
// up (keeping the last path) after as many links as the system follows itself.
std::string followLinks(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
        if (isStandardOutput(path))
            return "-";
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::vector<char> target(std::size_t(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || std::size_t(length) >= target.size())
            return path;
        const std::string next(target.data(), std::size_t(length));
        const std::size_t slash = path.rfind('/');
        path = next.front() == '/' || slash == std::string::npos ? next : path.substr(0, slash + 1) + next;
    }
    return path;
}

std::string reasonOf(int systemError)
{
    return std::strerror(systemError);
}

}  // namespace

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::discard()
{
    if (stream_ != nullptr && kind_ != Kind::StandardOutput)
        std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty()) {
        const HeldInterruptions held;
        ::unlink(temporary_.c_str());
        setTemporaryFile(nullptr);
        temporary_.clear();
    }
}

std::string OutputFile::writeError(int systemError) const
{
    return "cannot write " + (kind_ == Kind::StandardOutput ? std::string("standard output") : name_) + ": " +
           reasonOf(systemError);
}

bool OutputFile::open(const std::string& name, std::string& error)
{
    discard();
    name_ = name;
    const std::string target = followLinks(name);
    if (target == "-") {
        kind_ = Kind::StandardOutput;
        stream_ = stdout;
        return true;
    }
    struct stat info;
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        kind_ = Kind::Direct;
        // Blocks on a FIFO until it has a reader, which is what writing into one means.
        const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        stream_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
        if (stream_ == nullptr) {
            error = writeError(errno);
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        return true;
    }
    return openReplacing(target, error);
}

bool OutputFile::openReplacing(const std::string& target, std::string& error)
{
    kind_ = Kind::Replacing;
    target_ = target;
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    std::string pattern = target + ".tmp-XXXXXX";
    int fd = -1;
    {
        const HeldInterruptions held;
        fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            temporary_ = pattern;
            setTemporaryFile(temporary_.c_str());
        }
    }
    if (fd < 0) {
        error = writeError(errno);
        return false;
    }
    // mkstemp makes the file private: give it the old file's mode, or the one a new file gets.
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    stream_ = ::fchmod(fd, mode) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (stream_ == nullptr) {
        error = writeError(errno);
        ::close(fd);
        discard();
        return false;
    }
    return true;
}

bool OutputFile::commit(std::string& error)
{
    if (stream_ == nullptr) {
        error = writeError(EBADF);
        return false;
    }
    errno = 0;
    const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_) &&
                         (kind_ != Kind::Replacing || ::fsync(::fileno(stream_)) == 0);
    int failure = flushed ? 0 : (errno != 0 ? errno : EIO);
    if (kind_ != Kind::StandardOutput) {
        const bool closed = std::fclose(stream_) == 0;
        if (flushed && !closed)
            failure = errno;
    }
    stream_ = nullptr;
    if (failure != 0) {
        error = writeError(failure);
        discard();
        return false;
    }
    if (kind_ != Kind::Replacing)
        return true;
    const HeldInterruptions held;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = writeError(errno);
        discard();
        return false;
    }
    setTemporaryFile(nullptr);
    temporary_.clear();
    return true;
}

}  // namespace metaball_mesh
