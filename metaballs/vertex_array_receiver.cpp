#include "metaballs/vertex_array_receiver.h"

#include <GL/gl.h>

#include <cstring>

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
    indexCount_ = 0;
    coloured_ = false;
    withNormalsAndTexCoords_ = stateReadsNormalsOrTexCoords();
}

void VertexArrayReceiver::crossingTriangles(const TriangleBatch& batch, int count, bool coloured)
{
    const int vertices = 3 * count;
    // Vertices sent one by one before go first.
    if ((count_ != 0 && indexCount_ == 0) || indexCount_ + vertices > kCapacity)
        drawPart();
    const Crossing* const tables = batch.tables;
    std::uint16_t* const vertexOf = crossingVertex_ + (tables - crossings);
    std::uint16_t* const indices = indices_ + indexCount_;
    int made = count_;
    for (int i = 0; i < vertices; ++i) {
        const std::uint16_t place = batch.vertices[i];
        const Crossing& crossing = tables[place];
        int vertex = vertexOf[place];
        if (vertex >= made || std::memcmp(&vertices_[vertex], &crossing, sizeof crossing) != 0) {
            vertex = made++;
            Vertex& v = vertices_[vertex];
            std::memcpy(&v, &crossing, sizeof crossing);
            v.colour[1] = crossing.level;
            v.colour[2] = crossing.level;
            vertexOf[place] = static_cast<std::uint16_t>(vertex);
        }
        indices[i] = static_cast<std::uint16_t>(vertex);
    }
    count_ = made;
    indexCount_ += vertices;
    const Crossing& last = tables[batch.vertices[vertices - 1]];
    texCoord_[0] = last.xyz[0];
    texCoord_[1] = last.xyz[1];
    if (coloured) {
        colour_[0] = colour_[1] = colour_[2] = last.level;
        coloured_ = true;
    }
}

void VertexArrayReceiver::drawPart()
{
    draw();
    glFlush();
}

void VertexArrayReceiver::draw()
{
    if (count_ == 0)
        return;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // Enables the vertex array and disables every other one.
    glInterleavedArrays(GL_V3F, sizeof(Vertex), vertices_);
    if (coloured_) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_FLOAT, sizeof(Vertex), vertices_[0].colour);
    }
    if (withNormalsAndTexCoords_) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glNormalPointer(GL_FLOAT, sizeof(NormalAndTexCoord), normalsAndTexCoords_[0].normal);
        glTexCoordPointer(2, GL_FLOAT, sizeof(NormalAndTexCoord), normalsAndTexCoords_[0].texCoord);
    }
    if (indexCount_ != 0)
        glDrawElements(mode_, indexCount_, GL_UNSIGNED_SHORT, indices_);
    else
        glDrawArrays(mode_, 0, count_);
    glPopClientAttrib();
    // The attributes an array supplied are undefined after the draw; the immediate calls
    // would have left the last ones sent.
    glNormal3fv(normal_);
    glTexCoord2fv(texCoord_);
    if (coloured_)
        glColor3fv(colour_);
    count_ = 0;
    indexCount_ = 0;
}

}  // namespace metaballs
