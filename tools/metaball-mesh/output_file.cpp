/*
 * Carries one output stream from open() through commit() or discard(). open() chooses between
 * standard output, a special file and a temporary file, and kind_ keeps that choice so that the
 * later steps know whether to sync, close or rename. A non-empty temporary_ means there is still a
 * file to remove, and discard() relies on that from the destructor, from a second open() and from
 * a failed commit().
 */
#include "output_file.h"

#include <cerrno>
#include <cstring>

#include "file_system.h"
#include "interruption.h"

namespace metaball_mesh {

namespace {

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
        // The name is unregistered before temporary_ is cleared, because the registered pointer
        // came from its c_str().
        const HeldInterruptions held;
        removeFile(temporary_);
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
        setBinaryStandardOutput();
        stream_ = stdout;
        return true;
    }
    if (isSpecialFile(target)) {
        kind_ = Kind::Direct;
        stream_ = openSpecialFile(target);
        if (stream_ == nullptr) {
            error = writeError(errno);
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
    {
        // One hold spans both creating the file and registering its name, so a held interruption
        // cannot fall between the two.
        const HeldInterruptions held;
        stream_ = createTemporaryFile(target + ".tmp-", target, &temporary_);
        if (stream_ != nullptr)
            setTemporaryFile(temporary_.c_str());
    }
    if (stream_ == nullptr) {
        error = writeError(errno);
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
    // Cleared so that a failure that sets no errno, such as an error flag left by an earlier
    // write, is reported as EIO and not as a stale code.
    errno = 0;
    const bool flushed =
        std::fflush(stream_) == 0 && !std::ferror(stream_) && (kind_ != Kind::Replacing || syncFile(stream_));
    int failure = flushed ? 0 : (errno != 0 ? errno : EIO);
    if (kind_ != Kind::StandardOutput) {
        const bool closed = std::fclose(stream_) == 0;
        if (flushed && !closed)
            failure = errno;
    }
    // The stream is already closed here unless it is standard output; nulling it keeps discard()
    // from closing it twice.
    stream_ = nullptr;
    if (failure != 0) {
        error = writeError(failure);
        discard();
        return false;
    }
    if (kind_ != Kind::Replacing)
        return true;
    const HeldInterruptions held;
    if (!replaceFile(temporary_, target_)) {
        // The message is built before discard(), whose calls may change errno.
        error = writeError(errno);
        discard();
        return false;
    }
    setTemporaryFile(nullptr);
    temporary_.clear();
    return true;
}

}  // namespace metaball_mesh
