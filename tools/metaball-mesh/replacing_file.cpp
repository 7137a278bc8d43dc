/*
 * Writes to a uniquely named file beside the target and renames it in commit(). A non-empty
 * temporary_ marks a file that discard() must still remove, whether it is called by the
 * destructor, a new open() or a failed commit().
 */
#include "replacing_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "file_system.h"

namespace metaball_mesh {

ReplacingFile::~ReplacingFile()
{
    discard();
}

void ReplacingFile::discard()
{
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        std::remove(temporary_.c_str());
        temporary_.clear();
    }
}

bool ReplacingFile::open(const std::string& target, std::string& error)
{
    discard();
    target_ = target;
    stream_ = createUniqueFile(target + ".tmp-", &temporary_);
    if (stream_ == nullptr) {
        error = "cannot write " + target + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool ReplacingFile::commit(std::string& error)
{
    if (stream_ == nullptr) {
        error = "cannot write " + target_ + ": not open";
        return false;
    }
    // The order matters: syncFile can only cover data that fflush has already handed to the
    // system.
    const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_) && syncFile(stream_);
    // Saved because fclose, which runs even after a failed flush, may overwrite errno.
    const int flushError = errno;
    const bool closed = std::fclose(stream_) == 0;
    // Cleared before any discard(), which would otherwise close the stream again.
    stream_ = nullptr;
    if (!flushed || !closed) {
        error = "cannot write " + target_ + ": " + std::strerror(flushed ? errno : flushError);
        discard();
        return false;
    }
    if (!replaceFile(temporary_, target_)) {
        error = "cannot write " + target_ + ": " + std::strerror(errno);
        discard();
        return false;
    }
    // With the name empty, the destructor finds nothing to remove.
    temporary_.clear();
    return true;
}

}  // namespace metaball_mesh
