// The few fixed-function calls the framework and the engine make that emscripten's emulation
// leaves out or takes otherwise, written with what it has: glHint (WebGL has none of the
// fixed-function hints), glLightModeli (but for
// the local viewer), glInterleavedArrays, and the client attribute stack of the vertex arrays
// (which arrays are enabled; the pointers are set anew by whoever draws next, as every caller
// here does).
#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace {

constexpr GLenum kClientArrays[] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY};
constexpr std::size_t kClientArrayCount = sizeof kClientArrays / sizeof kClientArrays[0];

struct ClientArrays {
    bool enabled[kClientArrayCount] = {};
};
std::vector<ClientArrays> gClientStack;

void enableArray(GLenum array, bool enabled)
{
    if (enabled)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

// An interleaved layout: how many texture, colour and normal components come before the vertex
// (each a float), and the vertex's components.
struct Interleaved {
    GLenum format;
    int texture;
    int colour;
    int normal;
    int vertex;
};
constexpr Interleaved kLayouts[] = {
    {GL_V2F, 0, 0, 0, 2},         {GL_V3F, 0, 0, 0, 3},         {GL_C3F_V3F, 0, 3, 0, 3},
    {GL_N3F_V3F, 0, 0, 3, 3},     {GL_C4F_N3F_V3F, 0, 4, 3, 3}, {GL_T2F_V3F, 2, 0, 0, 3},
    {GL_T2F_N3F_V3F, 2, 0, 3, 3}, {GL_T2F_C3F_V3F, 2, 3, 0, 3}, {GL_T2F_C4F_N3F_V3F, 2, 4, 3, 3},
};

}  // namespace

extern "C" {

// The emulation lights as seen from infinitely far (its highlights do not follow the eye) and
// stops the program on the local viewer's switch: that one is left out.
void glHint(GLenum, GLenum) {}

void glLightModeli(GLenum name, GLint value)
{
    if (name != GL_LIGHT_MODEL_LOCAL_VIEWER)
        glLightModelf(name, static_cast<GLfloat>(value));
}

void glInterleavedArrays(GLenum format, GLsizei stride, const GLvoid* pointer)
{
    for (const Interleaved& layout : kLayouts) {
        if (layout.format != format)
            continue;
        const int floats = layout.texture + layout.colour + layout.normal + layout.vertex;
        const GLsizei step = stride != 0 ? stride : static_cast<GLsizei>(floats * sizeof(GLfloat));
        const auto* at = static_cast<const GLfloat*>(pointer);
        enableArray(GL_TEXTURE_COORD_ARRAY, layout.texture != 0);
        enableArray(GL_COLOR_ARRAY, layout.colour != 0);
        enableArray(GL_NORMAL_ARRAY, layout.normal != 0);
        glEnableClientState(GL_VERTEX_ARRAY);
        if (layout.texture != 0)
            glTexCoordPointer(layout.texture, GL_FLOAT, step, at);
        at += layout.texture;
        if (layout.colour != 0)
            glColorPointer(layout.colour, GL_FLOAT, step, at);
        at += layout.colour;
        if (layout.normal != 0)
            glNormalPointer(GL_FLOAT, step, at);
        at += layout.normal;
        glVertexPointer(layout.vertex, GL_FLOAT, step, at);
        return;
    }
}

void glPushClientAttrib(GLbitfield)
{
    ClientArrays arrays;
    for (std::size_t i = 0; i < kClientArrayCount; ++i) {
        GLboolean enabled = GL_FALSE;
        glGetBooleanv(kClientArrays[i], &enabled);
        arrays.enabled[i] = enabled != GL_FALSE;
    }
    gClientStack.push_back(arrays);
}

void glPopClientAttrib()
{
    if (gClientStack.empty())
        return;
    const ClientArrays arrays = gClientStack.back();
    gClientStack.pop_back();
    for (std::size_t i = 0; i < kClientArrayCount; ++i) enableArray(kClientArrays[i], arrays.enabled[i]);
}

}  // extern "C"
