/*
 * Pins down the steps that come before surface extraction: building the lattice of points and
 * cells, evaluating one sphere, summing several and moving one. Floats are compared for exact
 * equality, so the order of operations and the place of each rounding are part of what is tested.
 * MB_GRID and MB_CUBES are globals that keep their contents between tests, so a test builds the
 * quality it needs before reading them. The last test covers calls that end the process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "metaballs/LUMO_Collision.h"
#include "metaballs/LUMO_MetaBalls.h"

namespace {

struct PointCase {
    int quality;
    int x, y, z;
    float px, py, pz;
};

TEST(InitMetaBall, PlacesPointsWithOneRoundingPerCoordinate)
{
    // X and Y rise from -1 with the index, while Z falls from 1. At quality 50 the step rounds to
    // a float just below 0.04, so the last point lands at 0.99999994 and not at 1; at 32 and 64
    // the step is a power of two and the middle is exactly 0.
    const PointCase cases[] = {
        {40, 0, 0, 0, -1.0f, -1.0f, 1.0f},
        {40, 40, 40, 40, 1.0f, 1.0f, -1.0f},
        // 20 * Incr - 1 is evaluated exactly before the single rounding.
        {40, 20, 20, 20, 1.4901161e-8f, 1.4901161e-8f, -1.4901161e-8f},
        {40, 1, 0, 1, -0.95f, -1.0f, 0.95f},
        {32, 16, 16, 16, 0.0f, 0.0f, 0.0f},
        {64, 32, 32, 32, 0.0f, 0.0f, 0.0f},
        {50, 50, 50, 50, 0.99999994f, 0.99999994f, -0.99999994f},
        {100, 100, 0, 100, 0.99999994f, -1.0f, -0.99999994f},
    };
    TGLMetaBall ball{};
    for (const PointCase& c : cases) {
        ball.InitMetaBall(c.quality);
        EXPECT_EQ(ball.Quality, c.quality);
        const TGLVector& p = MB_GRID[c.x][c.y][c.z].P;
        EXPECT_EQ(p.X, c.px) << c.quality << ": " << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(p.Y, c.py) << c.quality << ": " << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(p.Z, c.pz) << c.quality << ": " << c.x << "," << c.y << "," << c.z;
    }
    ball.InitMetaBall(40);
    EXPECT_EQ(static_cast<float>(2.0 / 40), 0.0500000007f);
}

TEST(InitMetaBall, LinksEachCellToItsEightCorners)
{
    TGLMetaBall ball{};
    ball.InitMetaBall(MB_BASEQUALITY);
    // One link worked out by hand, so the test does not rest on kCornerOffsets alone: corner 2 of
    // the first cell lies one step along X and Z, at -1 + 0.05 and 1 - 0.05.
    EXPECT_EQ(MB_CUBES[0][0][0].P[2], &MB_GRID[1][0][1]);
    EXPECT_EQ(MB_CUBES[0][0][0].P[2]->P.X, -0.95f);
    EXPECT_EQ(MB_CUBES[0][0][0].P[2]->P.Z, 0.95f);
    // The first cell, the last and an inner one; cell 39 reaches point 40, the last on each axis.
    const int cells[][3] = {{0, 0, 0}, {39, 39, 39}, {7, 21, 38}};
    for (const auto& cell : cells) {
        const TGridCube& cube = MB_CUBES[cell[0]][cell[1]][cell[2]];
        for (int k = 0; k < 8; ++k) {
            const int* d = metaballs::kCornerOffsets[k];
            EXPECT_EQ(cube.P[k], &MB_GRID[cell[0] + d[0]][cell[1] + d[1]][cell[2] + d[2]]) << k;
        }
    }
}

// Every position and link in range, against the formula, after builds of changing quality.
TEST(InitMetaBall, RebuildsEverythingInRangeWhateverWasBuiltBefore)
{
    TGLMetaBall ball{};
    // The sequence grows, shrinks and repeats. The 64 after 10 must replace the coarse positions
    // that 10 wrote at the low indices, and the second 64 must leave the lattice correct.
    for (int quality : {20, 64, 10, 64, 64, 100, 7}) {
        ball.InitMetaBall(quality);
        const float incr = static_cast<float>(2.0 / quality);
        // Mismatches are counted and checked once per quality, since quality 100 alone has 101 *
        // 101 * 101 points.
        int wrong = 0;
        for (int X = 0; X <= quality; ++X) {
            for (int Y = 0; Y <= quality; ++Y) {
                for (int Z = 0; Z <= quality; ++Z) {
                    const TGLVector& p = MB_GRID[X][Y][Z].P;
                    wrong += p.X != static_cast<float>(X * static_cast<double>(incr) - 1.0) ||
                             p.Y != static_cast<float>(Y * static_cast<double>(incr) - 1.0) ||
                             p.Z != static_cast<float>(1.0 - Z * static_cast<double>(incr));
                    // Each axis has one cell fewer than points, so the last point starts no cell.
                    if (X < quality && Y < quality && Z < quality) {
                        for (int k = 0; k < 8; ++k) {
                            const int* d = metaballs::kCornerOffsets[k];
                            wrong += MB_CUBES[X][Y][Z].P[k] != &MB_GRID[X + d[0]][Y + d[1]][Z + d[2]];
                        }
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "quality " << quality;
    }
}

TEST(TMetaSphere, ContributesRadiusSquaredOverDistanceSquared)
{
    const TMetaSphere sphere(GLVector(0, 0, 0), 0.5f);
    EXPECT_EQ(sphere.PointInSphere(0.5f, 0, 0), 1.0f);
    EXPECT_EQ(sphere.PointInSphere(1.0f, 0, 0), 0.25f);
    EXPECT_EQ(sphere.PointInSphere(0.25f, 0, 0), 4.0f);
    // At the centre the distance is 0, and 0.25 / 0 gives infinity in floating point.
    EXPECT_EQ(sphere.PointInSphere(0, 0, 0), std::numeric_limits<float>::infinity());

    // The radius enters squared, so its sign has no effect.
    const TMetaSphere negative(GLVector(0, 0, 0), -0.5f);
    EXPECT_EQ(negative.PointInSphere(0.25f, 0, 0), 4.0f);
    EXPECT_EQ(negative.PointInSphere(0.3f, 0.1f, -0.7f), sphere.PointInSphere(0.3f, 0.1f, -0.7f));

    const TMetaSphere zero(GLVector(0.1, 0.2, 0.3), 0.0f);
    EXPECT_EQ(zero.PointInSphere(0.5f, 0, 0), 0.0f);
    // The centre of a zero radius gives 0 / 0, a NaN, which compares unequal even to itself; hence
    // isnan.
    EXPECT_TRUE(std::isnan(zero.PointInSphere(0.1f, 0.2f, 0.3f)));

    // Single-precision storage, double arithmetic and one rounding at the end.
    const TMetaSphere off(GLVector(0.3, -0.1, 0.7), 0.15f);
    const double dx = 0.2f - 0.3f, dy = -0.4f - -0.1f, dz = 0.9f - 0.7f;
    const double r = 0.15f;
    EXPECT_EQ(off.PointInSphere(0.2f, -0.4f, 0.9f),
              static_cast<float>(r * r / (dx * dx + dy * dy + dz * dz)));
}

TEST(CheckAllSphere, SumsTheSourcesInOrder)
{
    TMetaSphere a(GLVector(0, 0, 0), 0.5f);
    TMetaSphere b(GLVector(0, 0, 0), 0.5f);
    TMetaSphere c(GLVector(1, 0, 0), 0.3f);
    const TGLVector p = GLVector(0.25, 0, 0);
    EXPECT_EQ(TMetaBall::CheckAllSphere({}, p), 0.0f);
    EXPECT_EQ(TMetaBall::CheckAllSphere({&a}, p), 4.0f);
    EXPECT_EQ(TMetaBall::CheckAllSphere({&a, &b}, p), 8.0f);
    // Added left to right in float, as the engine's sum must be: 4 from a, then about 0.16 from c
    // (0.09 / 0.5625).
    const float expected = (0.0f + a.PointInSphere(0.25f, 0, 0)) + c.PointInSphere(0.25f, 0, 0);
    EXPECT_EQ(TMetaBall::CheckAllSphere({&a, &c}, p), expected);
}

TEST(TGLMetaBall, AddMetaBallGivesTheCallerASphereToMove)
{
    TGLMetaBall ball{};
    TMetaSphere* sphere = ball.AddMetaBall(GLVector(0, 0.2, 0), 0.15f);
    EXPECT_EQ(ball.GetPos(sphere).Y, 0.2f);
    ball.SetPos(sphere, GLVector(0.025, -0.5, 3));
    const TGLVector pos = ball.GetPos(sphere);
    EXPECT_EQ(pos.X, 0.025f);
    EXPECT_EQ(pos.Y, -0.5f);
    EXPECT_EQ(pos.Z, 3.0f);
    // The radius stays: the contribution at distance 0.15 is still exactly 1.
    EXPECT_EQ(sphere->PointInSphere(0.175f, -0.5f, 3.0f),
              static_cast<float>(0.15 * 0.15 / ((0.175f - 0.025f) * (0.175f - 0.025f) * 1.0)));
    // The sphere from AddMetaBall belongs to the caller, who has to delete it.
    delete sphere;
}

TEST(Collision, AddsAndSubtractsComponentWise)
{
    const TGLVector a = GLVector(1.5, -2, 0.1);
    const TGLVector b = GLVector(0.25, 3, 0.2);
    const TGLVector sum = VecAdd(a, b);
    const TGLVector difference = VecSub(a, b);
    EXPECT_EQ(sum.X, 1.75f);
    EXPECT_EQ(sum.Y, 1.0f);
    EXPECT_EQ(sum.Z, 0.1f + 0.2f);
    EXPECT_EQ(difference.X, 1.25f);
    EXPECT_EQ(difference.Y, -5.0f);
    EXPECT_EQ(difference.Z, 0.1f - 0.2f);
}

using EngineDeathTest = ::testing::Test;

// Each EXPECT_EXIT runs its statement in a child process, so the test itself goes on, and it
// checks both the exit code and the error text. 201 is a range error, 210 a null object and 211 a
// call to an abstract method; qualities 0 and 101 lie just outside the accepted 1 to 100.
TEST_F(EngineDeathTest, ContractViolationsEndTheProcessWithTheirErrorNumber)
{
    TGLMetaBall ball{};
    EXPECT_EXIT(ball.InitMetaBall(0), ::testing::ExitedWithCode(201), "Runtime error 201: range check");
    EXPECT_EXIT(ball.InitMetaBall(101), ::testing::ExitedWithCode(201), "InitMetaBall");

    TMetaBall bare;
    EXPECT_EXIT(bare.PointInSphere(0, 0, 0), ::testing::ExitedWithCode(211), "Runtime error 211: .*abstract");
    EXPECT_EXIT(TMetaBall::CheckAllSphere({&bare}, GLVector(0, 0, 0)), ::testing::ExitedWithCode(211),
                "PointInSphere");

    TMetaSphere sphere(GLVector(0, 0, 0), 0.5f);
    // The null sits behind a valid sphere, so checking the first source alone would not be enough.
    EXPECT_EXIT(TMetaBall::CheckAllSphere({&sphere, nullptr}, GLVector(0, 0, 0)),
                ::testing::ExitedWithCode(210), "Runtime error 210: null object");
    EXPECT_EXIT(ball.GetPos(nullptr), ::testing::ExitedWithCode(210), "GetPos");
    EXPECT_EXIT(ball.SetPos(nullptr, GLVector(0, 0, 0)), ::testing::ExitedWithCode(210), "SetPos");
}

}  // namespace
