/*
 * Checks that curves turned into line segments stay close to the true curve without using far too
 * many points. Each sample curve is flattened and also evaluated directly from its control points,
 * and the largest distance between the two is held against the tolerance. Further tests cover
 * straight, degenerate, huge and NaN input.
 */
#include "platform/font/outline_flattening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using platform::OutlinePoint;

// Projects p onto the line through a and b and clamps the position to the segment. For p (5, 3)
// between (0, 0) and (10, 0), t is 50 / 100 = 0.5 and the distance 3. A segment of zero length
// would divide by zero, so t stays 0 and the distance to a is returned.
double distanceToSegment(OutlinePoint p, OutlinePoint a, OutlinePoint b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Takes the nearest segment. With fewer than two points there is none, and the result is infinity.
double distanceToPolyline(OutlinePoint p, const std::vector<OutlinePoint>& line)
{
    double best = INFINITY;
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, distanceToSegment(p, line[i], line[i + 1]));
    return best;
}

struct Curve {
    const char* name;
    std::vector<OutlinePoint> control;  // 3 points: quadratic, 4: cubic
};

// Evaluates the Bernstein form directly, independently of the flattening under test. Anything
// other than three control points is read as a cubic, so four must be present.
OutlinePoint evaluate(const Curve& c, double t)
{
    const double s = 1.0 - t;
    const auto& p = c.control;
    if (p.size() == 3)
        return {s * s * p[0].x + 2 * s * t * p[1].x + t * t * p[2].x,
                s * s * p[0].y + 2 * s * t * p[1].y + t * t * p[2].y};
    return {s * s * s * p[0].x + 3 * s * s * t * p[1].x + 3 * s * t * t * p[2].x + t * t * t * p[3].x,
            s * s * s * p[0].y + 3 * s * s * t * p[1].y + 3 * s * t * t * p[2].y + t * t * t * p[3].y};
}

std::vector<OutlinePoint> flatten(const Curve& c, double tolerance)
{
    // The flatteners append only the points after the start, so the start is put in first to make
    // a complete polyline.
    std::vector<OutlinePoint> line{c.control.front()};
    if (c.control.size() == 3)
        platform::flattenQuadratic(c.control[0], c.control[1], c.control[2], tolerance, line);
    else
        platform::flattenCubic(c.control[0], c.control[1], c.control[2], c.control[3], tolerance, line);
    return line;
}

// Curves in design units, the size of a glyph's strokes and bowls in a 2048-unit em.
const Curve kCurves[] = {
    {"quadratic bowl", {{0, 0}, {600, 1400}, {1200, 0}}},
    {"quadratic sharp turn", {{0, 0}, {2000, 40}, {0, 80}}},
    {"quadratic short", {{10, 10}, {13, 15}, {20, 10}}},
    {"cubic arc", {{0, 0}, {0, 552}, {448, 1000}, {1000, 1000}}},
    {"cubic s-bend", {{0, 0}, {1500, 200}, {-500, 800}, {1000, 1000}}},
    {"cubic loop", {{0, 0}, {1600, 1200}, {-600, 1200}, {1000, 0}}},
};

TEST(OutlineFlattening, StaysWithinTheToleranceOfTheCurve)
{
    for (const Curve& c : kCurves) {
        for (double tolerance : {1.0, 0.25}) {
            const std::vector<OutlinePoint> line = flatten(c, tolerance);
            ASSERT_GE(line.size(), 2u) << c.name;
            // Compared exactly: the last point must be the control point itself, not a computed
            // value near it, so that the next curve of a contour joins without a gap.
            EXPECT_EQ(line.back().x, c.control.back().x) << c.name;
            EXPECT_EQ(line.back().y, c.control.back().y) << c.name;
            // The largest distance over 4001 samples, both ends included. The error falls with the
            // square of the segment count, so the lower bound of a sixteenth allows roughly four
            // times the points needed.
            double worst = 0.0;
            for (int i = 0; i <= 4000; ++i)
                worst = std::max(worst, distanceToPolyline(evaluate(c, i / 4000.0), line));
            EXPECT_LE(worst, tolerance) << c.name << " at tolerance " << tolerance;
            // Not wastefully fine either: a quarter of the tolerance would mean twice the points needed.
            EXPECT_GT(worst, tolerance / 16.0) << c.name << " at tolerance " << tolerance;
        }
    }
}

TEST(OutlineFlattening, StraightCurvesBecomeOneSegment)
{
    // Nothing is put in first here, so the size is the number of segments. A curve whose points
    // all coincide still gives one.
    std::vector<OutlinePoint> line;
    platform::flattenQuadratic({0, 0}, {50, 50}, {100, 100}, 1.0, line);
    EXPECT_EQ(line.size(), 1u);
    line.clear();
    platform::flattenCubic({0, 0}, {10, 0}, {20, 0}, {30, 0}, 1.0, line);
    EXPECT_EQ(line.size(), 1u);
    line.clear();
    platform::flattenCubic({5, 5}, {5, 5}, {5, 5}, {5, 5}, 1.0, line);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].x, 5.0);
}

TEST(OutlineFlattening, CapsTheSegmentsOfHugeCurves)
{
    std::vector<OutlinePoint> line;
    platform::flattenCubic({0, 0}, {1e12, 0}, {-1e12, 1e12}, {0, 1}, 1.0, line);
    EXPECT_EQ(line.size(), static_cast<std::size_t>(platform::kMaxCurveSegments));
    line.clear();
    // A NaN control point makes the size of the curve unknowable; the result must be one segment
    // rather than an endless or capped run.
    platform::flattenQuadratic({0, 0}, {NAN, 0}, {1, 1}, 1.0, line);
    EXPECT_EQ(line.size(), 1u);
}

}  // namespace
