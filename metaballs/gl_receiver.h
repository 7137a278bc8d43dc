// Receiver of a surface pass that sends every call to the current OpenGL context.
#pragma once

#include <GL/gl.h>

#include "framework/gl/LumoraNormals.h"

namespace metaballs {

struct GlReceiver {
    void begin(unsigned mode) { glBegin(mode); }
    void end() { glEnd(); }
    void setNormal() { SetNormal(); }
    void color3f(float r, float g, float b) { glColor3f(r, g, b); }
    void texCoord2fv(const float* st) { glTexCoord2fv(st); }
    void vertex3fv(const float* xyz) { glVertex3fv(xyz); }
};

}  // namespace metaballs
