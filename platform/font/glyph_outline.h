// A glyph as the font layer hands it out: closed polygons and metrics, in units
// of the em square (1.0 = one em), y up.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

struct OutlinePoint {
    double x;
    double y;
};

struct GlyphOutline {
    // Every contour's points, one contour after the other. Each contour is closed
    // implicitly: its last point joins its first.
    std::vector<OutlinePoint> points;
    // One past the last point of each contour, in order.
    std::vector<std::size_t> contourEnds;
    // Where the next glyph's origin goes.
    double advanceX = 0.0;
    double advanceY = 0.0;
    // Smallest box around all points; all zero for a glyph without contours.
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
};

}  // namespace platform
