#include "tests/framework/text/list_probe.h"

#include <cstddef>
#include <vector>

namespace text_test {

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
