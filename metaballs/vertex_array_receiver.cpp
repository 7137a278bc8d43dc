#include "metaballs/vertex_array_receiver.h"

#include <GL/gl.h>

#include <cstddef>

namespace metaballs {

void VertexArrayReceiver::begin(unsigned mode)
{
    mode_ = mode;
    count_ = 0;
    coloured_ = false;
}

void VertexArrayReceiver::draw()
{
    if (count_ == 0)
        return;
    constexpr GLsizei kStride = sizeof(Vertex);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (coloured_)
        glEnableClientState(GL_COLOR_ARRAY);
    else
        glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glVertexPointer(3, GL_FLOAT, kStride, vertices_[0].xyz);
    glNormalPointer(GL_FLOAT, kStride, vertices_[0].normal);
    glTexCoordPointer(2, GL_FLOAT, kStride, vertices_[0].texCoord);
    glColorPointer(3, GL_FLOAT, kStride, vertices_[0].colour);
    glDrawArrays(mode_, 0, count_);
    glPopClientAttrib();
    // The attributes an array supplied are undefined after the draw; the immediate calls
    // would have left the last vertex's.
    const Vertex& last = vertices_[count_ - 1];
    glNormal3fv(last.normal);
    glTexCoord2fv(last.texCoord);
    if (coloured_)
        glColor3fv(last.colour);
    count_ = 0;
}

}  // namespace metaballs
