#include <gtest/gtest.h>

#include <cmath>

#include "framework/LumoraNormals.h"

namespace {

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
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(FNormal[i], c.expected[i]) << c.name << " component " << i;
    }
}

TEST(FindNormal, KeepsUnitLengthForALongThinTriangle)
{
    FindNormal(0, 0, 0, 1000, 0, 0, 0, 1e-6, 1e-7);
    const double length = std::sqrt(FNormal[0] * FNormal[0] + FNormal[1] * FNormal[1] + FNormal[2] * FNormal[2]);
    EXPECT_NEAR(length, 1.0, 1e-15);
}

TEST(ReduceToUnit, RescalesByTheSinglePrecisionLength)
{
    double v[3] = {3, 0, 4};
    ReduceToUnit(v, 3);
    EXPECT_EQ(v[0], 0.6);
    EXPECT_EQ(v[2], 0.8);
    double zero[4] = {0, 0, 0, 7};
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
    EXPECT_EXIT(ReduceToUnit(v, 2), ::testing::ExitedWithCode(201), "ReduceToUnit");
}

}  // namespace
