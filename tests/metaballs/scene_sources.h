// The metaball scene's four start sources, shared by the engine tests.
#pragma once

#include <array>
#include <memory>

#include "metaballs/LUMO_MetaBalls.h"

namespace engine_test {

// Owns four spheres at fixed starting places and offers them both as the span a pass takes and one
// by one, so a sphere moved through sphere(i) shows in the next pass over the span.
class SceneSources {
public:
    SceneSources()
        : spheres_{std::make_unique<TMetaSphere>(GLVector(0, 0.2, 0), 0.15f),
                   std::make_unique<TMetaSphere>(GLVector(-0.5, 0, 0), 0.3f),
                   std::make_unique<TMetaSphere>(GLVector(0.5, 0, 0), 0.2f),
                   std::make_unique<TMetaSphere>(GLVector(0, 0.6, 0), 0.2f)},
          balls_{spheres_[0].get(), spheres_[1].get(), spheres_[2].get(), spheres_[3].get()}
    {
    }

    metaballs::SourceSpan span() const { return metaballs::SourceSpan(balls_); }
    TMetaSphere* sphere(int i) const { return spheres_[i].get(); }

private:
    // Declared before balls_, because members are initialised in this order and balls_ copies
    // these pointers.
    std::array<std::unique_ptr<TMetaSphere>, 4> spheres_;
    std::array<TMetaBall*, 4> balls_;
};

}  // namespace engine_test
