// Cursor and icon files of every kind read here, told apart by their first bytes: animated
// cursors (.ani), Xcursor files, and Windows .cur and .ico files. Only regular files no larger
// than kMaxIconFileBytes are read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/cursor_frame.h"
#include "platform/image/icon_reader.h"

namespace platform {

// The frames of the cursor in the file at `path`, of the size nearest `side`: several for an
// animation, one for a still cursor (an icon's picture has its hot spot at 0, 0). False, with
// `frames` untouched and `reason` saying why in a few words, when the file cannot be used.
bool readCursorFile(const std::string& path, std::int32_t side, std::vector<CursorFrame>& frames,
                    std::string& reason);

// Every size of the icon (or cursor) in the file, as the readers of each kind give them; an
// animated cursor gives those of its first frame. False as readCursorFile is.
bool readIconFile(const std::string& path, std::vector<IconPicture>& sizes, std::string& reason);

}  // namespace platform
