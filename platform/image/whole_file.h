// Reading a whole file named by the user into memory. Only regular files are read: a FIFO would
// block and a device may never end. The size comes from the file itself and is checked against
// the caller's cap before anything is read.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class FileStatus {
    Ok,
    CannotOpen,       // errno tells why
    NotARegularFile,  // a directory, FIFO, socket or device
    TooLarge,         // larger than the cap
    ReadFailed,       // errno tells why
};

// Reads the file at `path` into `out`, which is written only on success. Throws std::bad_alloc
// when its contents do not fit in memory.
FileStatus readWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& out);

}  // namespace platform
