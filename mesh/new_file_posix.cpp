/*
 * Creates files exclusively through POSIX descriptors: O_EXCL makes the existence test and the
 * creation one step, so no other process can slip in between.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "mesh/new_file.h"

namespace metaball_mesh {

std::FILE* createNewFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        // Kept because close and unlink may overwrite the errno the caller reads.
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = error;
    }
    return stream;
}

bool removeNewFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

}  // namespace metaball_mesh
