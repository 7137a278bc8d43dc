// The culled pass against the straightforward one: the same NumTriangles and GL calls bit for
// bit, exact Values wherever it writes one and at every corner of every crossed cell, over the
// shared source sets, many random ones and sets built to sit on the blocks' boundaries; and
// the block and sub-block bounds themselves, which must hold and must be tight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/call_recorder.h"
#include "metaballs/culled_pass.h"
#include "pass_result.h"
#include "reference_surface_pass.h"
#include "source_sets.h"

namespace {

using engine_test::PassResult;
using engine_test::SourceSet;
using engine_test::SphereSource;
using metaballs::BlockSide;
using metaballs::CallRecorder;
using metaballs::kBlockCells;
using metaballs::kSubBlockCells;

struct Sources {
    explicit Sources(const std::vector<SphereSource>& sources)
    {
        for (const SphereSource& s : sources) {
            spheres.push_back(std::make_unique<TMetaSphere>(GLVector(s.x, s.y, s.z), s.radius));
            list.push_back(spheres.back().get());
        }
    }
    std::vector<std::unique_ptr<TMetaSphere>> spheres;
    std::vector<TMetaBall*> list;
};

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

float referenceValue(const PassResult& reference, int quality, int X, int Y, int Z)
{
    const int points = quality + 1;
    return reference.values[(static_cast<std::size_t>(X) * points + Y) * points + Z];
}

// Every Value the culled pass wrote is the reference's, every point it did not write kept
// the poison, every corner of a crossed cell was written, and it counted what it wrote.
void expectCulledValues(const PassResult& culled, int evaluated, const PassResult& reference, int quality,
                        const std::string& what)
{
    int written = 0;
    for (std::size_t i = 0; i < culled.values.size(); ++i) {
        const bool kept = sameBits(culled.values[i], engine_test::kPoison);
        ASSERT_TRUE(kept || sameBits(culled.values[i], reference.values[i])) << what << ": point " << i;
        written += kept ? 0 : 1;
    }
    // A computed value never equals the poison, a negative number.
    EXPECT_EQ(written, evaluated) << what;
    for (int X = 0; X < quality; ++X) {
        for (int Y = 0; Y < quality; ++Y) {
            for (int Z = 0; Z < quality; ++Z) {
                int outside = 0;
                for (const auto& d : metaballs::kCornerOffsets)
                    outside +=
                        referenceValue(reference, quality, X + d[0], Y + d[1], Z + d[2]) >= 1.0f ? 0 : 1;
                if (outside == 0 || outside == 8)
                    continue;
                for (const auto& d : metaballs::kCornerOffsets) {
                    const int points = quality + 1;
                    const std::size_t i =
                        (static_cast<std::size_t>(X + d[0]) * points + Y + d[1]) * points + Z + d[2];
                    ASSERT_TRUE(sameBits(culled.values[i], reference.values[i]))
                        << what << ": corner of crossed cell " << X << "," << Y << "," << Z;
                }
            }
        }
    }
}

// Runs the reference and the culled pass on the same sources and compares them; returns the
// number of points the culled pass evaluated.
int compareWithReference(const std::vector<TMetaBall*>& sources, int quality, const std::string& what)
{
    TGLMetaBall ball{};
    ball.InitMetaBall(quality);
    engine_test::poisonValues();
    const PassResult reference = engine_test::run(
        quality, [&](CallRecorder& out) { engine_test::referenceDrawBalls(sources, quality, out); });
    engine_test::poisonValues();
    int evaluated = 0;
    const PassResult culled = engine_test::run(
        quality, [&](CallRecorder& out) { evaluated = metaballs::drawCulledSurface(sources, quality, out); });
    engine_test::expectSameCalls(culled, reference, what);
    expectCulledValues(culled, evaluated, reference, quality, what);
    return evaluated;
}

TEST(CulledPass, MatchesTheStraightforwardPassOverTheSourceSets)
{
    for (const SourceSet& set : engine_test::sourceSets()) {
        const Sources sources(set.spheres);
        std::vector<int> qualities = set.qualities;
        // Block boundaries inside a row word, at its end, and a last block of one cell.
        qualities.insert(qualities.end(), {8, 9, 63, 65, 97});
        for (int quality : qualities) {
            for (bool colour : {true, false}) {
                if (!colour && set.name != "scene")
                    continue;
                colour ? SmoothColorOn() : SmoothColorOff();
                compareWithReference(
                    sources.list, quality,
                    set.name + " at quality " + std::to_string(quality) + (colour ? " with colour" : ""));
            }
        }
    }
    SmoothColorOff();
}

TEST(CulledPass, MatchesTheStraightforwardPassOverRandomSourceSets)
{
    std::mt19937 random(1218);
    std::uniform_int_distribution<int> count(1, 8);
    std::uniform_real_distribution<double> position(-1.1, 1.1);
    std::uniform_real_distribution<float> radius(0.05f, 0.5f);
    SmoothColorOn();
    for (int set = 0; set < 120; ++set) {
        std::vector<SphereSource> placed(static_cast<std::size_t>(count(random)));
        for (SphereSource& s : placed)
            s = {position(random), position(random), position(random), radius(random)};
        const Sources sources(placed);
        const int quality = set % 4 == 0 ? 100 : set % 4 == 1 ? 64 : set % 4 == 2 ? 41 : 40;
        compareWithReference(sources.list, quality, "random set " + std::to_string(set));
    }
    SmoothColorOff();
}

// Sets placed by grid index, so that they sit exactly where the blocks meet.
struct PlacedSet {
    std::string name;
    // The spheres, from the grid's positions at the quality being tried.
    std::function<std::vector<SphereSource>(int quality)> place;
};

SphereSource atPoint(int X, int Y, int Z, float radius)
{
    const TGLVector& p = MB_GRID[X][Y][Z].P;
    return {p.X, p.Y, p.Z, radius};
}

std::vector<PlacedSet> placedSets()
{
    const auto step = [](int quality) { return static_cast<float>(2.0 / quality); };
    return {
        {"centre on a block corner", [](int) { return std::vector<SphereSource>{atPoint(8, 16, 8, 0.3f)}; }},
        {"surface tangent to a block face",
         // Centred four steps in front of the face x = 16: the sphere's nearest points touch it.
         [step](int q) { return std::vector<SphereSource>{atPoint(20, 12, 12, 4 * step(q))}; }},
        {"surface through block corners",
         [step](int q) {
             return std::vector<SphereSource>{atPoint(16, 16, 16, 8 * step(q)),
                                              atPoint(8, 24, 8, 8 * step(q))};
         }},
        {"zero radius on a grid point inside",
         // 0/0 there: a NaN, outside, inside the other sphere's surface.
         [](int) {
             return std::vector<SphereSource>{atPoint(16, 16, 16, 0.6f), atPoint(16, 16, 16, 0.0f)};
         }},
        {"zero radius on a block corner alone",
         [](int) { return std::vector<SphereSource>{atPoint(8, 8, 8, 0.0f)}; }},
        {"tiny radii",
         [](int) {
             return std::vector<SphereSource>{
                 atPoint(8, 8, 8, 1e-4f), {0.01, 0.02, 0.03, 1e-20f}, atPoint(3, 5, 7, 0.2f)};
         }},
        {"outside the grid",
         [](int) {
             return std::vector<SphereSource>{{1.4, 0, 0, 0.5f}, {0, -1.05, 0, 0.1f}, {2, 2, 2, 1.8f}};
         }},
    };
}

TEST(CulledPass, MatchesTheStraightforwardPassOnBlockBoundaries)
{
    SmoothColorOn();
    for (const PlacedSet& set : placedSets()) {
        for (int quality : {32, 40, 41, 64, 100}) {
            TGLMetaBall ball{};
            ball.InitMetaBall(quality);
            const Sources sources(set.place(quality));
            const std::string what = set.name + " at quality " + std::to_string(quality);
            const int evaluated = compareWithReference(sources.list, quality, what);
            // At the finest grid every one of these leaves blocks unevaluated.
            if (quality == 100) {
                EXPECT_LT(evaluated, 101 * 101 * 101) << what;
            }
        }
    }
    SmoothColorOff();
}

TEST(CulledPass, HoldsAGridPointAtExactlyOne)
{
    // With the scene's sources at quality 40 the point (16, 30, 23) sums to exactly 1.0.
    const SourceSet scene = engine_test::sourceSets().front();
    const Sources sources(scene.spheres);
    TGLMetaBall ball{};
    ball.InitMetaBall(40);
    CallRecorder out;
    metaballs::drawCulledSurface(sources.list, 40, out);
    EXPECT_EQ(MB_GRID[16][30][23].Value, 1.0f);
    SmoothColorOn();
    compareWithReference(sources.list, 40, "the scene at quality 40");
    SmoothColorOff();
}

TEST(CulledPass, TakesOtherSourceClassesAndErrorsAsTheStraightforwardPass)
{
    TGLMetaBall ball{};
    ball.InitMetaBall(20);
    std::vector<SphereSource> many;
    for (int i = 0; i < 40; ++i) many.push_back({0.04 * i - 0.8, 0, 0, 0.05f});
    const Sources sources(many);
    CallRecorder out;
    EXPECT_EQ(metaballs::drawCulledSurface(sources.list, 20, out), 21 * 21 * 21);
    compareWithReference(sources.list, 20, "more sources than the separated evaluation takes");

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(metaballs::drawCulledSurface(sources.list, 101, out), ::testing::ExitedWithCode(201),
                "DrawBalls");
    EXPECT_EXIT(metaballs::drawCulledSurface(sources.list, 0, out), ::testing::ExitedWithCode(201),
                "DrawBalls");
    const std::vector<TMetaBall*> withNull = {sources.list[0], nullptr};
    EXPECT_EXIT(metaballs::drawCulledSurface(withNull, 20, out), ::testing::ExitedWithCode(210),
                "null object");
    TMetaBall bare;
    const std::vector<TMetaBall*> withBare = {sources.list[0], &bare};
    EXPECT_EXIT(metaballs::drawCulledSurface(withBare, 20, out), ::testing::ExitedWithCode(211),
                "PointInSphere");
}

// The lowest and highest Value over the points of block (bx, by, bz) of `cells` cells a side
// of the last pass.
struct BlockRange {
    float low, high;
};

BlockRange valueRange(int quality, int bx, int by, int bz, int cells = kBlockCells)
{
    BlockRange range{INFINITY, -INFINITY};
    const auto last = [quality, cells](int b) { return std::min(b * cells + cells, quality); };
    for (int X = bx * cells; X <= last(bx); ++X) {
        for (int Y = by * cells; Y <= last(by); ++Y) {
            for (int Z = bz * cells; Z <= last(bz); ++Z) {
                range.low = std::min(range.low, MB_GRID[X][Y][Z].Value);
                range.high = std::max(range.high, MB_GRID[X][Y][Z].Value);
            }
        }
    }
    return range;
}

// Evaluates every point, then classifies the blocks for the same sources.
void classifyAfterFullPass(const std::vector<TMetaBall*>& sources, int quality)
{
    metaballs::CallRecorder out;
    TMetaBall::DrawBalls(sources, quality, out);
    ASSERT_TRUE(metaballs::prepareSeparatedField(sources, quality));
    metaballs::classifyBlocks(quality, static_cast<int>(sources.size()));
}

// What a block's bounds must prove of it given the Values of its points: an inside block has
// none below 1.0, an outside one none at or above; with one source they are tight.
void expectSideHolds(BlockSide side, const BlockRange& range, bool oneSource, const std::string& what)
{
    if (side == BlockSide::Inside) {
        EXPECT_GE(range.low, 1.0f) << what;
    }
    if (side == BlockSide::Outside) {
        EXPECT_LT(range.high, 1.0f) << what;
    }
    // One source's bounds are its nearest and farthest points' values.
    if (oneSource) {
        EXPECT_EQ(side, range.low >= 1.0f   ? BlockSide::Inside
                        : range.high < 1.0f ? BlockSide::Outside
                                            : BlockSide::Crossable)
            << what;
    }
}

// The points of one row of sub-blocks along z that subBlockRows marks as crossable or inside.
bool marked(const metaballs::RowMask& mask, int Z)
{
    return (mask.word[Z / 64] >> (Z % 64) & 1) != 0;
}

// The lowest Value at Z over the points of sub-block plane sx and row sy.
float lowestAt(int quality, int sx, int sy, int Z)
{
    float low = INFINITY;
    for (int X = sx * kSubBlockCells; X <= std::min(sx * kSubBlockCells + kSubBlockCells, quality); ++X) {
        for (int Y = sy * kSubBlockCells; Y <= std::min(sy * kSubBlockCells + kSubBlockCells, quality); ++Y)
            low = std::min(low, MB_GRID[X][Y][Z].Value);
    }
    return low;
}

// The side a level of blocks holds for block (x, y, z): level 0 the blocks, 1 their halves,
// 2 the sub-blocks.
BlockSide sideAt(int level, int x, int y, int z)
{
    return level == 0   ? metaballs::blockSides[x][y][z]
           : level == 1 ? metaballs::midBlockSides[x][y][z]
                        : metaballs::subBlockSides[x][y][z];
}

// Checks block (x, y, z) of the level and, where it is crossable, its children at the next.
void expectBlockHolds(int quality, int level, int x, int y, int z, bool oneSource, const std::string& what)
{
    const int cells = kBlockCells >> level;
    if (x * cells >= quality || y * cells >= quality || z * cells >= quality)
        return;
    const std::string here = what + " level " + std::to_string(level) + " block " + std::to_string(x) + "," +
                             std::to_string(y) + "," + std::to_string(z);
    const BlockSide side = sideAt(level, x, y, z);
    expectSideHolds(side, valueRange(quality, x, y, z, cells), oneSource, here);
    if (side != BlockSide::Crossable)
        return;
    if (level == 2) {
        // The rows the evaluation reads hold every point of a crossable sub-block.
        for (int Z = z * cells; Z <= std::min(z * cells + cells, quality); ++Z)
            EXPECT_TRUE(marked(metaballs::subBlockRows[x][y].crossable, Z)) << here << " point " << Z;
        return;
    }
    for (int k = 0; k < 8; ++k)
        expectBlockHolds(quality, level + 1, 2 * x + (k >> 2), 2 * y + (k >> 1 & 1), 2 * z + (k & 1),
                         oneSource, what);
}

TEST(BlockBounds, HoldForEveryPointOfABlock)
{
    std::mt19937 random(77);
    std::uniform_real_distribution<double> position(-1.2, 1.2);
    std::uniform_real_distribution<float> radius(0.02f, 0.6f);
    TGLMetaBall ball{};
    for (int set = 0; set < 40; ++set) {
        // Quality 38 ends in a block of six cells, a half of two and no sub-block past it.
        const int quality = set % 2 == 0 ? 40 : 38;
        ball.InitMetaBall(quality);
        std::vector<SphereSource> placed(1 + set % 6);
        for (SphereSource& s : placed)
            s = {position(random), position(random), position(random), radius(random)};
        const Sources sources(placed);
        classifyAfterFullPass(sources.list, quality);
        const std::string what = "set " + std::to_string(set);
        const int blocks = (quality + kBlockCells - 1) / kBlockCells;
        for (int bx = 0; bx < blocks; ++bx) {
            for (int by = 0; by < blocks; ++by) {
                for (int bz = 0; bz < blocks; ++bz)
                    expectBlockHolds(quality, 0, bx, by, bz, placed.size() == 1, what);
            }
        }
        // Every point the rows call inside is.
        const int subBlocks = (quality + kSubBlockCells - 1) / kSubBlockCells;
        for (int sx = 0; sx < subBlocks; ++sx) {
            for (int sy = 0; sy < subBlocks; ++sy) {
                for (int Z = 0; Z <= quality; ++Z) {
                    if (marked(metaballs::subBlockRows[sx][sy].inside, Z)) {
                        EXPECT_GE(lowestAt(quality, sx, sy, Z), 1.0f)
                            << what << " row " << sx << "," << sy << " point " << Z;
                    }
                }
            }
        }
    }
}

TEST(BlockBounds, HaveNoMarginToGiveAway)
{
    // A sphere centred in block 0, grown a float step at a time until the block's farthest
    // points reach 1.0: the block is then wholly inside although its lowest value lies within
    // 2^-21 of 1.0 (a relative safety margin of that size would leave it crossable), and one
    // step less of radius makes it crossable.
    const int quality = 40;
    TGLMetaBall ball{};
    ball.InitMetaBall(quality);
    const SphereSource centre = atPoint(4, 4, 4, 0.0f);
    auto classifyWith = [&](float radius) {
        TMetaSphere sphere(GLVector(centre.x, centre.y, centre.z), radius);
        classifyAfterFullPass({&sphere}, quality);
        return valueRange(quality, 0, 0, 0).low;
    };
    float radius = static_cast<float>(4 * std::sqrt(3.0) * 2.0 / quality * (1 - 1e-5));
    float previous = radius;
    float low = classifyWith(radius);
    ASSERT_LT(low, 1.0f);
    for (int tries = 0; tries < 4000 && low < 1.0f; ++tries) {
        previous = radius;
        radius = std::nextafter(radius, 1.0f);
        low = classifyWith(radius);
    }
    ASSERT_GE(low, 1.0f);
    EXPECT_LT(low, 1.0f + 0x1p-21f);
    EXPECT_EQ(metaballs::blockSides[0][0][0], BlockSide::Inside);
    ASSERT_LT(classifyWith(previous), 1.0f);
    EXPECT_EQ(metaballs::blockSides[0][0][0], BlockSide::Crossable);
}

}  // namespace
