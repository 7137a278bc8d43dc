// The closedness check of measureShape on small hand-made meshes: every directed edge that is
// repeated or has no reverse counts as open.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "mesh/mesh_shape.h"

namespace {

using Triangle = std::array<std::uint32_t, 3>;

// A tetrahedron wound outwards.
const std::vector<Triangle> kTetrahedron = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};

metaball_mesh::WeldedMesh meshOf(const std::vector<Triangle>& triangles, std::size_t vertices = 4)
{
    metaball_mesh::WeldedMesh mesh;
    const std::array<float, 3> corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 2, 2}};
    for (std::size_t v = 0; v < vertices; ++v) mesh.positions.push_back(corners[v]);
    mesh.triangles = triangles;
    mesh.faceNormals.resize(triangles.size());
    return mesh;
}

TEST(MeshShape, CountsTheEdgesNotUsedOnceInEachDirection)
{
    const struct {
        std::string what;
        std::vector<Triangle> triangles;
        std::uint64_t openEdges;
    } cases[] = {
        {"closed", kTetrahedron, 0},
        {"one face missing", {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}}, 3},
        // Each of the flipped face's edges then runs twice one way and never the other.
        {"one face flipped", {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 3, 2}}, 6},
        {"one face twice", {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}, {0, 2, 1}}, 6},
        {"a lone triangle", {{0, 1, 2}}, 3},
        {"empty", {}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(metaball_mesh::measureShape(meshOf(c.triangles)).openEdges, c.openEdges) << c.what;
    }
}

TEST(MeshShape, CountsPartsAndIgnoresUnusedVertices)
{
    const metaball_mesh::WeldedMesh mesh = meshOf(kTetrahedron, 5);
    const metaball_mesh::MeshShape shape = metaball_mesh::measureShape(mesh);
    EXPECT_EQ(shape.openEdges, 0u);
    EXPECT_EQ(shape.parts, 1u);
    EXPECT_NEAR(shape.volume, 1.0 / 6.0, 1e-12);
}

}  // namespace
