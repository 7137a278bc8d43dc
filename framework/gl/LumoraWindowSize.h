// Size of the framework's window: the requested size, or the screen size in full-screen mode,
// as recorded when the window is created, in the window system's logical units (those of its
// client rectangle, its pointer positions and its size messages). The view set-up reads it, so
// it lives with the GL-only parts rather than with the window code.
#pragma once

#include <cstdint>

extern std::int32_t Width;
extern std::int32_t Height;

namespace lumora {

// Where a window system draws at its output's scale (Wayland: a scale-2 output, or a fractional
// 1.5), the window's drawable has other pixels than its client rectangle has units: the
// viewport covers Width x Height units in the drawable's pixels, Width x drawable width /
// client width across (and so down), which is the drawable exactly for a window of Width x
// Height. The two may change from one frame to the next (the window moved to an output of
// another scale): the window code installs a source the view set-up asks each time. Without one
// (or for an empty window) a unit is a pixel.
struct DrawableScale {
    std::int32_t clientWidth = 1;
    std::int32_t clientHeight = 1;
    std::int32_t drawableWidth = 1;
    std::int32_t drawableHeight = 1;
};
using DrawableScaleSource = DrawableScale (*)();
void setDrawableScaleSource(DrawableScaleSource source);

struct DrawableSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
// Width and Height in the drawable's pixels, rounded to the nearest; a size past 32 bits ends
// the process with a run-time error.
DrawableSize drawableSize();

}  // namespace lumora
