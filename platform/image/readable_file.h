// A file opened for reading only when it is a regular file, for POSIX systems and for Windows
// (readable_file_posix.cpp, readable_file_win32.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/image/whole_file.h"

namespace platform {

class ReadableFile {
public:
    ReadableFile() = default;
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // Opens `path` without blocking on what is no file (a FIFO without a writer) and without
    // reading anything: Ok, CannotOpen, NotARegularFile or ReadFailed (errno tells why).
    FileStatus open(const std::string& path);
    // The file's size as the system states it; false when it cannot tell.
    bool size(std::uint64_t* bytes) const;
    // Reads at most `count` bytes into `into`: how many, 0 at the end, -1 on failure.
    std::ptrdiff_t read(char* into, std::size_t count);

private:
    std::intptr_t handle_ = -1;  // a descriptor or a HANDLE; -1 is neither
};

}  // namespace platform
