// What a surface pass leaves behind, taken down for comparing two passes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/call_recorder.h"

namespace engine_test {

struct PassResult {
    std::vector<float> values;
    int triangles;
    metaballs::CallRecorder calls;
};

template <class Pass>
PassResult run(int quality, const Pass& pass)
{
    PassResult result{};
    pass(result.calls);
    result.triangles = NumTriangles;
    for (int X = 0; X <= quality; ++X) {
        for (int Y = 0; Y <= quality; ++Y) {
            for (int Z = 0; Z <= quality; ++Z) result.values.push_back(MB_GRID[X][Y][Z].Value);
        }
    }
    return result;
}

// The same NumTriangles and the same calls, bit for bit.
inline void expectSameCalls(const PassResult& engine, const PassResult& reference, const std::string& what)
{
    EXPECT_EQ(engine.triangles, reference.triangles) << what;
    ASSERT_EQ(engine.calls.calls().size(), reference.calls.calls().size()) << what;
    for (std::size_t i = 0; i < engine.calls.calls().size(); ++i)
        ASSERT_EQ(engine.calls.calls()[i], reference.calls.calls()[i]) << what << ": call " << i;
}

// That and the same Value at every point.
inline void expectSame(const PassResult& engine, const PassResult& reference, const std::string& what)
{
    ASSERT_EQ(engine.values.size(), reference.values.size()) << what;
    EXPECT_EQ(
        std::memcmp(engine.values.data(), reference.values.data(), engine.values.size() * sizeof(float)), 0)
        << what << ": Values differ";
    expectSameCalls(engine, reference, what);
}

// The Value every point holds before a pass under test, which no pass computes.
constexpr float kPoison = -123.0f;

inline void poisonValues()
{
    for (auto& plane : MB_GRID)
        for (auto& row : plane)
            for (TGridPoint& point : row) point.Value = kPoison;
}

}  // namespace engine_test
