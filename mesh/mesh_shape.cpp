#include "mesh/mesh_shape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <numeric>
#include <utility>
#include <vector>

namespace metaball_mesh {

namespace {

// A closed, consistently wound mesh uses every edge exactly once in each direction. The
// directed edges are kept grouped by their first vertex (a counting sort), each as its second
// vertex: four bytes an edge beside the mesh, and a vertex's few edges are searched directly.
std::uint64_t countOpenEdges(const WeldedMesh& mesh)
{
    const std::size_t vertices = mesh.positions.size();
    // Vertex v's edges are ends[first[v]..first[v + 1]-1].
    std::vector<std::size_t> first(vertices + 1, 0);
    for (const auto& t : mesh.triangles) {
        for (const std::uint32_t v : t) ++first[v + 1];
    }
    std::partial_sum(first.begin(), first.end(), first.begin());
    std::vector<std::uint32_t> ends(first[vertices]);
    // Filled with first[v] as vertex v's cursor, which leaves it at the end of v's edges: moved
    // up one vertex afterwards.
    for (const auto& t : mesh.triangles) {
        for (int i = 0; i < 3; ++i) ends[first[t[i]]++] = t[(i + 1) % 3];
    }
    std::copy_backward(first.begin(), first.end() - 1, first.end());
    first[0] = 0;

    const auto edgesFrom = [&](std::uint32_t v) {
        return std::make_pair(ends.begin() + static_cast<std::ptrdiff_t>(first[v]),
                              ends.begin() + static_cast<std::ptrdiff_t>(first[v + 1]));
    };
    std::uint64_t open = 0;
    for (std::uint32_t a = 0; a < vertices; ++a) {
        const auto [begin, end] = edgesFrom(a);
        for (auto b = begin; b != end; ++b) {
            const auto [reverseBegin, reverseEnd] = edgesFrom(*b);
            if (std::count(begin, end, *b) > 1 || std::find(reverseBegin, reverseEnd, a) == reverseEnd)
                ++open;
        }
    }
    return open;
}

}  // namespace

MeshShape measureShape(const WeldedMesh& mesh)
{
    MeshShape shape;
    shape.openEdges = countOpenEdges(mesh);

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
