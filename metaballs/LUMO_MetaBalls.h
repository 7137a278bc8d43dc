// The metaball surface engine: field sources, the sampling grid, the marching-cubes
// polygonizer and the per-frame surface pass.
//
// The field is the sum of the sources' contributions; the surface is where it equals 1.0.
// It is sampled on a (Quality + 1)^3 lattice spanning -1..+1 (MB_GRID) whose Quality^3
// cells (MB_CUBES) link their eight corners. Each pass re-evaluates every point and
// emits every crossed cell's triangles inside one glBegin(GL_TRIANGLES)/glEnd pair.
//
// Every GL call of a pass goes to a receiver: the overloads without one send to the
// current OpenGL context; the templates take any type with
//   begin(unsigned mode), end(), setNormal() (send FNormal as glNormal3f does),
//   color3f(float, float, float), texCoord2fv(const float*), vertex3fv(const float*)
// (see metaballs/call_recorder.h and metaballs/null_receiver.h).
//
// Precision: everything stored is single precision; intermediates are double and are
// rounded to single where noted. Single-threaded: the module state is unguarded.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/gl/LumoraTypes.h"
#include "metaballs/marching_cubes_tables.h"
#include "metaballs/source_span.h"

// Cells per axis of the sampling grid; the grid has one more point than cells per axis.
constexpr int MB_MAXQUALITY = 100;  // the largest quality the module arrays hold
constexpr int MB_VERYHIGHQUALITY = 85;
constexpr int MB_HIGHQUALITY = 64;
constexpr int MB_MEDIUMQUALITY = 50;
constexpr int MB_BASEQUALITY = 40;
constexpr int MB_LOWQUALITY = 32;
constexpr int MB_VERYLOWQUALITY = 20;
constexpr int MB_MINQUALITY = 10;

namespace metaballs {
struct SphereAccess;
}

// Abstract root of the field sources. The bare class can be instantiated, but asking it
// for a contribution ends the process with an abstract-method error.
class TMetaBall {
public:
    TMetaBall() = default;
    TMetaBall(const TMetaBall&) = default;
    TMetaBall& operator=(const TMetaBall&) = default;
    virtual ~TMetaBall();

    // Field contribution of this source at (X, Y, Z).
    virtual float PointInSphere(float X, float Y, float Z) const;

    // Summed field of the sources in B at P, added up in B's order and rounded to single
    // after each addition. 0.0 for no sources; a null entry is a null-object error.
    static float CheckAllSphere(metaballs::SourceSpan B, const TGLVector& P);

    // One surface pass over grid points 0..Quality and cells 0..Quality-1, to the current
    // GL context. Quality must lie in 1..MB_MAXQUALITY and within a range InitMetaBall has
    // linked (range-check error otherwise).
    static void DrawBalls(metaballs::SourceSpan B, int Quality);
    template <class Receiver>
    static void DrawBalls(metaballs::SourceSpan B, int Quality, Receiver& Out);
};

// Spherical source: contributes radius^2 / distance^2, exactly 1.0 at the radius.
class TMetaSphere : public TMetaBall {
public:
    TMetaSphere(const TGLVector& Pos, float Radius) : msRadius(Radius), msOrigin(Pos) {}

    // A new sphere owned by the caller. Any radius is accepted; only its square is used.
    static TMetaSphere* Create(const TGLVector& Pos, float Radius);

    // Radius^2 / d^2 rounded to single, d^2 = (dx^2 + dy^2) + dz^2 in double. There is no
    // guard at the centre: +infinity there (NaN for radius 0).
    float PointInSphere(float X, float Y, float Z) const override;

private:
    friend struct TGLMetaBall;
    friend struct metaballs::SphereAccess;

    float msRadius;
    TGLVector msOrigin;
};

// One sample point: its position and the summed field the last pass wrote there.
struct TGridPoint {
    TGLVector P;
    float Value;
};

extern TGridPoint MB_GRID[MB_MAXQUALITY + 1][MB_MAXQUALITY + 1][MB_MAXQUALITY + 1];

// Non-owning link to a point of MB_GRID, or null. It holds the point's flattened index plus
// one in 32 bits, half a pointer's size, which halves MB_CUBES; all zero bits read as null,
// so cells nothing has linked yet hold null corners. Like a raw pointer it is dereferenced
// without a test: the caller makes sure it is not null.
class PGridPoint {
public:
    static constexpr std::uint32_t kPointCount = sizeof MB_GRID / sizeof(TGridPoint);

    PGridPoint() = default;
    constexpr PGridPoint(std::nullptr_t) noexcept : slot_(0) {}
    // A pointer that is not null and not to a point of MB_GRID ends the process with a
    // range-check error.
    PGridPoint(TGridPoint* Point) : slot_(slotOf(Point)) {}

