/*
 * Computes normals, scale and extent of an indexed mesh straight from its arrays, without checking
 * indices, so every triangle index must be below positions.size().
 */
#include "mesh/welded_mesh.h"

#include <algorithm>
#include <cmath>

namespace metaball_mesh {

std::array<double, 3> doubledAreaNormal(const WeldedMesh& mesh, const std::array<std::uint32_t, 3>& triangle)
{
    const auto& a = mesh.positions[triangle[0]];
    const auto& b = mesh.positions[triangle[1]];
    const auto& c = mesh.positions[triangle[2]];
    const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

std::vector<std::array<float, 3>> vertexNormals(const WeldedMesh& mesh)
{
    std::vector<std::array<double, 3>> sums(mesh.positions.size(), {0.0, 0.0, 0.0});
    for (const auto& t : mesh.triangles) {
        const std::array<double, 3> n = doubledAreaNormal(mesh, t);
        for (const std::uint32_t i : t) {
            // Adding n before normalising does the weighting: a triangle of area 2 pulls twice as
            // hard as one of area 1.
            for (int k = 0; k < 3; ++k) sums[i][k] += n[k];
        }
    }
    std::vector<std::array<float, 3>> normals(sums.size());
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const double length =
            std::sqrt(sums[i][0] * sums[i][0] + sums[i][1] * sums[i][1] + sums[i][2] * sums[i][2]);
        // The test keeps a vertex that no triangle uses from dividing 0 by 0 and getting NaN.
        for (int k = 0; k < 3; ++k)
            normals[i][k] = length > 0.0 ? static_cast<float>(sums[i][k] / length) : 0.0f;
    }
    return normals;
}

void scalePositions(WeldedMesh& mesh, double factor)
{
    // A nonzero uniform factor keeps the direction of each triangle's cross product, so
    // faceNormals can stay as they are.
    for (auto& p : mesh.positions) {
        for (float& c : p) c = static_cast<float>(c * factor);
    }
}

double largestExtent(const WeldedMesh& mesh)
{
    if (mesh.positions.empty())
        return 0.0;
    // Starting from a vertex, not from 0, keeps the origin out: x from 2 to 5 gives 3, not 5.
    std::array<float, 3> low = mesh.positions.front(), high = low;
    for (const auto& p : mesh.positions) {
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
        }
    }
    double extent = 0.0;
    for (int k = 0; k < 3; ++k) extent = std::max(extent, double(high[k]) - low[k]);
    return extent;
}

}  // namespace metaball_mesh
