/*
 * Loads a whole cursor or icon file into memory, tells its format from its contents and hands the
 * bytes to the reader for that format. Both entry points take the same path: read, classify,
 * decode, and on failure turn either the file error or the format into a phrase for the user. They
 * differ only in what they ask for, frames near one size or every size of the picture. No state
 * outlasts a call.
 */
#include "platform/image/cursor_file.h"

#include <cerrno>
#include <cstring>

#include "platform/image/ani_reader.h"
#include "platform/image/whole_file.h"
#include "platform/image/xcursor_reader.h"

namespace platform {
namespace {

enum class CursorFileKind { Ani, Xcursor, IconOrCursor };

// Sets the reason only on failure; on success the caller's string keeps what it held.
bool readBytes(const std::string& path, std::string& content, std::string& reason)
{
    switch (readWholeFile(path, kMaxIconFileBytes, content)) {
        case FileStatus::Ok:
            return true;
        case FileStatus::CannotOpen:
        case FileStatus::ReadFailed:
            // Taken straight after the read, since later library calls may overwrite errno.
            reason = std::strerror(errno);
            return false;
        case FileStatus::NotARegularFile:
            reason = "it is no regular file";
            return false;
        case FileStatus::TooLarge:
            reason = "it is larger than a cursor or icon file may be (" +
                     std::to_string(kMaxIconFileBytes / (1024 * 1024)) + " MiB)";
            return false;
    }
    return false;
}

// The last kind is a fallback, not a recognised signature: empty or unknown data also gets it, and
// the icon reader then has to refuse it.
CursorFileKind kindOf(const std::uint8_t* data, std::size_t size)
{
    if (isAniFile(data, size))
        return CursorFileKind::Ani;
    return isXcursorFile(data, size) ? CursorFileKind::Xcursor : CursorFileKind::IconOrCursor;
}

const char* unreadable(CursorFileKind kind)
{
    switch (kind) {
        case CursorFileKind::Ani:
            return "it is a malformed animated cursor (.ani) file, or beyond the bounds of one";
        case CursorFileKind::Xcursor:
            return "it is a malformed Xcursor file, or beyond the bounds of one";
        case CursorFileKind::IconOrCursor:
            // Shares the final message, which names every format, because this kind also covers
            // files that matched none.
            break;
    }
    return "it is no .cur, .ico, .ani or Xcursor file whose pictures can be read";
}

const std::uint8_t* bytesOf(const std::string& content)
{
    return reinterpret_cast<const std::uint8_t*>(content.data());
}

}  // namespace

bool readCursorFile(const std::string& path, std::int32_t side, std::vector<CursorFrame>& frames,
                    std::string& reason)
{
    std::string content;
    if (!readBytes(path, content, reason))
        return false;
    // Points into content, which must stay alive and unchanged until decoding ends.
    const std::uint8_t* data = bytesOf(content);
    const CursorFileKind kind = kindOf(data, content.size());
    bool read = false;
    switch (kind) {
        case CursorFileKind::Ani:
            read = readAniFrames(data, content.size(), side, frames);
            break;
        case CursorFileKind::Xcursor:
            read = readXcursorFrames(data, content.size(), side, frames);
            break;
        case CursorFileKind::IconOrCursor: {
            // Decoding into a local leaves the caller's frames alone if the picture cannot be
            // read. Its delay stays 0, which marks a cursor that does not move.
            CursorFrame still;
            read = readCursorPicture(data, content.size(), side, still.picture);
            if (read)
                frames.assign(1, std::move(still));
            break;
        }
    }
    // A decoding failure is described by kind alone; the readers report only true or false.
    if (!read)
        reason = unreadable(kind);
    return read;
}

// Follows the steps of readCursorFile, but takes no side, since the caller receives all sizes and
// chooses among them.
bool readIconFile(const std::string& path, std::vector<IconPicture>& sizes, std::string& reason)
{
    std::string content;
    if (!readBytes(path, content, reason))
        return false;
    const std::uint8_t* data = bytesOf(content);
    const CursorFileKind kind = kindOf(data, content.size());
    bool read = false;
    switch (kind) {
        case CursorFileKind::Ani:
            read = readAniIconPictures(data, content.size(), sizes);
            break;
        case CursorFileKind::Xcursor:
            read = readXcursorSizes(data, content.size(), sizes);
            break;
        case CursorFileKind::IconOrCursor:
            read = readIconPictures(data, content.size(), sizes);
            break;
    }
    if (!read)
        reason = unreadable(kind);
    return read;
}

}  // namespace platform
