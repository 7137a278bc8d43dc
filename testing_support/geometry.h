#pragma once

namespace testing_support {

struct Point {
    int x = 0;
    int y = 0;
};

// A rectangle; in root (screen) coordinates unless a function says otherwise.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < right() && py < bottom(); }
    Point center() const { return {x + width / 2, y + height / 2}; }
};

inline bool operator==(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b)
{
    return !(a == b);
}

// Step `step` of `steps` equal steps from `from` to `to` (step == steps gives `to`), as a drag
// moves.
inline Point stepTowards(Point from, Point to, int step, int steps)
{
    return {from.x + static_cast<int>(static_cast<long long>(to.x - from.x) * step / steps),
            from.y + static_cast<int>(static_cast<long long>(to.y - from.y) * step / steps)};
}

}  // namespace testing_support
