#include "framework/gl/LumoraMouseView.h"

#include <GL/gl.h>

#include "framework/gl/LumoraInput.h"

TGLVertex My = {0.0f, 0.0f, 0.0f};

namespace {

struct Arrangement {
    TGLVector translationAxis;  // scaled by -Depth
    TGLVector firstAxis;        // turned by XRot
    TGLVector secondAxis;       // turned by YRot
};

// Indexed by GL_M0..GL_MZ. The names do not follow the translation axis: GL_MX moves
// along y and GL_MY along x.
constexpr Arrangement kArrangements[] = {
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
};

}  // namespace

void SetGLMouseMove(std::int32_t XYZ, std::int32_t Speed)
{
    MSpeed = Speed;
    if (XYZ < GL_M0 || XYZ > GL_MZ)
        return;
    const Arrangement& a = kArrangements[XYZ];
    const float d = -Depth;
    My = TGLVertex{a.translationAxis.X != 0 ? d : 0.0f, a.translationAxis.Y != 0 ? d : 0.0f,
                   a.translationAxis.Z != 0 ? d : 0.0f};
    glTranslatef(My.X, My.Y, My.Z);
    glRotatef(XRot, a.firstAxis.X, a.firstAxis.Y, a.firstAxis.Z);
    glRotatef(YRot, a.secondAxis.X, a.secondAxis.Y, a.secondAxis.Z);
}
