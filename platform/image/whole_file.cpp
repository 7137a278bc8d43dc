#include "platform/image/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

namespace {

// Opening without blocking lets a FIFO with no writer be seen for what it is; reading a
// regular file is not affected by the flag.
constexpr int kOpenFlags = O_RDONLY
#ifdef O_NONBLOCK
                           | O_NONBLOCK
#endif
#ifdef O_NOCTTY
                           | O_NOCTTY
#endif
#ifdef O_CLOEXEC
                           | O_CLOEXEC
#endif
#ifdef O_BINARY
                           | O_BINARY
#endif
    ;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

FileStatus readWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& out)
{
    const FileDescriptor file(::open(path.c_str(), kOpenFlags));
    if (file.get() < 0)
        return FileStatus::CannotOpen;
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        return FileStatus::ReadFailed;
    if (!S_ISREG(info.st_mode))
        return FileStatus::NotARegularFile;
    if (info.st_size < 0 || std::uint64_t(info.st_size) > maxBytes)
        return FileStatus::TooLarge;
    std::string content(std::size_t(info.st_size), '\0');
    std::size_t got = 0;
    while (got < content.size()) {
        const auto n = ::read(file.get(), &content[got], content.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileStatus::ReadFailed;
        if (n == 0)
            break;  // the file shrank since fstat: what it holds now is what there is
        got += std::size_t(n);
    }
    content.resize(got);
    out = std::move(content);
    return FileStatus::Ok;
}

}  // namespace platform
