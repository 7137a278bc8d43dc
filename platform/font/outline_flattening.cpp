#include "platform/font/outline_flattening.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

double length(double x, double y)
{
    return std::hypot(x, y);
}

// Segments needed so that uniform steps in the curve parameter keep the chord
// error below `tolerance`: linear interpolation over a step h errs by at most
// h^2/8 * max|B''|, and `secondDerivativeBound` is that max|B''|.
int segmentCount(double secondDerivativeBound, double tolerance)
{
    const double n = std::ceil(std::sqrt(secondDerivativeBound / (8.0 * tolerance)));
    if (!(n >= 1.0))
        return 1;
    return n > kMaxCurveSegments ? kMaxCurveSegments : static_cast<int>(n);
}

}  // namespace

void flattenQuadratic(OutlinePoint p0, OutlinePoint p1, OutlinePoint p2, double tolerance,
                      std::vector<OutlinePoint>& out)
{
    // B'' = 2 (p0 - 2 p1 + p2), constant along the curve.
    const double bound = 2.0 * length(p0.x - 2.0 * p1.x + p2.x, p0.y - 2.0 * p1.y + p2.y);
    const int n = segmentCount(bound, tolerance);
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double s = 1.0 - t;
        out.push_back({s * s * p0.x + 2.0 * s * t * p1.x + t * t * p2.x,
                       s * s * p0.y + 2.0 * s * t * p1.y + t * t * p2.y});
    }
    out.push_back(p2);
}

void flattenCubic(OutlinePoint p0, OutlinePoint p1, OutlinePoint p2, OutlinePoint p3, double tolerance,
                  std::vector<OutlinePoint>& out)
{
    // B'' = 6 ((1-t) (p0 - 2 p1 + p2) + t (p1 - 2 p2 + p3)), largest at an end.
    const double d0 = length(p0.x - 2.0 * p1.x + p2.x, p0.y - 2.0 * p1.y + p2.y);
    const double d1 = length(p1.x - 2.0 * p2.x + p3.x, p1.y - 2.0 * p2.y + p3.y);
    const int n = segmentCount(6.0 * std::max(d0, d1), tolerance);
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double s = 1.0 - t;
        const double a = s * s * s;
        const double b = 3.0 * s * s * t;
        const double c = 3.0 * s * t * t;
        const double d = t * t * t;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    out.push_back(p3);
}

}  // namespace platform
