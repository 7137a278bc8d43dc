#include "mesh/sampled_surface.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "framework/gl/LumoraNormals.h"
#include "metaballs/LUMO_MetaBalls.h"

namespace metaball_mesh {

namespace {

// Cells per block edge, and slabs per chunk: a chunk is one layer of blocks, handed to one
// thread, so the blocks' sides are found once per chunk and its planes evaluated once.
constexpr int kBlockCells = 8;

constexpr std::uint32_t kNoVertex = std::numeric_limits<std::uint32_t>::max();

// The lattice coordinates and the sources' separated terms: for spheres the contribution is
// r^2 / ((dx^2 + dy^2) + dz^2), with dx depending only on the x index, dy on y and dz on z.
class Field {
public:
    Field(const std::vector<SphereSource>& sources, int quality)
        : quality_(quality),
          points_(static_cast<std::size_t>(quality) + 1),
          blocks_((quality + kBlockCells - 1) / kBlockCells),
          sources_(static_cast<int>(sources.size()))
    {
        // As InitMetaBall places them: X * Incr is exact in double and rounded once.
        const float increment = static_cast<float>(2.0 / quality);
        for (std::size_t i = 0; i < points_; ++i) {
            const double step = static_cast<double>(i) * static_cast<double>(increment);
            along_[0].push_back(static_cast<float>(step + -1.0));
            along_[1].push_back(static_cast<float>(step + -1.0));
            along_[2].push_back(static_cast<float>(1.0 - step));
        }
        for (const SphereSource& source : sources) {
            const double radius = source.radius;
            radiusSquared_.push_back(radius * radius);
            const float origin[3] = {source.position.X, source.position.Y, source.position.Z};
            for (int axis = 0; axis < 3; ++axis) {
                for (std::size_t i = 0; i < points_; ++i) {
                    const double d = static_cast<double>(along_[axis][i]) - origin[axis];
                    terms_[axis].push_back(d * d);
                }
            }
        }
        // Per axis, source and block: the least and greatest term over the block's points.
        for (int axis = 0; axis < 3; ++axis) {
            for (int s = 0; s < sources_; ++s) {
                for (int b = 0; b < blocks_; ++b) {
                    const double* first = term(axis, s) + b * kBlockCells;
                    const double* last = term(axis, s) + std::min((b + 1) * kBlockCells, quality) + 1;
                    const auto [low, high] = std::minmax_element(first, last);
                    nearest_[axis].push_back(*low);
                    farthest_[axis].push_back(*high);
                }
            }
        }
    }

    int quality() const { return quality_; }
    int blocks() const { return blocks_; }
    float coordinate(int axis, int i) const { return along_[axis][static_cast<std::size_t>(i)]; }

    enum class Side : unsigned char { Outside, Inside, Crossable };

    // Each bound goes through the point's own operations with the nearest (farthest) terms: the
    // sums, the division, the rounding to single and the single additions are all monotonic, so
    // every point's value lies between the two bounds. A NaN bound (0 / 0 for a source of
    // radius 0 on a point) proves nothing.
    Side blockSide(int bx, int by, int bz) const
    {
        float upper = 0.0f, lower = 0.0f;
        for (int s = 0; s < sources_; ++s) {
            const std::size_t x = blockIndex(s, bx), y = blockIndex(s, by), z = blockIndex(s, bz);
            const double nearest = (nearest_[0][x] + nearest_[1][y]) + nearest_[2][z];
            const double farthest = (farthest_[0][x] + farthest_[1][y]) + farthest_[2][z];
            upper = upper + static_cast<float>(radiusSquared_[static_cast<std::size_t>(s)] / nearest);
            lower = lower + static_cast<float>(radiusSquared_[static_cast<std::size_t>(s)] / farthest);
        }
        if (std::isnan(upper))
            return Side::Crossable;
        if (upper < 1.0f)
            return Side::Outside;
        return lower >= 1.0f ? Side::Inside : Side::Crossable;
    }

