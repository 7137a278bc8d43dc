// Bezier segments of glyph outlines turned into line segments.
#pragma once

#include "platform/font/glyph_outline.h"

#include <vector>

namespace platform {

// Upper bound of the number of line segments one curve becomes.
constexpr int kMaxCurveSegments = 4096;

// Appends the end points of line segments approximating the quadratic Bezier
// p0-p1-p2 to `out`, p0 excluded and p2 last. No point of the curve lies farther
// than `tolerance` (> 0) from the segments, unless that would need more than
// kMaxCurveSegments segments.
void flattenQuadratic(OutlinePoint p0, OutlinePoint p1, OutlinePoint p2, double tolerance,
                      std::vector<OutlinePoint>& out);

// The same for the cubic Bezier p0-p1-p2-p3.
void flattenCubic(OutlinePoint p0, OutlinePoint p1, OutlinePoint p2, OutlinePoint p3, double tolerance,
                  std::vector<OutlinePoint>& out);

}  // namespace platform
