#include "tests/framework/text/list_probe.h"

#include <cstddef>
#include <vector>

namespace text_test {

#ifdef _WIN32
}  // namespace text_test

#include <windows.h>

namespace text_test {

namespace {

// Under Wine, feedback mode over the lists of some glyphs leaves the process broken (its clock
// reads an infinite time, and it hangs in its next calls; see tests/win32/CMakeLists.txt):
// there the list's primitives are counted by a query (OpenGL 3.0) instead, which tells as well
// whether a list draws polygons at all.
constexpr GLenum kPrimitivesGenerated = 0x8C87;
constexpr GLenum kQueryResult = 0x8866;
using GenQueries = void(APIENTRY*)(GLsizei, GLuint*);
using BeginQuery = void(APIENTRY*)(GLenum, GLuint);
using EndQuery = void(APIENTRY*)(GLenum);
using GetQueryObjectuiv = void(APIENTRY*)(GLuint, GLenum, GLuint*);

template <typename Function>
Function glFunction(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

}  // namespace

int polygonsIn(GLuint list)
{
    static const auto genQueries = glFunction<GenQueries>("glGenQueries");
    static const auto beginQuery = glFunction<BeginQuery>("glBeginQuery");
    static const auto endQuery = glFunction<EndQuery>("glEndQuery");
    static const auto getQueryObjectuiv = glFunction<GetQueryObjectuiv>("glGetQueryObjectuiv");
    if (genQueries == nullptr || beginQuery == nullptr || endQuery == nullptr || getQueryObjectuiv == nullptr)
        return -1;
    static GLuint query = 0;
    if (query == 0)
        genQueries(1, &query);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4.0, 4.0, -4.0, 4.0, -4.0, 4.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    beginQuery(kPrimitivesGenerated, query);
    glCallList(list);
    endQuery(kPrimitivesGenerated);
    GLuint primitives = 0;
    getQueryObjectuiv(query, kQueryResult, &primitives);
    glLoadIdentity();
    return int(primitives);
}
#else
int polygonsIn(GLuint list)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4.0, 4.0, -4.0, 4.0, -4.0, 4.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Room for the most complex glyph's triangles, allocated once for all the lists probed.
    static std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glCallList(list);
    const GLint used = glRenderMode(GL_RENDER);
    glLoadIdentity();
    if (used < 0)
        return -1;  // more than the buffer holds
    int polygons = 0;
    std::size_t i = 0;
    const auto end = static_cast<std::size_t>(used);
    while (i < end) {
        const auto token = static_cast<GLint>(buffer[i]);
        if (token == GL_POLYGON_TOKEN) {
            ++polygons;
            i += 2 + 2 * static_cast<std::size_t>(buffer[i + 1]);
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 5;
        } else {
            i += 3;  // points, bitmaps, pixels, pass-through markers
        }
    }
    return polygons;
}
#endif

Translation translationOf(GLuint list)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glCallList(list);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glLoadIdentity();
    return {m[12], m[13], m[14]};
}

}  // namespace text_test
