// The status bar control: a child window along the bottom of its parent,
// showing a text and, after SB_SETPARTS, its parts divided by separators.
//
// Messages: SB_SETPARTS (wParam = number of parts 0..256, lParam = address of
// that many int32 right edges in client x, -1 = up to the border) answers 1 on
// success; SB_SETTEXT (wParam = part index 0..255, lParam = address of UTF-8
// text) sets the text of a part; the text given at creation is part 0's.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

constexpr int kMaxStatusParts = 256;

// Creates the status bar (style WS_CHILD | WS_VISIBLE as wanted). 0 when the
// parent is unknown or the window cannot be made.
WindowHandle createStatusWindow(std::uint32_t style, const char* text, WindowHandle parent, std::uint32_t id);

}  // namespace platform
