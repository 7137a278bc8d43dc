#include "mesh/mesh_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

namespace metaball_mesh {

MeshShape measureShape(const WeldedMesh& mesh)
{
    MeshShape shape;
    // A closed, consistently wound mesh uses every edge exactly once in each direction.
    std::vector<std::uint64_t> directed;
    directed.reserve(3 * mesh.triangles.size());
    for (const auto& t : mesh.triangles) {
        for (int i = 0; i < 3; ++i) directed.push_back(std::uint64_t{t[i]} << 32 | t[(i + 1) % 3]);
    }
    std::sort(directed.begin(), directed.end());
    for (std::size_t i = 0; i < directed.size(); ++i) {
        const std::uint64_t edge = directed[i];
        const std::uint64_t reverse = edge << 32 | edge >> 32;
        const bool repeated =
            (i > 0 && directed[i - 1] == edge) || (i + 1 < directed.size() && directed[i + 1] == edge);
        if (repeated || !std::binary_search(directed.begin(), directed.end(), reverse))
            ++shape.openEdges;
    }

    std::vector<std::uint32_t> parent(mesh.positions.size());
    std::iota(parent.begin(), parent.end(), 0u);
    const auto root = [&parent](std::uint32_t v) {
        while (parent[v] != v) v = parent[v] = parent[parent[v]];
        return v;
    };
    std::vector<char> used(mesh.positions.size(), 0);
    for (const auto& t : mesh.triangles) {
        for (const std::uint32_t v : t) used[v] = 1;
        parent[root(t[1])] = root(t[0]);
        parent[root(t[2])] = root(t[0]);
        const auto& a = mesh.positions[t[0]];
        const std::array<double, 3> n = doubledAreaNormal(mesh, t);
        shape.area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // The signed volume of the tetrahedron from the origin, a . (b x c) / 6, as a . n / 6.
        shape.volume += (double(a[0]) * n[0] + double(a[1]) * n[1] + double(a[2]) * n[2]) / 6.0;
    }
    for (std::uint32_t v = 0; v < parent.size(); ++v) {
        if (used[v] && root(v) == v)
            ++shape.parts;
    }
    return shape;
}

std::string describeShape(const MeshShape& shape, const std::string& unit)
{
    char text[256];
    const char* partWord = shape.parts == 1 ? "part" : "parts";
    if (shape.openEdges == 0) {
        std::snprintf(text, sizeof text, "closed, %llu %s, volume %.6g %s^3, area %.6g %s^2",
                      static_cast<unsigned long long>(shape.parts), partWord, shape.volume, unit.c_str(),
                      shape.area, unit.c_str());
    } else {
        std::snprintf(text, sizeof text, "open (%llu open edges), %llu %s, no volume, area %.6g %s^2",
                      static_cast<unsigned long long>(shape.openEdges),
                      static_cast<unsigned long long>(shape.parts), partWord, shape.area, unit.c_str());
    }
    return text;
}

}  // namespace metaball_mesh
