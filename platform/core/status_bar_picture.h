// What the status bar control looks like, painted once for every window system
// (the backend shows the picture): the button face, a shadow line along the
// top, each part's text in the desktop's sans-serif face and the separators of
// status_bar_parts.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/picture.h"

namespace platform::core {

// The bar's height in picture pixels at that scale; the bar is painted width by height picture
// pixels, its parts' edges (in pixels of the client area) scaled to them.
int statusBarHeight(int scale);
Picture paintStatusBar(const std::vector<std::int32_t>& edges, const std::vector<std::string>& texts,
                       int width, int height, int scale);

}  // namespace platform::core
