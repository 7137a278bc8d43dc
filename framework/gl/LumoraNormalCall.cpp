// SetNormal, apart from the arithmetic of the normals (LumoraNormals.cpp), so that a program
// that only computes normals links no OpenGL.
#include <GL/gl.h>

#include "framework/gl/LumoraNormals.h"

void SetNormal()
{
    glNormal3f(static_cast<float>(FNormal[0]), static_cast<float>(FNormal[1]),
               static_cast<float>(FNormal[2]));
}
