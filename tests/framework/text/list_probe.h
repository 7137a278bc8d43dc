// What a display list does when called, observed through GL state alone.
#pragma once

#include <GL/gl.h>

namespace text_test {

struct Translation {
    float x;
    float y;
    float z;
};

// Polygons the list sends down the pipeline, counted in feedback mode, in a view
// 8 em units across. Leaves an identity modelview matrix.
int polygonsIn(GLuint list);

// The translation the list leaves on an identity modelview matrix.
Translation translationOf(GLuint list);

}  // namespace text_test
