// Display lists where the GL has none (emscripten's emulation of the fixed-function GL leaves
// them out): the names and the recorded calls are kept in a DisplayListStore, the calls being
// those the framework's lists are made of (glBegin, glEnd, glNormal3f, glTexCoord2f, glColor,
// glVertex3f, glTranslatef and glCallList itself; immediate_mode.cpp records its own), and
// glCallList and glCallLists replay them.
#include <GL/gl.h>
#include <emscripten.h>

#include "platform/web/display_list_store.h"
#include "platform/web/web_platform.h"

namespace platform::web {

DisplayListStore& displayLists()
{
    static DisplayListStore store;
    return store;
}

bool recordListCall(const ListCall& call)
{
    DisplayListStore& store = displayLists();
    if (store.recording())
        store.record(call);
    return store.executing();
}

}  // namespace platform::web

namespace {

using platform::web::displayLists;
using platform::web::ListCall;
using platform::web::ListOp;
using platform::web::recordListCall;

// clang-format off
EM_JS(void, emulatedTranslate, (float x, float y, float z), { _glTranslatef(x, y, z); });
// clang-format on

// The GL's own bound on lists calling lists.
constexpr int kMostNesting = 64;
int gNesting = 0;

void replay(GLuint list)
{
    const std::vector<ListCall>* calls = displayLists().calls(list);
    if (calls == nullptr || gNesting >= kMostNesting)
        return;
    ++gNesting;
    // Nothing a list plays changes a list: glNewList, glEndList and glDeleteLists are never
    // recorded, and a list being recorded becomes the list's only at glEndList.
    for (const ListCall& call : *calls) {
        switch (call.op) {
            case ListOp::Begin:
                glBegin(call.value);
                break;
            case ListOp::End:
                glEnd();
                break;
            case ListOp::Normal:
                glNormal3f(call.v[0], call.v[1], call.v[2]);
                break;
            case ListOp::TexCoord:
                glTexCoord2f(call.v[0], call.v[1]);
                break;
            case ListOp::Colour:
                glColor4f(call.v[0], call.v[1], call.v[2], call.v[3]);
                break;
            case ListOp::Vertex:
                glVertex3f(call.v[0], call.v[1], call.v[2]);
                break;
            case ListOp::Translate:
                glTranslatef(call.v[0], call.v[1], call.v[2]);
                break;
            case ListOp::CallList:
                glCallList(call.value);
                break;
        }
    }
    --gNesting;
}

}  // namespace

extern "C" {

GLuint glGenLists(GLsizei range)
{
    return displayLists().generate(range);
}

GLboolean glIsList(GLuint list)
{
    return displayLists().isList(list) ? GL_TRUE : GL_FALSE;
}

void glDeleteLists(GLuint list, GLsizei range)
{
    displayLists().remove(list, range);
}

void glNewList(GLuint list, GLenum mode)
{
    displayLists().open(list, mode == GL_COMPILE_AND_EXECUTE);
}

void glEndList()
{
    displayLists().close();
}

void glListBase(GLuint base)
{
    displayLists().setBase(base);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    if (recordListCall(ListCall{ListOp::Translate, 0, {x, y, z, 0}}))
        emulatedTranslate(x, y, z);
}

void glCallList(GLuint list)
{
    if (recordListCall(ListCall{ListOp::CallList, list, {}}))
        replay(list);
}

void glCallLists(GLsizei count, GLenum type, const GLvoid* lists)
{
    const GLuint base = displayLists().base();
    for (GLsizei i = 0; i < count; ++i) {
        GLuint offset = 0;
        switch (type) {
            case GL_UNSIGNED_BYTE:
                offset = static_cast<const GLubyte*>(lists)[i];
                break;
            case GL_BYTE:
                offset = static_cast<GLuint>(static_cast<const GLbyte*>(lists)[i]);
                break;
            case GL_UNSIGNED_SHORT:
                offset = static_cast<const GLushort*>(lists)[i];
                break;
            case GL_SHORT:
                offset = static_cast<GLuint>(static_cast<const GLshort*>(lists)[i]);
                break;
            case GL_UNSIGNED_INT:
                offset = static_cast<const GLuint*>(lists)[i];
                break;
            case GL_INT:
                offset = static_cast<GLuint>(static_cast<const GLint*>(lists)[i]);
                break;
            default:
                // The GL takes no other kind of name: nothing is called.
                return;
        }
        glCallList(base + offset);
    }
}

}  // extern "C"
