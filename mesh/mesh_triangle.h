// One triangle exactly as the drawing pass emits it, for the writers of the drawn stream.
#pragma once

namespace metaball_mesh {

struct MeshTriangle {
    float normal[3];
    float vertex[3][3];
    float grey[3];  // the colour level sent before each vertex
};

}  // namespace metaball_mesh
