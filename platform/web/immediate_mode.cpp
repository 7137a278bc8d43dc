// glBegin/glEnd as the fixed-function GL defines them, over emscripten's emulation, which takes
// each vertex's attributes only as that vertex's own: a normal, colour or texture coordinate
// given once before several vertices (a face normal, a colour for a whole triangle) would give
// the first vertex more attributes than the others and garble the draw, and the GL's current
// normal and texture coordinate outside glBegin are not kept at all. Here every attribute keeps
// its current value, and each vertex of a primitive hands the emulation every attribute given
// so far. A long run of independent triangles, quads, lines or points is drawn in pieces, as
// one glBegin/glEnd of the emulation holds a bounded number of vertices. The emulation knows no
// colour material either: with GL_COLOR_MATERIAL enabled, a colour given outside glBegin
// becomes the material's ambient and diffuse colour (glColorMaterial's default), as it does
// in the GL. While a display list is being recorded the calls go into it (display_lists.cpp).
#include <GL/gl.h>
#include <emscripten.h>

#include <cstdint>

#include "platform/web/display_list_store.h"
#include "platform/web/web_platform.h"

namespace {

using platform::web::ListCall;
using platform::web::ListOp;

// Records the call when a list is being recorded; tells whether it is to take effect now.
bool takesEffect(ListOp op, std::uint32_t value = 0, float a = 0, float b = 0, float c = 0, float d = 0)
{
    return platform::web::recordListCall(ListCall{op, value, {a, b, c, d}});
}

// clang-format off
EM_JS(void, emulatedBegin, (GLenum mode), { _glBegin(mode); });
EM_JS(void, emulatedEnd, (), { _glEnd(); });
EM_JS(void, emulatedVertex, (float x, float y, float z, bool normal, float nx, float ny, float nz, bool texture,
                             float s, float t, bool colour, float r, float g, float b, float a), {
    if (normal)
        _glNormal3f(nx, ny, nz);
    if (texture)
        _glTexCoord2i(s, t);
    if (colour)
        _glColor4f(r, g, b, a);
    _glVertex3f(x, y, z);
});
EM_JS(void, emulatedColour, (float r, float g, float b, float a), { _glColor4f(r, g, b, a); });
EM_JS(void, emulatedEnable, (GLenum capability, bool enable), {
    if (enable)
        _glEnable(capability);
    else
        _glDisable(capability);
});
EM_JS(void, colourAsMaterial, (float r, float g, float b, float a), {
    const colour = [r, g, b, a];
    for (let i = 0; i < 4; ++i) {
        GLEmulation.materialAmbient[i] = colour[i];
        GLEmulation.materialDiffuse[i] = colour[i];
    }
});
// clang-format on

// Well below the emulation's 2 MB of vertex data a glBegin/glEnd holds (a vertex with a
// normal, texture coordinate and colour takes 36 bytes).
constexpr int kVerticesPerDraw = 30000;

struct Immediate {
    GLenum mode = 0;
    bool inside = false;
    int vertices = 0;
    // How many vertices make one primitive that stands alone (0: one primitive of them all).
    int primitiveSize = 0;
    bool normalGiven = false;
    bool textureGiven = false;
    bool colourGiven = false;  // inside this glBegin
    GLfloat normal[3] = {0, 0, 1};
    GLfloat texture[2] = {0, 0};
    GLfloat colour[4] = {1, 1, 1, 1};
    bool colourMaterial = false;
};
Immediate gImmediate;

int primitiveSizeOf(GLenum mode)
{
    switch (mode) {
        case GL_POINTS:
            return 1;
        case GL_LINES:
            return 2;
        case GL_TRIANGLES:
            return 3;
        case GL_QUADS:
            return 4;
        default:
            return 0;
    }
}

void setColour(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    if (!takesEffect(ListOp::Colour, 0, r, g, b, a))
        return;
    Immediate& im = gImmediate;
    im.colour[0] = r;
    im.colour[1] = g;
    im.colour[2] = b;
    im.colour[3] = a;
    // Outside glBegin the emulation keeps the colour itself, for vertices that give none.
    if (im.inside) {
        im.colourGiven = true;
        return;
    }
    emulatedColour(r, g, b, a);
    if (im.colourMaterial)
        colourAsMaterial(r, g, b, a);
}

}  // namespace

extern "C" {

void glEnable(GLenum capability)
{
    if (capability == GL_COLOR_MATERIAL) {
        gImmediate.colourMaterial = true;
        colourAsMaterial(gImmediate.colour[0], gImmediate.colour[1], gImmediate.colour[2],
                         gImmediate.colour[3]);
    } else {
        emulatedEnable(capability, true);
    }
}

void glDisable(GLenum capability)
{
    if (capability == GL_COLOR_MATERIAL)
        gImmediate.colourMaterial = false;
    else
        emulatedEnable(capability, false);
}

void glBegin(GLenum mode)
{
    if (!takesEffect(ListOp::Begin, mode))
        return;
    Immediate& im = gImmediate;
    im.mode = mode;
    im.inside = true;
    im.vertices = 0;
    im.primitiveSize = primitiveSizeOf(mode);
    im.colourGiven = false;
    emulatedBegin(mode);
}

void glEnd()
{
    if (!takesEffect(ListOp::End))
        return;
    gImmediate.inside = false;
    emulatedEnd();
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    if (!takesEffect(ListOp::Normal, 0, x, y, z))
        return;
    Immediate& im = gImmediate;
    im.normal[0] = x;
    im.normal[1] = y;
    im.normal[2] = z;
    im.normalGiven = true;
}

void glNormal3fv(const GLfloat* normal)
{
    glNormal3f(normal[0], normal[1], normal[2]);
}

void glTexCoord2f(GLfloat s, GLfloat t)
{
    if (!takesEffect(ListOp::TexCoord, 0, s, t))
        return;
    Immediate& im = gImmediate;
    im.texture[0] = s;
    im.texture[1] = t;
    im.textureGiven = true;
}

void glTexCoord2fv(const GLfloat* texCoord)
{
    glTexCoord2f(texCoord[0], texCoord[1]);
}

void glColor3f(GLfloat r, GLfloat g, GLfloat b)
{
    setColour(r, g, b, 1.0f);
}

void glColor3fv(const GLfloat* colour)
{
    setColour(colour[0], colour[1], colour[2], 1.0f);
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    setColour(r, g, b, a);
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    if (!takesEffect(ListOp::Vertex, 0, x, y, z))
        return;
    Immediate& im = gImmediate;
    if (!im.inside)
        return;
    if (im.primitiveSize != 0 && im.vertices >= kVerticesPerDraw && im.vertices % im.primitiveSize == 0) {
        emulatedEnd();
        emulatedBegin(im.mode);
        im.vertices = 0;
    }
    emulatedVertex(x, y, z, im.normalGiven, im.normal[0], im.normal[1], im.normal[2], im.textureGiven,
                   im.texture[0], im.texture[1], im.colourGiven, im.colour[0], im.colour[1], im.colour[2],
                   im.colour[3]);
    ++im.vertices;
}

void glVertex3fv(const GLfloat* vertex)
{
    glVertex3f(vertex[0], vertex[1], vertex[2]);
}

}  // extern "C"
