// Cursor and icon files for the window classes: Xcursor files, and Windows .cur and .ico files
// whose pictures are bitmaps. Only regular files are read.
#pragma once

#include "platform/types.h"

namespace lumora {

// A cursor from the file at `path`, of the desktop's cursor size or the nearest the file holds;
// 0 when it is missing or no readable cursor or icon file.
platform::CursorHandle loadCursorFile(const char* path);

// An icon from the file at `path` with every size the file holds, for the window manager to
// choose from (sizes beyond the bounds of a window icon are left out); 0 when it is missing or
// no readable cursor or icon file.
platform::IconHandle loadIconFile(const char* path);

}  // namespace lumora
