// Cursor and icon files for the window classes: Xcursor files, and Windows .cur and .ico files
// whose pictures are bitmaps.
#pragma once

#include "platform/types.h"

namespace lumora {

// A cursor from the file at `path`; 0 when it is missing or no readable cursor or icon file.
platform::CursorHandle loadCursorFile(const char* path);

// An icon from the file at `path`; 0 when it is missing or no readable cursor or icon file.
platform::IconHandle loadIconFile(const char* path);

}  // namespace lumora
