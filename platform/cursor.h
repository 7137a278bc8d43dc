// Cursors and icons. They share one kind of handle: a picture with a hot
// spot, usable as a pointer shape and (when it has pixels) as a window icon.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

// System cursor ids.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_UPARROW = 32516;
constexpr int IDC_SIZE = 32640;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;
constexpr int IDC_APPSTARTING = 32650;
constexpr int IDC_HELP = 32651;

// System icon ids.
constexpr int IDI_APPLICATION = 32512;

// A shared system cursor from the desktop's cursor theme (XCURSOR_PATH,
// XCURSOR_THEME, XCURSOR_SIZE), falling back to the built-in cursors with one
// line on stderr; the same handle for every call. 0 for an unknown id.
CursorHandle loadSystemCursor(int id);

// The cursor size of the desktop, in pixels: the Xcursor default size, 32 when there is none.
int desktopCursorSize();

// A cursor from a file in Xcursor, animated cursor (.ani) or Windows cursor (.cur, .ico) format:
// its pictures of the desktop's cursor size, else of the nearest size, animated at the file's
// rates. 0 when it cannot be read, exceeds the bounds of cursor files or is no regular file;
// then one line on stderr says why.
CursorHandle loadCursorFromFile(const char* path);

// An icon from a file in Xcursor or .ico format (or .cur), with every size the file holds (see
// createIconFromImages), or from an animated cursor file, with the sizes of its first frame. 0
// when it cannot be read or is no regular file, as for loadCursorFromFile.
IconHandle loadIconFromFile(const char* path);

// A cursor from width x height pixels, 0xAARRGGBB, rows top to bottom, not
// premultiplied; the hot spot must lie inside. 0 on bad arguments.
CursorHandle createCursorFromPixels(int width, int height, int hotX, int hotY, const std::uint32_t* argb);

// An icon from pixels of the same layout. 0 on bad arguments.
IconHandle createIconFromPixels(int width, int height, const std::uint32_t* argb);

// One size of an icon's picture, pixels as above.
struct IconImage {
    int width = 0;
    int height = 0;
    const std::uint32_t* argb = nullptr;
};

// An icon with several sizes of its picture, of which the window manager shows the one that
// suits it; the first is the icon's size (getCursorSize). 0 on bad arguments.
IconHandle createIconFromImages(const IconImage* images, int count);

// The built-in application icon (shared).
IconHandle loadSystemIcon(int id);
IconHandle systemApplicationIcon();

// Frees a cursor or icon made by one of the calls above; shared system
// cursors and icons stay. False for an unknown handle.
bool destroyCursor(CursorHandle cursor);
bool destroyIcon(IconHandle icon);

// Size of the picture of a cursor or icon; false for an unknown handle.
bool getCursorSize(CursorHandle cursor, int* width, int* height);

}  // namespace platform
