// Reader for Windows animated cursor (.ani) files: a RIFF "ACON" file whose "anih" chunk gives
// the frame and step counts and the default rate, with optional "rate" (per step) and "seq "
// (frame per step) chunks, and the frames as "icon" chunks of a "fram" list, each a whole .cur
// or .ico file. Untrusted data: the counts are checked against the bounds of cursor files before
// any frame is decoded, and decoding stops once the frames exceed kMaxCursorFramePixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/cursor_frame.h"
#include "platform/image/icon_reader.h"

namespace platform {

// The file starts as an animated cursor file does.
bool isAniFile(const std::uint8_t* data, std::size_t size);

// One frame per step of the animation, in order, each the picture of its frame nearest `side`
// (as readCursorPicture chooses) shown for the step's rate (in sixtieths of a second in the file).
// False, with `out` untouched, for a malformed file, a frame that cannot be read, frames not
// stored as icon or cursor files, or more than kMaxCursorFrames steps or frames.
bool readAniFrames(const std::uint8_t* data, std::size_t size, std::int32_t side,
                   std::vector<CursorFrame>& out);

// The sizes of the first step's frame, as readIconPictures gives them.
bool readAniIconPictures(const std::uint8_t* data, std::size_t size, std::vector<IconPicture>& out);

}  // namespace platform
