// Rules of the API itself that every implementation follows alike (the core on
// X11 and without a display, and the Windows one): where a new window opens,
// when it is a full-screen one, and what WM_CREATE is told. Pure computation.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "platform/window.h"

namespace platform::rules {

// The client area a new window gets.
struct Placement {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool fullScreen = false;
};

// Size a top-level window created with CW_USEDEFAULT gets.
constexpr std::int32_t kDefaultWidth = 640;
constexpr std::int32_t kDefaultHeight = 480;

// Where a window created with these arguments opens. A top-level window's
// CW_USEDEFAULT x puts it at the primary monitor's corner (y is then not
// read), a CW_USEDEFAULT y alone at its top edge, a CW_USEDEFAULT width gives
// kDefaultWidth x kDefaultHeight; a child's defaults are 0. A negative size is
// 0. A top-level window without a caption whose client area covers the monitor
// is a full-screen one, and gets exactly the monitor.
Placement placeWindow(std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, const Rect& primaryMonitor);

// What WM_CREATE's CreateStruct says of a window placed so.
CreateStruct createStructFor(std::uint32_t exStyle, const char* className, const char* title,
                             std::uint32_t style, const Placement& placement, WindowHandle parent,
                             std::uint32_t id, void* createParams);

}  // namespace platform::rules
