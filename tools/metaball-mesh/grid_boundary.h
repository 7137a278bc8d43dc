// Whether a surface is cut open by the sampling grid's box.
#pragma once

#include "metaballs/LUMO_MetaBalls.h"

namespace metaball_mesh {

// True when the lattice InitMetaBall last built for `Quality` has points on its boundary (the
// -1..+1 box) on both sides of the field of `B`: the surface runs out of the box there, and
// its mesh is open along the cut.
bool surfaceMeetsBoundary(metaballs::SourceSpan B, int Quality);

}  // namespace metaball_mesh
