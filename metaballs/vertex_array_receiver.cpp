#include "metaballs/vertex_array_receiver.h"

#include <GL/gl.h>

namespace metaballs {

namespace {

// Whether the fixed-function state of OpenGL 1.1 reads the normals or the texture
// coordinates: for lighting, for a texture, or for texture generation (whose sphere map reads
// the normal).
bool stateReadsNormalsOrTexCoords()
{
    constexpr GLenum kReaders[] = {GL_LIGHTING,      GL_TEXTURE_1D,    GL_TEXTURE_2D,   GL_TEXTURE_GEN_S,
                                   GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    for (GLenum reader : kReaders)
        if (glIsEnabled(reader))
            return true;
    return false;
}

}  // namespace

void VertexArrayReceiver::begin(unsigned mode)
{
    mode_ = mode;
    count_ = 0;
    coloured_ = false;
    withNormalsAndTexCoords_ = stateReadsNormalsOrTexCoords();
}

void VertexArrayReceiver::draw()
{
    if (count_ == 0)
        return;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // Enables the vertex array (and the colour array) and disables every other one.
    if (coloured_)
        glInterleavedArrays(GL_C3F_V3F, sizeof(Vertex), vertices_);
    else
        glInterleavedArrays(GL_V3F, sizeof(Vertex), vertices_[0].xyz);
    if (withNormalsAndTexCoords_) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glNormalPointer(GL_FLOAT, sizeof(NormalAndTexCoord), normalsAndTexCoords_[0].normal);
        glTexCoordPointer(2, GL_FLOAT, sizeof(NormalAndTexCoord), normalsAndTexCoords_[0].texCoord);
    }
    glDrawArrays(mode_, 0, count_);
    glPopClientAttrib();
    // The attributes an array supplied are undefined after the draw; the immediate calls
    // would have left the last ones sent.
    glNormal3fv(normal_);
    glTexCoord2fv(texCoord_);
    if (coloured_)
        glColor3fv(colour_);
    count_ = 0;
}

}  // namespace metaballs
