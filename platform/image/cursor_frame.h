// The pictures of an animated cursor, as the cursor file readers give them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/image/icon_reader.h"

namespace platform {

struct CursorFrame {
    IconPicture picture;
    // How long the frame shows, 0 for a cursor that does not move.
    std::uint32_t delayMilliseconds = 0;
};

// Most frames of one animation: as many as a file may have pictures.
constexpr std::size_t kMaxCursorFrames = kMaxIconEntries;
// Most pixels of all the frames together: no more than a file of the largest size read could
// hold without sharing pictures, so entries that all point at one picture cannot make the
// decoding cost more than the file itself.
constexpr std::size_t kMaxCursorFramePixels = kMaxIconFileBytes / 4;

}  // namespace platform
