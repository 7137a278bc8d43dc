// The scene's save: the welded surface as the next free metaball-NNNN.stl in a folder.
#pragma once

#include <string>

#include "mesh/sampled_surface.h"

namespace metaball_mesh {

struct SaveResult {
    bool saved = false;
    std::string path;     // the file written (or the one that could not be)
    std::string shape;    // the mesh's closed/parts/volume/area line
    std::string problem;  // why nothing was saved
};

// Samples `request` welded and writes it as binary STL to the first of metaball-0001.stl,
// metaball-0002.stl... in `folder` that does not exist, created so that nothing is
// overwritten. A file that could not be written whole is removed; one written whole is
// offered as saved_file_offer.h says.
SaveResult saveNumberedStl(const SurfaceRequest& request, const std::string& folder);

}  // namespace metaball_mesh
