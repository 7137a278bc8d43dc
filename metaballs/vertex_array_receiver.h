// Receiver of a surface pass that gathers its triangles into client vertex arrays (GL 1.1)
// and draws them with one call per part of the surface, instead of a GL call per normal,
// colour, texture coordinate and vertex.
//
// The pixels are those of the same calls sent one by one: every vertex carries the normal,
// colour and texture coordinate that would have been current for it, in the same order and
// precision. Afterwards the current normal, colour and texture coordinate are the last
// vertex's, as after glEnd, and the client arrays' state is as before.
//
// Normals and texture coordinates reach the arrays only when the fixed-function state at begin
// lets them change the picture (lighting, a texture or texture generation on); unlit and
// untextured, as the scene draws its surface, each vertex is its colour and position alone,
// and the pass hands its triangles over as crossings (crossingTriangles): a vertex is then made
// once per crossing and the triangles name it by index (glDrawElements), so the renderer
// fetches and transforms each crossing once instead of for each of the six or so triangles
// that share it.
//
// It takes the streams a surface pass sends: triangles between begin and end, each after a
// normal, and a colour for every vertex or for none. The surface is drawn in parts of a few
// thousand triangles, each sent to the renderer (glFlush) as soon as it is gathered: the
// renderer then fills the pixels of one part while the pass, and the driver's work on the
// vertices, go on with the next, where one draw at the end would keep it waiting until the
// whole surface is there (with Mesa's software renderer on two cores, a quarter of the frame at
// the scene's finest grid). The storage is reused for each part, so a pass of any size draws
// the same picture and allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/gl/LumoraNormals.h"
#include "metaballs/LUMO_MetaBalls.h"

namespace metaballs {

class VertexArrayReceiver {
public:
    // Vertices, or indices, drawn at once: 4,000 triangles (the scene's surface at the finest
    // grid has about six times as many, at quality 50 not quite twice). A multiple of three, so
    // every draw holds whole triangles.
    static constexpr int kCapacity = 3 * 4000;
    static_assert(kCapacity <= 65536, "an indexed draw names its vertices with 16-bit indices");

    void begin(unsigned mode);
    // Whether this pass keeps every normal and texture coordinate: the state at begin lets one
    // of them change the picture.
    bool readsEveryNormal() const { return withNormalsAndTexCoords_; }
    void end() { draw(); }
    void setNormal()
    {
        normal_[0] = static_cast<float>(FNormal[0]);
        normal_[1] = static_cast<float>(FNormal[1]);
        normal_[2] = static_cast<float>(FNormal[2]);
    }
    void color3f(float r, float g, float b)
    {
        colour_[0] = r;
        colour_[1] = g;
        colour_[2] = b;
        coloured_ = true;
    }
    void texCoord2fv(const float* st)
    {
        texCoord_[0] = st[0];
        texCoord_[1] = st[1];
    }
    void vertex3fv(const float* xyz)
    {
        // Vertices sent one by one are drawn in order, after the indexed triangles before them.
        if (indexCount_ != 0)
            drawPart();
        vertices_[count_] = {{xyz[0], xyz[1], xyz[2]}, {colour_[0], colour_[1], colour_[2]}};
        if (withNormalsAndTexCoords_)
            normalsAndTexCoords_[count_] = {{texCoord_[0], texCoord_[1]},
                                            {normal_[0], normal_[1], normal_[2]}};
        if (++count_ == kCapacity)
            drawPart();
    }
    // The batch's first `count` triangles, coloured with their crossings' levels when
    // `coloured`: only while readsEveryNormal() is false, after the batch's last normal.
    void crossingTriangles(const TriangleBatch& batch, int count, bool coloured);

private:
    // Position, then colour: a crossing's four floats are a vertex's first four.
    struct Vertex {
        float xyz[3];
        float colour[3];
    };
    static_assert(sizeof(Crossing) == 4 * sizeof(float) && offsetof(Crossing, level) == 3 * sizeof(float),
                  "a crossing is its position and level");
    struct NormalAndTexCoord {
        float texCoord[2];
        float normal[3];
    };

    // Draws the triangles gathered so far and leaves the current attributes as the last
    // vertex's.
    void draw();
    // The same mid-pass, and sends them to the renderer at once.
    void drawPart();

    unsigned mode_ = 0;
    // Vertices, and indices of an indexed draw (0 while the vertices are drawn in order).
    int count_ = 0;
    int indexCount_ = 0;
    bool coloured_ = false;
    bool withNormalsAndTexCoords_ = false;
    float normal_[3] = {};
    float colour_[3] = {};
    float texCoord_[2] = {};
    Vertex vertices_[kCapacity];
    NormalAndTexCoord normalsAndTexCoords_[kCapacity];
    std::uint16_t indices_[kCapacity];
    // Per place in `crossings`, the vertex last made of the crossing there. It is that
    // crossing's vertex only while the vertex holds its values: a later slab, or a draw, may
    // have replaced either.
    std::uint16_t crossingVertex_[kCrossingTables * kTableSize];
};

}  // namespace metaballs
