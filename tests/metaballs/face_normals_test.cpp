/*
 * Checks FindNormal and ReduceToUnit against results worked by hand and against directNormal, a
 * step-by-step version of the same arithmetic kept here. FindNormal leaves its result in the
 * shared FNormal, so each test reads that straight after the call and before the next one
 * overwrites it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "framework/gl/LumoraNormals.h"

namespace {

// v holds three vertices as x, y, z triples. expected is compared with no tolerance, though
// EXPECT_EQ does take -0.0 as equal to 0.0.
struct NormalCase {
    const char* name;
    double v[9];
    double expected[3];
};

TEST(FindNormal, GivesTheUnitNormalOfCounterClockwiseVertices)
{
    const NormalCase cases[] = {
        {"unit triangle", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1}},
        {"second and third swapped", {0, 0, 0, 0, 1, 0, 1, 0, 0}, {0, 0, -1}},
        {"scaled", {0, 0, 0, 2, 0, 0, 0, 2, 0}, {0, 0, 1}},
        {"rotated order", {1, 0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 1}},
        {"collinear", {0, 0, 0, 1, 1, 1, 2, 2, 2}, {0, 0, 0}},
        {"coincident", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1, 0, 0}, {0, 0, 0}},
        {"in the x-z plane", {0, 0, 0, 0, 0, 1, 1, 0, 0}, {0, 1, 0}},
    };
    for (const NormalCase& c : cases) {
        FindNormal(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.v[6], c.v[7], c.v[8]);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(FNormal[i], c.expected[i]) << c.name << " component " << i;
    }
}

TEST(FindNormal, KeepsUnitLengthForALongThinTriangle)
{
    // The cross product is about (0, -1e-4, 1e-3), so the unit length must come from dividing by a
    // very small number.
    FindNormal(0, 0, 0, 1000, 0, 0, 0, 1e-6, 1e-7);
    const double length =
        std::sqrt(FNormal[0] * FNormal[0] + FNormal[1] * FNormal[1] + FNormal[2] * FNormal[2]);
    EXPECT_NEAR(length, 1.0, 1e-15);
}

// FindNormal as written out step by step, always dividing by the single-precision length.
void directNormal(const double* v, double* n)
{
    const double a[3] = {v[0] - v[3], v[1] - v[4], v[2] - v[5]};
    const double b[3] = {v[3] - v[6], v[4] - v[7], v[5] - v[8]};
    n[0] = a[1] * b[2] - a[2] * b[1];
    n[1] = a[2] * b[0] - a[0] * b[2];
    n[2] = a[0] * b[1] - a[1] * b[0];
    const double sum = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    double length = std::sqrt(sum);
    // Collinear or coincident vertices give a zero cross product; dividing by 1 keeps it zero
    // instead of NaN.
    if (length == 0)
        length = 1;
    for (int i = 0; i < 3; ++i) n[i] = n[i] / length;
    // After the first division the length is within rounding of 1, which normally narrows to
    // exactly 1.0f.
    float len = static_cast<float>(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
    if (len == 0)
        len = 1;
    for (int i = 0; i < 3; ++i) n[i] = n[i] / len;
}

TEST(FindNormal, AgreesBitForBitWithTheStepByStepFormula)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-1.5f, 1.5f);
    std::uniform_real_distribution<float> tiny(-1e-6f, 1e-6f);
    for (int i = 0; i < 20000; ++i) {
        double v[9];
        for (double& c : v) c = coordinate(random);
        if (i % 4 == 1) {  // slivers and near-coincident vertices, as cut edges give
            // k % 3 picks the first vertex's matching coordinate, so the other two vertices lie
            // within about 1e-6 of it on each axis.
            for (int k = 3; k < 9; ++k) v[k] = v[k % 3] + tiny(random);
        }
        double expected[3];
        directNormal(v, expected);
        FindNormal(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
        // Comparing bytes also tells -0.0 from 0.0, so directNormal's operand order matters.
        ASSERT_EQ(std::memcmp(FNormal, expected, sizeof expected), 0) << "triangle " << i;
    }
}

TEST(ReduceToUnit, RescalesByTheSinglePrecisionLength)
{
    double v[3] = {3, 0, 4};
    ReduceToUnit(v, 3);
    EXPECT_EQ(v[0], 0.6);
    EXPECT_EQ(v[2], 0.8);
    double zero[4] = {0, 0, 0, 7};
    // The 7 stays outside the length and undivided: only the first three elements take part.
    ReduceToUnit(zero, 4);
    EXPECT_EQ(zero[0], 0.0);
    EXPECT_EQ(zero[3], 7.0);
    // The length is narrowed to single before dividing.
    double w[3] = {0.1, 0.2, 0.3};
    const float len = static_cast<float>(std::sqrt(0.1 * 0.1 + 0.2 * 0.2 + 0.3 * 0.3));
    ReduceToUnit(w, 3);
    EXPECT_EQ(w[1], 0.2 / len);
}

TEST(ReduceToUnitDeathTest, RejectsASequenceShorterThanThree)
{
    double v[2] = {1, 2};
    // The exit happens in a child process, whose stderr must contain the name.
    EXPECT_EXIT(ReduceToUnit(v, 2), ::testing::ExitedWithCode(201), "ReduceToUnit");
}

}  // namespace
