/*
 * Checks how one grid cell becomes triangles, from the crossing on a single edge up to the exact
 * sequence of GL calls. Interpolate and the colour level are tested alone first. The Cell fixture
 * then sets eight corner values, runs TrianglesCube into a CallRecorder and compares the recorded
 * calls and the running NumTriangles. The last test covers the 32-bit links through which a cell
 * reaches its corners. The grid, the triangle count and the colour switch are global, so the
 * fixture resets or restores them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/call_recorder.h"

namespace {

using metaballs::CallRecorder;
using metaballs::GlCall;
using metaballs::RecordedCall;

// The level is 1.0: val1 and val2 are the field values at the two ends of the edge, and expected
// is the point where the field reaches the level.
struct InterpolateCase {
    const char* name;
    float val1, val2;
    TGLVector expected;
};

TEST(Interpolate, FindsTheIsoCrossingOrAnEndpoint)
{
    const TGLVector c1 = GLVector(0, 0, 0);
    const TGLVector c2 = GLVector(1, -2, 0.5);
    // Where several shortcuts apply, the first end wins: with both values within 1e-05 of the
    // level the result is c1, not c2. The last case divides: mu = (1 - 0) / (4 - 0) = 0.25. Its
    // coordinates are exact in binary, so plain equality holds.
    const InterpolateCase cases[] = {
        {"midpoint", 0.5f, 1.5f, GLVector(0.5, -1, 0.25)},
        {"second value at the level", 0.2f, 1.0f, c2},
        {"first value within 1e-05", 1.000009f, 0.3f, c1},
        {"both within 1e-05 of the level", 0.999995f, 1.000005f, c1},
        {"values within 1e-05 of each other", 0.5f, 0.500001f, c1},
        {"quarter of the way", 0.0f, 4.0f, GLVector(0.25, -0.5, 0.125)},
    };
    for (const InterpolateCase& c : cases) {
        const TGLVector r = Interpolate(c1, c2, c.val1, c.val2);
        EXPECT_EQ(r.X, c.expected.X) << c.name;
        EXPECT_EQ(r.Y, c.expected.Y) << c.name;
        EXPECT_EQ(r.Z, c.expected.Z) << c.name;
    }
    // mu is rounded to single before it scales the edge.
    const TGLVector a = GLVector(0.1, 0.2, 0.3);
    const TGLVector b = GLVector(0.7, -0.9, 0.35);
    // The subtractions and the division run in double and only the quotient is narrowed. Keeping
    // mu in double, or narrowing earlier, could change the last bit of the results below.
    const double mu = static_cast<float>((1.0 - 0.3f) / (static_cast<double>(1.7f) - 0.3f));
    const TGLVector r = Interpolate(a, b, 0.3f, 1.7f);
    EXPECT_EQ(r.X, static_cast<float>(a.X + mu * (static_cast<double>(b.X) - a.X)));
    EXPECT_EQ(r.Y, static_cast<float>(a.Y + mu * (static_cast<double>(b.Y) - a.Y)));
    EXPECT_EQ(r.Z, static_cast<float>(a.Z + mu * (static_cast<double>(b.Z) - a.Z)));
    // A NaN passes all three tests and reaches the division.
    EXPECT_TRUE(std::isnan(Interpolate(a, b, NAN, 0.5f).X));
}

TEST(SmoothColor, IsTheDistanceFromTheOriginPlusATenth)
{
    // The distance here is 0.5, which gives 0.6; the origin itself still gets 0.1, so no vertex is
    // fully black.
    EXPECT_EQ(metaballs::smoothColorLevel(GLVector(0.3, 0.4, 0)), 0.6f);
    EXPECT_EQ(metaballs::smoothColorLevel(GLVector(0, 0, 0)), 0.1f);
    EXPECT_EQ(metaballs::smoothColorLevel(GLVector(3, 0, 4)), 5.1f);
    SmoothColorOn();
    EXPECT_TRUE(EnableSmoothColor);
    SmoothColorOff();
    EXPECT_FALSE(EnableSmoothColor);
}

// One cell laid out as the grid lays out its cells: x and y rise, z falls with the index.
// Links lead only into MB_GRID, so the cell borrows the points of the grid's far corner and
// gives them back as they were.
class Cell : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int k = 0; k < 8; ++k) {
            const int* d = metaballs::kCornerOffsets[k];
            TGridPoint& point = MB_GRID[kFirst + d[0]][kFirst + d[1]][kFirst + d[2]];
            // The point must be saved before the next lines overwrite it, since TearDown() has no
            // other source for the old contents.
            saved_[k] = point;
            point.P = GLVector(d[0], d[1], -d[2]);
            point.Value = 1.5f;
            points_[k] = &point;
            cube_.P[k] = &point;
        }
        SmoothColorOff();
        // TrianglesCube adds to this count and does not clear it, so each test needs a known
        // start.
        NumTriangles = 0;
    }
    void TearDown() override
    {
        // This runs after a failed ASSERT too, so neither the borrowed points nor the colour
        // switch leak into later tests.
        for (int k = 0; k < 8; ++k) *points_[k] = saved_[k];
        SmoothColorOff();
    }

    // Corners whose bit is set in cubeIndex get 0.5 (outside), the others 1.5.
    void setCase(int cubeIndex)
    {
        // Index 105 is 64 + 32 + 8 + 1, which puts corners 0, 3, 5 and 6 outside.
        for (int k = 0; k < 8; ++k) points_[k]->Value = (cubeIndex >> k) & 1 ? 0.5f : 1.5f;
    }

    std::vector<RecordedCall> emit()
    {
        // A new recorder for each call keeps the calls of an earlier emit() out of the result.
        CallRecorder recorder;
        TrianglesCube(cube_, recorder);
        return recorder.calls();
    }

    // The offsets add 0 or 1, so the cell's highest index is MB_MAXQUALITY, the last point on each
    // axis.
    static constexpr int kFirst = MB_MAXQUALITY - 1;
    TGridPoint saved_[8];
    TGridPoint* points_[8];
    TGridCube cube_;
};

TEST_F(Cell, CaseOneEmitsOneTriangleFacingCornerZero)
{
    setCase(1);
    const std::vector<RecordedCall> calls = emit();
    // The value is negative, so the expected normal is about (-0.577, -0.577, 0.577). It points
    // from the cut towards corner 0, the side with values below 1.0.
    const float third = static_cast<float>(-1.0 / std::sqrt(3.0));
    const std::vector<RecordedCall> expected = {
        {GlCall::Normal3f, {third, third, -third}},
        // The crossing on edge 0,
        {GlCall::TexCoord2fv, {0.5f, 0, 0}},
        {GlCall::Vertex3fv, {0.5f, 0, 0}},
        // on edge 8,
        {GlCall::TexCoord2fv, {0, 0.5f, 0}},
        {GlCall::Vertex3fv, {0, 0.5f, 0}},
        // on edge 3.
        {GlCall::TexCoord2fv, {0, 0, 0}},
        {GlCall::Vertex3fv, {0, 0, -0.5f}},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(NumTriangles, 1);
}

TEST_F(Cell, ColourPrecedesEachVertexOnlyWhileSwitchedOn)
{
    setCase(1);
    SmoothColorOn();
    const std::vector<RecordedCall> calls = emit();
    // One normal and three vertices of two calls make 7; a colour for each vertex adds 3.
    ASSERT_EQ(calls.size(), 10u);
    const GlCall order[] = {GlCall::Normal3f,    GlCall::Color3f,     GlCall::TexCoord2fv, GlCall::Vertex3fv,
                            GlCall::Color3f,     GlCall::TexCoord2fv, GlCall::Vertex3fv,   GlCall::Color3f,
                            GlCall::TexCoord2fv, GlCall::Vertex3fv};
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].call, order[i]) << i;
    const float level = metaballs::smoothColorLevel(GLVector(0.5, 0, 0));
    EXPECT_EQ(calls[1], (RecordedCall{GlCall::Color3f, {level, level, level}}));
    EXPECT_EQ(calls[1].args[0], 0.6f);
}

TEST_F(Cell, CaseOneHundredFiveEmitsFourTrianglesInTableOrder)
{
    setCase(105);
    // Starting from 7 shows that the four triangles are added to the count: 7 + 4 = 11.
    NumTriangles = 7;
    const std::vector<RecordedCall> calls = emit();
    EXPECT_EQ(NumTriangles, 11);
    ASSERT_EQ(calls.size(), 4u * 7u);
    // The first vertex of each triangle is the crossing on its table edge.
    // Values 0.5 and 1.5 put every crossing at its edge's midpoint.
    const int firstEdges[] = {0, 2, 4, 4};
    for (int t = 0; t < 4; ++t) {
        const int* corners = metaballs::kEdgeCorners[firstEdges[t]];
        const TGLVector& a = points_[corners[0]]->P;
        const TGLVector& b = points_[corners[1]]->P;
        // Each triangle takes seven calls: its normal, then texture coordinate and vertex in turn.
        // Offset 2 is thus its first vertex, and the last triangle's is call 23.
        const RecordedCall& vertex = calls[t * 7 + 2];
        EXPECT_EQ(vertex.call, GlCall::Vertex3fv);
        EXPECT_EQ(vertex.args[0], (a.X + b.X) / 2) << t;
        EXPECT_EQ(vertex.args[1], (a.Y + b.Y) / 2) << t;
        EXPECT_EQ(vertex.args[2], (a.Z + b.Z) / 2) << t;
    }
}

TEST_F(Cell, AgreeingCornersEmitNothing)
{
    const float allInside[] = {1.0f, 1.5f, INFINITY};
    for (float value : allInside) {
        for (TGridPoint* p : points_) p->Value = value;
        EXPECT_TRUE(emit().empty()) << value;
    }
    for (TGridPoint* p : points_) p->Value = 0.25f;
    EXPECT_TRUE(emit().empty());
    EXPECT_EQ(NumTriangles, 0);
}

TEST_F(Cell, ExactlyOneCountsAsInsideAndNanAsOutside)
{
    setCase(0);
    points_[0]->Value = 1.0f;
    EXPECT_TRUE(emit().empty());
    points_[0]->Value = NAN;
    // With corner 1 at exactly 1.0 only the NaN corner is outside. Were 1.0 outside as well, the
    // index would be 3 instead of 1.
    points_[1]->Value = 1.0f;
    EXPECT_EQ(emit().size(), 7u);  // case 1
    EXPECT_EQ(NumTriangles, 1);
}

TEST_F(Cell, AnUnlinkedCornerIsANullObjectError)
{
    setCase(1);
    // TearDown() restores through points_, so clearing a link of the cube does not hinder it.
    cube_.P[6] = nullptr;
    EXPECT_EXIT(emit(), ::testing::ExitedWithCode(210), "TrianglesCube");
}

// The link is an index into MB_GRID: it leads back to the same point, reads as null when
// all its bits are zero, and refuses a point outside the grid.
TEST(PGridPoint, LeadsBackToItsPointAndOnlyIntoTheGrid)
{
    static_assert(sizeof(PGridPoint) == 4, "a link is 32 bits");
    static_assert(std::is_trivially_copyable<PGridPoint>::value, "links are copied as plain data");
    // The first point has index 0, yet its link must not read as null, so a link cannot hold the
    // bare index.
    TGridPoint* const points[] = {&MB_GRID[0][0][0], &MB_GRID[3][7][11], &MB_GRID[100][100][100]};
    for (TGridPoint* point : points) {
        const PGridPoint link = point;
        EXPECT_EQ(static_cast<TGridPoint*>(link), point);
        EXPECT_EQ(&*link, point);
        EXPECT_EQ(&link->Value, &point->Value);
        EXPECT_TRUE(link == point && point == link && !(link != point));
        EXPECT_TRUE(link);
    }
    // Points lie in row-major order with 101 to a side, so this index is 31321.
    EXPECT_EQ(PGridPoint::atIndex((3 * 101 + 7) * 101 + 11), &MB_GRID[3][7][11]);
    EXPECT_NE(PGridPoint(&MB_GRID[0][0][1]), PGridPoint(&MB_GRID[0][0][0]));

    PGridPoint zeroed;
    std::memset(&zeroed, 0, sizeof zeroed);
    EXPECT_FALSE(zeroed);
    EXPECT_EQ(static_cast<TGridPoint*>(zeroed), nullptr);
    EXPECT_TRUE(zeroed == nullptr);
    EXPECT_EQ(zeroed, PGridPoint(nullptr));

    TGridPoint outside{};
    EXPECT_EXIT(PGridPoint{&outside}, ::testing::ExitedWithCode(201), "PGridPoint");
    EXPECT_EXIT(PGridPoint{&MB_GRID[100][100][100] + 1}, ::testing::ExitedWithCode(201), "PGridPoint");
    // This address is inside the grid's memory but not at the start of a point, so a range check
    // alone would accept it.
    TGridPoint* const misaligned =
        reinterpret_cast<TGridPoint*>(reinterpret_cast<char*>(&MB_GRID[1][2][3]) + sizeof(float));
    EXPECT_EXIT(PGridPoint{misaligned}, ::testing::ExitedWithCode(201), "PGridPoint");
}

}  // namespace
