/*
 * Runs whole surface passes and checks what they leave behind: the count in NumTriangles, the
 * recorded GL calls in order and the values in MB_GRID. A test builds the lattice with
 * InitMetaBall, then draws into a CallRecorder where the calls matter or a NullReceiver where only
 * the globals do. NumTriangles holds the count of the latest pass, so it must be read before the
 * next one. The lattice and the colour switch are global and carry over from test to test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "app/scene_sources.h"
#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/call_recorder.h"
#include "metaballs/null_receiver.h"

namespace {

using metaball_scene::SceneSources;
using metaballs::CallRecorder;
using metaballs::GlCall;

int countCalls(const CallRecorder& recorder, GlCall call)
{
    int n = 0;
    for (const auto& c : recorder.calls()) n += c.call == call;
    return n;
}

// Turns the global colour switch off before and after each test, so a test that wants colour calls
// has to turn it on itself.
class SurfacePass : public ::testing::Test {
protected:
    void SetUp() override { SmoothColorOff(); }
    void TearDown() override { SmoothColorOff(); }

    TGLMetaBall ball_{};
};

TEST_F(SurfacePass, SceneSourcesGiveTheReferenceCounts)
{
    const SceneSources scene;
    // A triangle emits one normal and three vertices, so quality 10 with 244 triangles records 244
    // Normal3f and 732 Vertex3fv calls.
    const struct {
        int quality, triangles;
    } cases[] = {{10, 244},  {20, 984},  {32, 2356},  {40, 3704},
                 {50, 5692}, {64, 9528}, {85, 16688}, {100, 23060}};
    for (const auto& c : cases) {
        ball_.InitMetaBall(c.quality);
        CallRecorder recorder;
        ball_.Draw(scene.span(), recorder);
        EXPECT_EQ(NumTriangles, c.triangles) << "quality " << c.quality;
        EXPECT_EQ(countCalls(recorder, GlCall::Normal3f), c.triangles);
        EXPECT_EQ(countCalls(recorder, GlCall::Vertex3fv), 3 * c.triangles);
        ASSERT_FALSE(recorder.calls().empty());
        EXPECT_EQ(recorder.calls().front().call, GlCall::Begin);
        EXPECT_EQ(recorder.calls().front().args[0], 4.0f);  // GL_TRIANGLES
        EXPECT_EQ(recorder.calls().back().call, GlCall::End);
        EXPECT_EQ(countCalls(recorder, GlCall::Begin), 1);
    }
}

TEST_F(SurfacePass, SceneFieldHitsTheLevelAndTheCentresExactly)
{
    const SceneSources scene;
    metaballs::NullReceiver none;
    ball_.InitMetaBall(40);
    ball_.Draw(scene.span(), none);
    // The point at about (-0.2, 0.5, -0.15), where the contributions add up to exactly 1 after
    // rounding.
    EXPECT_EQ(MB_GRID[16][30][23].Value, 1.0f);

    // The steps 1/16 and 1/32 are exact, so lattice points fall on sphere centres and the distance
    // is 0. At quality 40 the middle coordinate is 1.4901161e-8 instead.
    for (int quality : {32, 64}) {
        ball_.InitMetaBall(quality);
        ball_.Draw(scene.span(), none);
        const int quarter = quality / 4, middle = quality / 2;
        EXPECT_EQ(MB_GRID[quarter][middle][middle].P.X, -0.5f);
        EXPECT_EQ(MB_GRID[quarter][middle][middle].Value, std::numeric_limits<float>::infinity());
        EXPECT_EQ(MB_GRID[3 * quarter][middle][middle].Value, std::numeric_limits<float>::infinity());
    }
}

TEST_F(SurfacePass, OneSphereGivesAClosedBlobTheSameWayTwice)
{
    TMetaSphere sphere(GLVector(0, 0, 0), 0.5f);
    TMetaBall* sources[] = {&sphere};
    ball_.InitMetaBall(40);
    SmoothColorOn();
    CallRecorder first, second;
    ball_.Draw(sources, first);
    const int firstCount = NumTriangles;
    ball_.Draw(sources, second);
    EXPECT_EQ(firstCount, 3752);
    EXPECT_EQ(NumTriangles, 3752);
    EXPECT_EQ(first.calls(), second.calls());
    EXPECT_EQ(countCalls(first, GlCall::Color3f), 3 * 3752);

    // Every normal points away from the centre; degenerate triangles carry a zero normal.
    const auto& calls = first.calls();
    // Comparing i + 3 with the size keeps calls[i + 3] in range and avoids subtracting from an
    // unsigned size, which would wrap on a short recording.
    for (std::size_t i = 0; i + 3 < calls.size(); ++i) {
        if (calls[i].call != GlCall::Normal3f)
            continue;
        const float* n = calls[i].args;
        const float* v = calls[i + 3].args;
        ASSERT_EQ(calls[i + 3].call, GlCall::Vertex3fv);
        // A zero normal gives a product of 0, which would fail the strict comparison below.
        if (n[0] == 0 && n[1] == 0 && n[2] == 0)
            continue;
        // The sphere sits at the origin, so the vertex itself is the outward direction and the dot
        // product must be positive.
        EXPECT_GT(n[0] * v[0] + n[1] * v[1] + n[2] * v[2], 0.0f) << "call " << i;
    }
}

TEST_F(SurfacePass, ColourSwitchChangesOnlyTheColourCalls)
{
    const SceneSources scene;
    ball_.InitMetaBall(20);
    CallRecorder plain, coloured;
    ball_.Draw(scene.span(), plain);
    SmoothColorOn();
    ball_.Draw(scene.span(), coloured);
    EXPECT_EQ(countCalls(plain, GlCall::Color3f), 0);
    EXPECT_EQ(countCalls(coloured, GlCall::Color3f), 3 * 984);
    // Without its Color3f calls, the coloured recording must equal the plain one, call for call.
    std::vector<metaballs::RecordedCall> stripped;
    for (const auto& c : coloured.calls()) {
        if (c.call != GlCall::Color3f)
            stripped.push_back(c);
    }
    EXPECT_EQ(stripped, plain.calls());
}

TEST_F(SurfacePass, NoSourcesGiveAnEmptyPrimitive)
{
    ball_.InitMetaBall(10);
    CallRecorder recorder;
    // A wrong count set beforehand shows that the pass resets it even when it emits no triangle.
    NumTriangles = 99;
    ball_.Draw({}, recorder);
    EXPECT_EQ(NumTriangles, 0);
    ASSERT_EQ(recorder.calls().size(), 2u);
    EXPECT_EQ(recorder.calls()[0].call, GlCall::Begin);
    EXPECT_EQ(recorder.calls()[1].call, GlCall::End);
    EXPECT_EQ(MB_GRID[10][10][10].Value, 0.0f);
}

TEST_F(SurfacePass, ASmallerQualityTouchesOnlyTheRebuiltRange)
{
    const SceneSources scene;
    metaballs::NullReceiver none;
    ball_.InitMetaBall(100);
    ball_.Draw(scene.span(), none);
    const TGLVector oldPosition = MB_GRID[50][11][0].P;
    // Cells at quality 10 stop at index 9, so this one lies outside the later build.
    const TGridCube oldCell = MB_CUBES[10][99][0];
    // A pass cannot produce -7, since its values are sums of squares divided by squares, so it
    // marks points that must stay untouched. Quality 10 uses point indices 0 to 10, which makes 11
    // the first index past the range.
    MB_GRID[11][0][0].Value = -7.0f;
    MB_GRID[0][0][11].Value = -7.0f;
    MB_GRID[100][100][100].Value = -7.0f;

    ball_.InitMetaBall(10);
    EXPECT_EQ(std::memcmp(&MB_GRID[50][11][0].P, &oldPosition, sizeof oldPosition), 0);
    EXPECT_EQ(std::memcmp(&MB_CUBES[10][99][0], &oldCell, sizeof oldCell), 0);
    // Inside the range the position is replaced: index 10 stood at -0.8 when the quality was 100.
    EXPECT_EQ(MB_GRID[10][0][0].P.X, 1.0f);
    CallRecorder recorder;
    ball_.Draw(scene.span(), recorder);
    EXPECT_EQ(NumTriangles, 244);
    EXPECT_EQ(MB_GRID[11][0][0].Value, -7.0f);
    EXPECT_EQ(MB_GRID[0][0][11].Value, -7.0f);
    EXPECT_EQ(MB_GRID[100][100][100].Value, -7.0f);
    EXPECT_EQ(MB_GRID[10][10][10].Value, TMetaBall::CheckAllSphere(scene.span(), MB_GRID[10][10][10].P));
    // Every vertex lies inside the quality-10 cells it came from.
    for (const auto& c : recorder.calls()) {
        if (c.call == GlCall::Vertex3fv) {
            for (float coordinate : c.args) EXPECT_LE(std::fabs(coordinate), 1.0f);
        }
    }
}

TEST_F(SurfacePass, MovedSourceShowsInTheNextPass)
{
    const SceneSources scene;
    ball_.InitMetaBall(40);
    metaballs::NullReceiver none;
    ball_.Draw(scene.span(), none);
    // No rebuild is needed, because the lattice does not depend on the sources. Moving the sphere
    // back must bring back 3704, so nothing of the moved pass may linger.
    ball_.SetPos(scene.sphere(0), GLVector(-0.025, 0.2, 0));
    ball_.Draw(scene.span(), none);
    const int moved = NumTriangles;
    ball_.SetPos(scene.sphere(0), GLVector(0, 0.2, 0));
    ball_.Draw(scene.span(), none);
    EXPECT_EQ(NumTriangles, 3704);
    EXPECT_NE(moved, 3704);
}

using SurfacePassDeathTest = SurfacePass;

TEST_F(SurfacePassDeathTest, RejectsQualitiesOutsideTheLinkedGrid)
{
    // Re-run in a fresh process for each check, so no earlier test's grid is linked.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const SceneSources scene;
    metaballs::NullReceiver none;
    // Has to come before the first InitMetaBall here, as even quality 1 is refused while no grid
    // is linked.
    EXPECT_EXIT(TMetaBall::DrawBalls(scene.span(), 1, none), ::testing::ExitedWithCode(201), "DrawBalls");
    ball_.InitMetaBall(20);
    EXPECT_EXIT(TMetaBall::DrawBalls(scene.span(), 0, none), ::testing::ExitedWithCode(201), "DrawBalls");
    EXPECT_EXIT(TMetaBall::DrawBalls(scene.span(), 101, none), ::testing::ExitedWithCode(201), "DrawBalls");
    ball_.InitMetaBall(10);
    TMetaBall::DrawBalls(scene.span(), 20, none);  // older, larger build: still linked
    // The limit follows the larger earlier build, 20, and not the latest one, 10, so 21 is the
    // first quality refused.
    EXPECT_EXIT(TMetaBall::DrawBalls(scene.span(), 21, none), ::testing::ExitedWithCode(201), "DrawBalls");

    TMetaBall bare;
    EXPECT_EXIT(ball_.Draw({scene.sphere(0), &bare}, none), ::testing::ExitedWithCode(211), "PointInSphere");
    EXPECT_EXIT(ball_.Draw({scene.sphere(0), nullptr}, none), ::testing::ExitedWithCode(210), "null object");
}

}  // namespace
