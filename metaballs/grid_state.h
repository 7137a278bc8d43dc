// What the sampling grid currently holds; internal to the engine.
#pragma once

namespace metaballs {

// The quality of the last InitMetaBall (0 before the first): points 0..that quality hold
// its positions, so their coordinates depend on one index each.
int builtQuality();

// Cells 0..linkedQuality()-1 on each axis are linked (0 before the first InitMetaBall).
int linkedQuality();

}  // namespace metaballs
