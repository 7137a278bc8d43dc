// Reader for Xcursor files, the format of X cursor themes: a table of contents, then chunks, of
// which the image chunks hold premultiplied ARGB pictures of a nominal size; several pictures of
// one size make an animation. Untrusted data: the table of contents and the image headers are
// read and checked against the bounds of icon and cursor files (entries, sides, pixels) before
// any pixels are decoded, and only the pictures taken are decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/cursor_frame.h"
#include "platform/image/icon_reader.h"

namespace platform {

// Sixteen sizes of the longest animation; a table of contents with more entries is refused.
constexpr std::size_t kMaxXcursorEntries = 16 * kMaxCursorFrames;

// The file starts as an Xcursor file does.
bool isXcursorFile(const std::uint8_t* data, std::size_t size);

// Every frame, in the file's order, of the nominal size nearest `side` (of two as near, the
// larger). False, with `out` untouched, when the file holds no picture, when a frame of that size
// cannot be read, or when its frames together exceed kMaxCursorFrames or kMaxCursorFramePixels.
// The pictures come with their alpha not premultiplied, as the other readers give them.
bool readXcursorFrames(const std::uint8_t* data, std::size_t size, std::int32_t side,
                       std::vector<CursorFrame>& out);

// The first frame of each nominal size, largest first, no more than fit in kMaxIconPixels
// together; a size whose picture cannot be read is left out. False, with `out` untouched, when
// no size can be read.
bool readXcursorSizes(const std::uint8_t* data, std::size_t size, std::vector<IconPicture>& out);

}  // namespace platform
