#include "file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace metaball_mesh {

std::FILE* createUniqueFile(const std::string& prefix, std::string* name)
{
    std::string pattern = prefix + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0)
        return nullptr;
    // mkstemp creates the file private; give it the mode a newly created file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        ::close(fd);
        ::unlink(buffer.data());
        return nullptr;
    }
    *name = buffer.data();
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

}  // namespace metaball_mesh
