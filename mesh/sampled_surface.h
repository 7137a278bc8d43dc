// The surface of the drawing pass at any quality from 1 to kMaxMeshQuality, computed one slab
// of cells at a time, on several threads, in memory that grows with the grid's face rather than
// with its volume.
//
// The rule is the pass's own, extended past the engine's arrays: the lattice positions as
// InitMetaBall places them, every point's value as CheckAllSphere sums it, a cell's case, its
// crossings (Interpolate) and its triangles (TriangleTable, FindNormal) as TrianglesCube takes
// them. Up to MB_MAXQUALITY the drawn triangles are those the program sends, bit for bit.
//
// Only blocks of cells the surface may cross are evaluated: the field over a block is bounded
// by the same rounded operations applied to the sources' nearest and farthest terms over the
// block, and each of those operations is monotonic, so a block whose bound says "all outside"
// (or "all inside") holds no point on the other side and no crossed cell.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/gl/LumoraTypes.h"
#include "mesh/mesh_triangle.h"
#include "mesh/welded_mesh.h"

namespace metaball_mesh {

constexpr int kMaxMeshQuality = 2048;

struct SphereSource {
    TGLVector position;
    float radius;
};

enum class SurfaceForm {
    AsDrawn,  // every triangle as the pass draws it, with its face normal and colour levels
    Welded,   // shared vertices (see sampleSurface)
};

struct SurfaceRequest {
    std::vector<SphereSource> sources;
    int quality = 40;  // 1..kMaxMeshQuality
    SurfaceForm form = SurfaceForm::Welded;
    bool countOnly = false;  // count the triangles the form keeps, store none
    int jobs = 1;  // threads computing slabs (1: the calling thread alone); the result does not depend on it
    // Called on the calling thread now and then with the slabs done out of `total`.
    std::function<void(int done, int total)> progress;
};

struct SampledSurface {
    std::vector<MeshTriangle> drawn;  // AsDrawn, in emission order
    WeldedMesh welded;                // Welded
    std::uint64_t triangles = 0;      // triangles kept
    // Triangles left out because a coordinate or a normal is not finite (a source exactly on a
    // lattice point gives it an infinite value, and the crossings beside it are NaN).
    std::uint64_t nonFinite = 0;
    // The lattice's boundary (the -1..+1 box) has points on both sides: the surface runs out of
    // the box and its mesh is open along the cut.
    bool meetsBoundary = false;
};

// Welded: a crossing is placed by one rule whichever cell asks, Interpolate from the edge's
// point of lower index to the other; a crossing that lands on a lattice point is that point's
// one vertex, and a triangle left with two equal corners is dropped (counted in
// welded.degenerate). Vertices are numbered in the order the kept triangles first use them.
SampledSurface sampleSurface(const SurfaceRequest& request);

}  // namespace metaball_mesh