    // The point at flattened index X * 101^2 + Y * 101 + Z, which must be below kPointCount.
    static PGridPoint atIndex(std::uint32_t FlatIndex) noexcept
    {
        PGridPoint link;
        link.slot_ = FlatIndex + 1;
        return link;
    }

    TGridPoint& operator*() const noexcept { return *operator->(); }
    TGridPoint* operator->() const noexcept
    {
        return reinterpret_cast<TGridPoint*>(beforeGrid() + std::uintptr_t{slot_} * sizeof(TGridPoint));
    }
    operator TGridPoint*() const noexcept { return slot_ == 0 ? nullptr : operator->(); }
    explicit operator bool() const noexcept { return slot_ != 0; }

    friend bool operator==(PGridPoint a, PGridPoint b) noexcept { return a.slot_ == b.slot_; }
    friend bool operator!=(PGridPoint a, PGridPoint b) noexcept { return a.slot_ != b.slot_; }
    friend bool operator==(PGridPoint a, TGridPoint* b) noexcept { return a.get() == b; }
    friend bool operator!=(PGridPoint a, TGridPoint* b) noexcept { return a.get() != b; }
    friend bool operator==(TGridPoint* a, PGridPoint b) noexcept { return a == b.get(); }
    friend bool operator!=(TGridPoint* a, PGridPoint b) noexcept { return a != b.get(); }

private:
    // The address one point before MB_GRID, as an integer: the arithmetic never forms a
    // pointer outside the array, and a constant offset folds into the address.
    static std::uintptr_t beforeGrid() noexcept
    {
        return reinterpret_cast<std::uintptr_t>(&MB_GRID[0][0][0]) - sizeof(TGridPoint);
    }
    TGridPoint* get() const noexcept { return *this; }
    static std::uint32_t slotOf(const TGridPoint* Point);

    std::uint32_t slot_;
};

// One cell: its eight corners, numbered as in metaballs::kCornerOffsets.
struct TGridCube {
    PGridPoint P[8];
};
static_assert(sizeof(TGridCube) == 8 * sizeof(std::uint32_t), "a cell is eight 32-bit links");

// The metaball surface object: the quality its grid was last built with.
struct TGLMetaBall {
    int Quality;

    // Builds the grid for Quality (1..MB_MAXQUALITY, range-check error otherwise): point
    // positions (-1 + X*Incr, -1 + Y*Incr, 1 - Z*Incr) with Incr = 2/Quality in single, each
    // coordinate evaluated exactly and rounded once, and the cell links. Values are left
    // as they are; points and cells beyond Quality keep what an earlier build left.
    void InitMetaBall(int Quality);

    // TMetaSphere::Create(Pos, Radius): the caller keeps and owns the sphere.
    TMetaSphere* AddMetaBall(const TGLVector& Pos, float Radius);

    TGLVector GetPos(const TMetaSphere* Ball) const;
    void SetPos(TMetaSphere* Ball, const TGLVector& Pos);

    // The surface pass for this object's Quality, to the current GL context.
    void Draw(metaballs::SourceSpan B);
    template <class Receiver>
    void Draw(metaballs::SourceSpan B, Receiver& Out)
    {
        TMetaBall::DrawBalls(B, Quality, Out);
    }
};

// Module state, zero at program start (MB_GRID is declared above, with PGridPoint).
extern TGridCube MB_CUBES[MB_MAXQUALITY][MB_MAXQUALITY][MB_MAXQUALITY];
extern int NumTriangles;        // triangles emitted by the last pass
extern bool EnableSmoothColor;  // per-vertex grey colouring, off at start

// The point where the field, taken as linear from Val1 at C1 to Val2 at C2, equals 1.0.
// Returns C1 when Val1 is within 1e-05 of 1.0, else C2 when Val2 is, else C1 when the two
// values are within 1e-05 of each other.
inline TGLVector Interpolate(const TGLVector& C1, const TGLVector& C2, float Val1, float Val2);

// glColor3f with the grey level |V| + 0.1 (unclamped).
void SetSmoothColor(const TGLVector& V);
void SmoothColorOn();
void SmoothColorOff();

// Emits one cell's triangles into the open GL_TRIANGLES primitive and counts them in
// NumTriangles: per triangle one normal, then per vertex an optional colour (while
// EnableSmoothColor), a texture coordinate (its X, Y) and the vertex.
void TrianglesCube(const TGridCube& Grid);
template <class Receiver>
void TrianglesCube(const TGridCube& Grid, Receiver& Out);

#include "metaballs/cube_polygonizer.h"
#include "metaballs/surface_pass.h"
