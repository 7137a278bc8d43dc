// Display lists where the GL has none: emscripten's emulation of the fixed-function GL leaves
// them out. The framework makes lists only for its text (one per glyph of an outline font, none
// of which a page has: see platform/font/outline_lists_web.cpp) and one empty list, so here the
// lists are names with nothing recorded in them: glGenLists hands out unused names, glNewList
// and glEndList bracket a list (GL calls between them draw at once), glCallList and
// glCallLists of a list draw nothing.
#include <GL/gl.h>

#include <set>

namespace {

std::set<GLuint> gLists;
GLuint gCompiling = 0;

}  // namespace

extern "C" {

GLuint glGenLists(GLsizei range)
{
    if (range <= 0)
        return 0;
    // The first run of `range` unused names.
    GLuint first = 1;
    for (const GLuint used : gLists) {
        if (used >= first + static_cast<GLuint>(range))
            break;
        if (used >= first)
            first = used + 1;
    }
    for (GLsizei i = 0; i < range; ++i) gLists.insert(first + static_cast<GLuint>(i));
    return first;
}

GLboolean glIsList(GLuint list)
{
    return gLists.count(list) != 0 ? GL_TRUE : GL_FALSE;
}

void glDeleteLists(GLuint list, GLsizei range)
{
    for (GLsizei i = 0; i < range; ++i) gLists.erase(list + static_cast<GLuint>(i));
}

void glNewList(GLuint list, GLenum)
{
    if (list == 0 || gCompiling != 0)
        return;
    gLists.insert(list);
    gCompiling = list;
}

void glEndList()
{
    gCompiling = 0;
}

void glListBase(GLuint) {}

void glCallList(GLuint) {}

void glCallLists(GLsizei, GLenum, const GLvoid*) {}

}  // extern "C"
