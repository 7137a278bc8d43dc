// Reference matrices for the view tests, built by hand from the textbook formulas in
// double precision, column-major as GL stores them.
#pragma once

#include <array>
#include <cmath>

namespace view_test {

using Matrix = std::array<double, 16>;

inline Matrix identity()
{
    Matrix m{};
    m[0] = m[5] = m[10] = m[15] = 1.0;
    return m;
}

// Returns a * b, which applies b to a point first and a second. Element (row, col) lives at index
// col * 4 + row.
inline Matrix multiply(const Matrix& a, const Matrix& b)
{
    Matrix r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            // Steps of 4 walk along a row of a, steps of 1 down a column of b.
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
            r[col * 4 + row] = sum;
        }
    return r;
}

inline Matrix translation(double x, double y, double z)
{
    Matrix m = identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// Counter-clockwise turn by `degrees` about the axis (x, y, z), seen looking down the axis.
inline Matrix rotation(double degrees, double x, double y, double z)
{
    // The formulas below hold for a unit axis only, so any length is accepted except zero, which
    // would divide by zero.
    const double length = std::sqrt(x * x + y * y + z * z);
    x /= length;
    y /= length;
    z /= length;
    // For 90 degrees about z, c = 0, s = 1 and t = 1, giving m[1] = 1 and m[4] = -1: (1, 0, 0)
    // turns to (0, 1, 0).
    const double a = degrees * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a), t = 1 - c;
    Matrix m = identity();
    m[0] = t * x * x + c;
    m[1] = t * x * y + s * z;
    m[2] = t * x * z - s * y;
    m[4] = t * x * y - s * z;
    m[5] = t * y * y + c;
    m[6] = t * y * z + s * x;
    m[8] = t * x * z + s * y;
    m[9] = t * y * z - s * x;
    m[10] = t * z * z + c;
    return m;
}

inline Matrix perspective(double fovyDegrees, double aspect, double zNear, double zFar)
{
    // Dividing by 360 rather than 180 gives half the angle in radians; 90 degrees yields f = 1.
    const double f = 1.0 / std::tan(fovyDegrees * M_PI / 360.0);
    // Starts from zeros, not identity: m[15] must be 0 so that w becomes -z.
    Matrix m{};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (zFar + zNear) / (zNear - zFar);
    m[11] = -1;
    // With zNear 1 and zFar 3, m[10] = -2 and m[14] = -3, so z = -1 lands at -1 and z = -3 at 3 /
    // 3 = 1 after the divide.
    m[14] = 2 * zFar * zNear / (zNear - zFar);
    return m;
}

inline Matrix ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    Matrix m = identity();
    m[0] = 2 / (right - left);
    m[5] = 2 / (top - bottom);
    m[10] = -2 / (zFar - zNear);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(zFar + zNear) / (zFar - zNear);
    return m;
}

struct Point4 {
    double x, y, z, w;
};

// Does not divide by w; after a perspective matrix the caller has to.
inline Point4 transform(const Matrix& m, Point4 p)
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12] * p.w,
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13] * p.w,
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14] * p.w,
            m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15] * p.w};
}

}  // namespace view_test
