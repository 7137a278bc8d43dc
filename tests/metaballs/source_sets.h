// The source sets the engine's passes are compared over, each with the qualities to try.
#pragma once

#include <string>
#include <vector>

namespace engine_test {

struct SphereSource {
    double x, y, z;
    float radius;
};

struct SourceSet {
    std::string name;
    std::vector<SphereSource> spheres;
    std::vector<int> qualities = {1, 10, 32, 40, 64};
};

// The scene's sources at every quality it offers, then sets on grid points, outside the
// lattice, with zero and negative radii, cut by the boundary, huge, random ones and one with
// more sources than the separated evaluation takes.
std::vector<SourceSet> sourceSets();

}  // namespace engine_test
