// The metaball scene's four field sources as they start, in drawing order. The program, the
// metaball-mesh tool, the benchmarks and the engine tests all take them from here, so they
// all work on the same surface.
#pragma once

#include <array>
#include <memory>

#include "metaballs/LUMO_MetaBalls.h"

namespace metaball_scene {

struct SourceStart {
    // Given as doubles and stored as single precision, as GLVector does.
    double x;
    double y;
    double z;
    float radius;

    TGLVector position() const { return GLVector(x, y, z); }
};

// The first is the small source the keys move.
inline constexpr std::array<SourceStart, 4> kStartSources = {{
    {0, 0.2, 0, 0.15f},
    {-0.5, 0, 0, 0.3f},
    {0.5, 0, 0, 0.2f},
    {0, 0.6, 0, 0.2f},
}};

// The four sources at their start, owned, for code that draws the scene's surface without the
// program (the program's own live in Balls).
class SceneSources {
public:
    SceneSources()
    {
        for (std::size_t i = 0; i < kStartSources.size(); ++i) {
            spheres_[i] = std::make_unique<TMetaSphere>(kStartSources[i].position(), kStartSources[i].radius);
            balls_[i] = spheres_[i].get();
        }
    }

    metaballs::SourceSpan span() const { return metaballs::SourceSpan(balls_); }
    TMetaSphere* sphere(int i) const { return spheres_[static_cast<std::size_t>(i)].get(); }

private:
    std::array<std::unique_ptr<TMetaSphere>, kStartSources.size()> spheres_;
    std::array<TMetaBall*, kStartSources.size()> balls_{};
};

}  // namespace metaball_scene