    // values[Z] := the value of point [X][Y][Z] for Z in first..last, summed as CheckAllSphere
    // does: in the sources' order, rounded to single after each addition.
    void evaluateRow(int X, int Y, int first, int last, float* values) const
    {
        for (int Z = first; Z <= last; ++Z) values[Z] = 0.0f;
        for (int s = 0; s < sources_; ++s) {
            const double h = term(0, s)[X] + term(1, s)[Y];
            const double r2 = radiusSquared_[static_cast<std::size_t>(s)];
            const double* z = term(2, s);
            for (int Z = first; Z <= last; ++Z) values[Z] = values[Z] + static_cast<float>(r2 / (h + z[Z]));
        }
    }

private:
    const double* term(int axis, int s) const
    {
        return terms_[axis].data() + static_cast<std::size_t>(s) * points_;
    }
    std::size_t blockIndex(int s, int b) const
    {
        return static_cast<std::size_t>(s) * static_cast<std::size_t>(blocks_) + static_cast<std::size_t>(b);
    }

    int quality_;
    std::size_t points_;
    int blocks_;
    int sources_;
    std::vector<float> along_[3];
    std::vector<double> radiusSquared_;
    std::vector<double> terms_[3];                  // [s * points + i]
    std::vector<double> nearest_[3], farthest_[3];  // [s * blocks + b]
};

// What one chunk of slabs produced, in the cells' order.
struct ChunkResult {
    std::vector<MeshTriangle> drawn;
    // Welded, numbered within the chunk: each vertex's lattice key (see latticeKey) and place.
    std::vector<std::uint64_t> keys;
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::vector<std::array<float, 3>> faceNormals;
    std::uint64_t kept = 0, degenerate = 0, nonFinite = 0;
    // The chunk's points on the lattice's boundary (the -1..+1 box) include some inside, some
    // outside the surface.
    bool boundaryInside = false, boundaryOutside = false;
};

// A welded vertex's name: four per lattice point, the point itself and then the edges leaving
// it along x, y and z.
struct LatticeKeys {
    std::uint64_t side;
    std::uint64_t point(int X, int Y, int Z) const
    {
        return 4 * ((static_cast<std::uint64_t>(X) * side + static_cast<std::uint64_t>(Y)) * side +
                    static_cast<std::uint64_t>(Z));
    }
    // Whether the vertex lies in plane X (a point of it or an edge along y or z in it).
    bool inPlane(std::uint64_t key, int X) const
    {
        return key / 4 / (side * side) == static_cast<std::uint64_t>(X) && key % 4 != 1;
    }
};

bool finite3(const float* v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

class ChunkWorker {
public:
    ChunkWorker(const Field& field, const SurfaceRequest& request)
        : field_(field),
          form_(request.form),
          countOnly_(request.countOnly),
          keys_{static_cast<std::uint64_t>(field.quality()) + 1},
          stride_(field.quality() + 1),
          // Left uninitialised: only the points of crossable blocks are written and read, so the
          // pages of the rest of the plane are never touched.
          lower_(new float[static_cast<std::size_t>(stride_) * static_cast<std::size_t>(stride_)]),
          upper_(new float[static_cast<std::size_t>(stride_) * static_cast<std::size_t>(stride_)]),
          sides_(static_cast<std::size_t>(field.blocks()) * static_cast<std::size_t>(field.blocks()))
    {
        for (int k = 0; k < 8; ++k)
            cornerOffset_[k] = metaballs::kCornerOffsets[k][1] * stride_ + metaballs::kCornerOffsets[k][2];
    }

    // Fills `out`; the work goes into the worker's own result first, so threads never write
    // next to each other while they work.
    void run(int chunk, ChunkResult& out)
    {
        ChunkResult& result = local_;
        result = ChunkResult{};
        result_ = &result;
        localIds_.clear();
        const int Q = field_.quality();
        const int blocks = field_.blocks();
        const int firstSlab = chunk * kBlockCells;
        const int endSlab = std::min(firstSlab + kBlockCells, Q);
        for (int by = 0; by < blocks; ++by) {
            for (int bz = 0; bz < blocks; ++bz) {
                const Field::Side side = field_.blockSide(chunk, by, bz);
                sideOf(by, bz) = side;
                // A block proved to lie on one side has its boundary points there; those of the
                // others are seen as they are evaluated.
                const auto last = blocks - 1;
                if (chunk == 0 || chunk == last || by == 0 || by == last || bz == 0 || bz == last) {
                    if (side == Field::Side::Inside)
                        result.boundaryInside = true;
                    else if (side == Field::Side::Outside)
                        result.boundaryOutside = true;
                }
            }
        }
        // Each row of blocks as runs of crossable blocks, so the walks over the planes and cells
        // pass over the rest of the grid without looking at it.
        runs_.resize(static_cast<std::size_t>(blocks));
        for (int by = 0; by < blocks; ++by) {
            auto& runs = runs_[static_cast<std::size_t>(by)];
            runs.clear();
            for (int bz = 0; bz < blocks; ++bz) {
                if (!crossable(by, bz))
                    continue;
                if (!runs.empty() && runs.back().second == bz)
                    ++runs.back().second;
                else
                    runs.push_back({bz, bz + 1});
            }
        }
        evaluatePlane(firstSlab, lower_);
        for (int X = firstSlab; X < endSlab; ++X) {
            evaluatePlane(X + 1, upper_);
            polygonizeSlab(X);
            lower_.swap(upper_);
        }
        out = std::move(result);
    }

private:
    Field::Side& sideOf(int by, int bz)
    {
        return sides_[static_cast<std::size_t>(by) * static_cast<std::size_t>(field_.blocks()) +
                      static_cast<std::size_t>(bz)];
    }
    bool crossable(int by, int bz) { return sideOf(by, bz) == Field::Side::Crossable; }

    // The points of plane X that are corners of the chunk's crossable blocks, row by row in runs
    // of whole blocks; a row on a block boundary serves the blocks on both sides.
    void evaluatePlane(int X, const std::unique_ptr<float[]>& plane)
    {
        const int Q = field_.quality();
        const int blocks = field_.blocks();
        for (int Y = 0; Y <= Q; ++Y) {
            float* row = plane.get() + static_cast<std::size_t>(Y) * static_cast<std::size_t>(stride_);
            if (Y % kBlockCells != 0 || Y == 0) {
                for (const auto& [start, end] : runs_[static_cast<std::size_t>(Y / kBlockCells)])
                    evaluateRun(X, Y, start, end, row);
                continue;
            }
            const int below = Y / kBlockCells - 1;
            const int at = Y / kBlockCells < blocks ? Y / kBlockCells : -1;
            const auto wanted = [&](int b) { return crossable(below, b) || (at >= 0 && crossable(at, b)); };
            for (int bz = 0; bz < blocks;) {
                if (!wanted(bz)) {
                    ++bz;
                    continue;
                }
                const int start = bz;
                while (bz < blocks && wanted(bz)) ++bz;
                evaluateRun(X, Y, start, bz, row);
            }
        }
    }

    // The points of blocks start..end-1 of row Y.
    void evaluateRun(int X, int Y, int start, int end, float* row)
    {
        const int Q = field_.quality();
        const int first = start * kBlockCells, last = std::min(end * kBlockCells, Q);
        field_.evaluateRow(X, Y, first, last, row);
        if (X == 0 || X == Q || Y == 0 || Y == Q) {
            for (int Z = first; Z <= last; ++Z) seeBoundaryPoint(row[Z]);
        } else {
            if (first == 0)
                seeBoundaryPoint(row[0]);
            if (last == Q)
                seeBoundaryPoint(row[Q]);
        }
    }

    void seeBoundaryPoint(float value)
    {
        // The pass's rule: inside when the value is at least 1.0.
        (value >= 1.0f ? result_->boundaryInside : result_->boundaryOutside) = true;
    }

    void polygonizeSlab(int X)
    {
        const int Q = field_.quality();
        for (int by = 0; by < field_.blocks(); ++by) {
            const auto& runs = runs_[static_cast<std::size_t>(by)];
            if (runs.empty())
                continue;
            const int endY = std::min((by + 1) * kBlockCells, Q);
            for (int Y = by * kBlockCells; Y < endY; ++Y) {
                for (const auto& [start, end] : runs) {
                    const int endZ = std::min(end * kBlockCells, Q);
                    for (int Z = start * kBlockCells; Z < endZ; ++Z) polygonizeCell(X, Y, Z);
                }
            }
        }
    }

    void polygonizeCell(int X, int Y, int Z)
    {
        const std::size_t base =
            static_cast<std::size_t>(Y) * static_cast<std::size_t>(stride_) + static_cast<std::size_t>(Z);
        float value[8];
        int cubeIndex = 0;
        for (int k = 0; k < 8; ++k) {
            const float* plane = (metaballs::kCornerOffsets[k][0] ? upper_ : lower_).get();
            value[k] = plane[base + static_cast<std::size_t>(cornerOffset_[k])];
            // As the pass decides: a NaN counts as outside, exactly 1.0 as inside.
            if (!(value[k] >= 1.0f))
                cubeIndex |= 1 << k;
        }
        const int edges = EdgeTable[cubeIndex];
        if (edges == 0)
            return;
        TGLVector corner[8];
        for (int k = 0; k < 8; ++k) {
            corner[k] = TGLVector{field_.coordinate(0, X + metaballs::kCornerOffsets[k][0]),
                                  field_.coordinate(1, Y + metaballs::kCornerOffsets[k][1]),
                                  field_.coordinate(2, Z + metaballs::kCornerOffsets[k][2])};
        }
        if (form_ == SurfaceForm::AsDrawn)
            emitDrawn(corner, value, cubeIndex);
        else
            emitWelded(X, Y, Z, corner, value, cubeIndex);
    }

    void emitDrawn(const TGLVector* corner, const float* value, int cubeIndex)
    {
        TGLVector vertex[12];
        const int edges = EdgeTable[cubeIndex];
        for (int e = 0; e < 12; ++e) {
            if (edges & (1 << e)) {
                const int a = metaballs::kEdgeCorners[e][0], b = metaballs::kEdgeCorners[e][1];
                vertex[e] = Interpolate(corner[a], corner[b], value[a], value[b]);
            }
        }
        const int* row = TriangleTable[cubeIndex];
        for (int i = 0; row[i] != -1; i += 3) {
            MeshTriangle t;
            double normal[3];
            const TGLVector& p = vertex[row[i]];
            const TGLVector& q = vertex[row[i + 1]];
            const TGLVector& r = vertex[row[i + 2]];
            lumora::faceNormal(p.X, p.Y, p.Z, q.X, q.Y, q.Z, r.X, r.Y, r.Z, normal);
            for (int k = 0; k < 3; ++k) t.normal[k] = static_cast<float>(normal[k]);
            for (int v = 0; v < 3; ++v) {
                const TGLVector& V = vertex[row[i + v]];
                t.vertex[v][0] = V.X;
                t.vertex[v][1] = V.Y;
                t.vertex[v][2] = V.Z;
                t.grey[v] = metaballs::smoothColorLevel(V);
            }
            if (!finite3(t.normal) || !finite3(t.vertex[0]) || !finite3(t.vertex[1]) ||
                !finite3(t.vertex[2])) {
                ++result_->nonFinite;
                continue;
            }
            ++result_->kept;
            if (!countOnly_)
                result_->drawn.push_back(t);
        }
    }

    void emitWelded(int X, int Y, int Z, const TGLVector* corner, const float* value, int cubeIndex)
    {
        std::uint64_t key[12];
        TGLVector place[12];
        const int edges = EdgeTable[cubeIndex];
        for (int e = 0; e < 12; ++e) {
            if (!(edges & (1 << e)))
                continue;
            int a = metaballs::kEdgeCorners[e][0], b = metaballs::kEdgeCorners[e][1];
            int axis = 0;
            while (metaballs::kCornerOffsets[a][axis] == metaballs::kCornerOffsets[b][axis]) ++axis;
            if (metaballs::kCornerOffsets[a][axis] > metaballs::kCornerOffsets[b][axis])
                std::swap(a, b);
            const TGLVector P = Interpolate(corner[a], corner[b], value[a], value[b]);
            const auto at = [&](int k) {
                return keys_.point(X + metaballs::kCornerOffsets[k][0], Y + metaballs::kCornerOffsets[k][1],
                                   Z + metaballs::kCornerOffsets[k][2]);
            };
            const auto samePlace = [&P](const TGLVector& C) {
                return P.X == C.X && P.Y == C.Y && P.Z == C.Z;
            };
            key[e] = samePlace(corner[a]) ? at(a) : samePlace(corner[b]) ? at(b) : at(a) + 1 + axis;
            place[e] = P;
        }
        const int* row = TriangleTable[cubeIndex];
        for (int i = 0; row[i] != -1; i += 3) {
            const int e[3] = {row[i], row[i + 1], row[i + 2]};
            if (!finite3(&place[e[0]].X) || !finite3(&place[e[1]].X) || !finite3(&place[e[2]].X)) {
                ++result_->nonFinite;
                continue;
            }
            if (key[e[0]] == key[e[1]] || key[e[1]] == key[e[2]] || key[e[0]] == key[e[2]]) {
                ++result_->degenerate;
                continue;
            }
            ++result_->kept;
            if (countOnly_)
                continue;
            std::array<std::uint32_t, 3> t;
            for (int v = 0; v < 3; ++v) t[v] = localVertex(key[e[v]], place[e[v]]);
            // The welded places: the same as the cell's own wherever the cell's rule agrees.
            const auto& p = result_->positions;
            double normal[3];
            lumora::faceNormal(p[t[0]][0], p[t[0]][1], p[t[0]][2], p[t[1]][0], p[t[1]][1], p[t[1]][2],
                               p[t[2]][0], p[t[2]][1], p[t[2]][2], normal);
            result_->triangles.push_back(t);
            result_->faceNormals.push_back({static_cast<float>(normal[0]), static_cast<float>(normal[1]),
                                            static_cast<float>(normal[2])});
        }
    }

    std::uint32_t localVertex(std::uint64_t key, const TGLVector& P)
    {
        const auto [it, added] = localIds_.try_emplace(key, static_cast<std::uint32_t>(result_->keys.size()));
        if (added) {
            result_->keys.push_back(key);
            result_->positions.push_back({P.X, P.Y, P.Z});
        }
        return it->second;
    }

    const Field& field_;
    SurfaceForm form_;
    bool countOnly_;
    LatticeKeys keys_;
    int stride_;
    std::unique_ptr<float[]> lower_, upper_;  // the values of the slab's two planes, [Y * stride + Z]
    std::vector<Field::Side> sides_;          // the chunk's blocks, [by * blocks + bz]
    std::vector<std::vector<std::pair<int, int>>> runs_;  // per row of blocks: crossable bz..end-1
    int cornerOffset_[8];
    std::unordered_map<std::uint64_t, std::uint32_t> localIds_;
    ChunkResult local_;
    ChunkResult* result_ = nullptr;
};

// Appends a chunk's welded triangles to the mesh, numbering its vertices in the order they are
// first used; `shared` holds the vertices of the chunk's first plane that the chunk before used,
// and is left holding those of its last plane.
void mergeWelded(ChunkResult& chunk, int firstPlane, int lastPlane, const LatticeKeys& keys,
                 std::unordered_map<std::uint64_t, std::uint32_t>& shared, WeldedMesh& mesh)
{
    std::unordered_map<std::uint64_t, std::uint32_t> next;
    std::vector<std::uint32_t> global(chunk.keys.size(), kNoVertex);
    for (std::size_t i = 0; i < chunk.triangles.size(); ++i) {
        std::array<std::uint32_t, 3> t = chunk.triangles[i];
        for (std::uint32_t& v : t) {
            std::uint32_t& id = global[v];
            if (id == kNoVertex) {
                const std::uint64_t key = chunk.keys[v];
                const auto found = keys.inPlane(key, firstPlane) ? shared.find(key) : shared.end();
                if (found != shared.end()) {
                    id = found->second;
                } else {
                    id = static_cast<std::uint32_t>(mesh.positions.size());
                    mesh.positions.push_back(chunk.positions[v]);
                }
                if (keys.inPlane(key, lastPlane))
                    next.emplace(key, id);
            }
            v = id;
        }
        mesh.triangles.push_back(t);
        mesh.faceNormals.push_back(chunk.faceNormals[i]);
    }
    mesh.degenerate += chunk.degenerate;
    shared.swap(next);
}

}  // namespace

SampledSurface sampleSurface(const SurfaceRequest& request)
{
    const Field field(request.sources, request.quality);
    const int Q = request.quality;
    const int chunks = field.blocks();
    const LatticeKeys keys{static_cast<std::uint64_t>(Q) + 1};

    SampledSurface surface;
    bool boundaryInside = false, boundaryOutside = false;
    std::unordered_map<std::uint64_t, std::uint32_t> shared;
    const auto merge = [&](int c, ChunkResult& chunk) {
        surface.triangles += chunk.kept;
        surface.nonFinite += chunk.nonFinite;
        boundaryInside = boundaryInside || chunk.boundaryInside;
        boundaryOutside = boundaryOutside || chunk.boundaryOutside;
        if (request.form == SurfaceForm::AsDrawn) {
            surface.drawn.insert(surface.drawn.end(), chunk.drawn.begin(), chunk.drawn.end());
        } else {
            const int firstPlane = c * kBlockCells;
            mergeWelded(chunk, firstPlane, std::min(firstPlane + kBlockCells, Q), keys, shared,
                        surface.welded);
        }
        chunk = ChunkResult{};
        if (request.progress)
            request.progress(std::min((c + 1) * kBlockCells, Q), Q);
    };

    const int jobs = std::min(request.jobs, chunks);
    if (jobs <= 1) {
        // On the calling thread alone.
        ChunkWorker worker(field, request);
        ChunkResult chunk;
        for (int c = 0; c < chunks; ++c) {
            worker.run(c, chunk);
            merge(c, chunk);
        }
    } else {
        std::vector<ChunkResult> results(static_cast<std::size_t>(chunks));
        std::vector<char> ready(static_cast<std::size_t>(chunks), 0);
        std::mutex mutex;
        std::condition_variable done;
        std::atomic<int> nextChunk{0};
        const auto work = [&] {
            ChunkWorker worker(field, request);
            for (int c; (c = nextChunk.fetch_add(1)) < chunks;) {
                worker.run(c, results[static_cast<std::size_t>(c)]);
                const std::lock_guard<std::mutex> lock(mutex);
                ready[static_cast<std::size_t>(c)] = 1;
                done.notify_all();
            }
        };
        std::vector<std::thread> threads;
        for (int j = 0; j < jobs; ++j) threads.emplace_back(work);
        // The chunks are merged in order as they come, each freed once merged.
        for (int c = 0; c < chunks; ++c) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                while (!ready[static_cast<std::size_t>(c)]) {
                    if (done.wait_for(lock, std::chrono::milliseconds(100)) == std::cv_status::timeout &&
                        request.progress) {
                        lock.unlock();
                        request.progress(c * kBlockCells, Q);
                        lock.lock();
                    }
                }
            }
            merge(c, results[static_cast<std::size_t>(c)]);
        }
        for (std::thread& thread : threads) thread.join();
    }
    // The box's surface is connected, so points of it on both sides mean a lattice edge on it
    // that the surface crosses.
    surface.meetsBoundary = boundaryInside && boundaryOutside;
    return surface;
}

}  // namespace metaball_mesh
