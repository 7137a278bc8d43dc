/*
 * Builds the sphere sets on which two ways of computing the surface are compared. Fixed sets aim
 * at chosen edge cases and seeded random ones follow. The random sets share one generator, so
 * adding or reordering draws changes the sets drawn after them.
 */
#include "source_sets.h"

#include <random>

#include "app/scene_sources.h"

namespace engine_test {

std::vector<SourceSet> sourceSets()
{
    SourceSet scene{"scene", {}, {10, 20, 32, 40, 50, 64, 85, 100}};
    for (const metaball_scene::SourceStart& source : metaball_scene::kStartSources)
        scene.spheres.push_back({source.x, source.y, source.z, source.radius});
    std::vector<SourceSet> sets = {
        scene,
        {"none", {}},
        {"one sphere", {{0, 0, 0, 0.5f}}},
        {"on grid points",
         {{-0.5, 0, 0, 0.3f}, {0.5, 0.5, -0.5, 0.25f}, {-1, -1, 1, 0.4f}, {1, 1, -1, 0.2f}}},
        {"outside the lattice", {{3, 0, 0, 2.5f}, {0, -4, 0.5, 3.2f}, {0.2, 0.1, 0, 0.1f}}},
        {"zero and negative radii", {{0, 0, 0, 0.0f}, {0.3, 0.3, 0.3, -0.35f}, {-0.4, 0.1, 0.2, -0.3f}}},
        {"cut by the boundary", {{0.9, 0.9, 0.9, 0.6f}, {-1, 0, 0, 0.5f}}},
        {"huge", {{0, 0, 0, 5.0f}}, {1, 10, 100}},
    };
    // With a fixed seed, runs on the same standard library draw the same sets.
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> position(-1.2, 1.2);
    std::uniform_real_distribution<float> radius(-0.4f, 0.4f);
    for (int set = 0; set < 6; ++set) {
        SourceSet s{"random " + std::to_string(set), {}};
        // Gives 1, 3, 5, 7, 9 and 11 spheres. The braces below evaluate left to right, so x, y, z
        // and radius are drawn in that order.
        const int count = 1 + set * 2;
        for (int i = 0; i < count; ++i)
            s.spheres.push_back({position(random), position(random), position(random), radius(random)});
        // The side bits of a row fill two 64-bit words: cells at Z = 63 straddle them.
        if (set == 5)
            s.qualities.insert(s.qualities.end(), {63, 65, 100});
        sets.push_back(s);
    }
    // More sources than the separated evaluation takes at once.
    SourceSet many{"forty sources", {}, {10, 32}};
    // The factor 0.3 keeps these radii within 0.12 of zero.
    for (int i = 0; i < 40; ++i)
        many.spheres.push_back({position(random), position(random), position(random), radius(random) * 0.3f});
    sets.push_back(many);
    return sets;
}

}  // namespace engine_test
