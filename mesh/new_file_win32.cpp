/*
 * Does the exclusive creation with the Microsoft C runtime's descriptor calls, then wraps the
 * descriptor in a stdio stream.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "mesh/new_file.h"

namespace metaball_mesh {

std::FILE* createNewFile(const std::string& path)
{
    // Without _O_BINARY each newline byte would be written as CR LF; _O_NOINHERIT keeps child
    // processes from inheriting the descriptor.
    const int fd = ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                           _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::_fdopen(fd, "wb");
    if (stream == nullptr) {
        const int error = errno;
        ::_close(fd);
        ::_unlink(path.c_str());
        errno = error;
    }
    return stream;
}

bool removeNewFile(const std::string& path)
{
    return ::_unlink(path.c_str()) == 0;
}

}  // namespace metaball_mesh
