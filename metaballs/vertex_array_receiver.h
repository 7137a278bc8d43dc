// Receiver of a surface pass that gathers its triangles into client vertex arrays (GL 1.1)
// and draws them with one glDrawArrays, instead of a GL call per normal, colour, texture
// coordinate and vertex.
//
// The pixels are those of the same calls sent one by one: every vertex carries the normal,
// colour and texture coordinate that would have been current for it, in the same order and
// precision. Afterwards the current normal, colour and texture coordinate are the last
// vertex's, as after glEnd, and the client arrays' state is as before.
//
// Normals and texture coordinates reach the arrays only when the fixed-function state at begin
// lets them change the picture (lighting, a texture or texture generation on); unlit and
// untextured, as the scene draws its surface, each vertex is its colour and position alone,
// half the bytes to fill and for the renderer to read.
//
// It takes the streams a surface pass sends: triangles between begin and end, each after a
// normal, and a colour for every vertex or for none. When the storage fills up mid-pass the
// triangles so far are drawn and the storage is reused, so a pass of any size draws the
// same picture and allocates nothing; the scene's surfaces fit in one draw.
#pragma once

#include "framework/gl/LumoraNormals.h"

namespace metaballs {

class VertexArrayReceiver {
public:
    // Vertices drawn at once: 50,000 triangles (the scene's surface at the finest grid has
    // about a third of that). A multiple of three, so every draw holds whole triangles.
    static constexpr int kCapacity = 3 * 50000;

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
        vertices_[count_] = {{colour_[0], colour_[1], colour_[2]}, {xyz[0], xyz[1], xyz[2]}};
        if (withNormalsAndTexCoords_)
            normalsAndTexCoords_[count_] = {{texCoord_[0], texCoord_[1]},
                                            {normal_[0], normal_[1], normal_[2]}};
        if (++count_ == kCapacity)
            draw();
    }

private:
    // GL_C3F_V3F's layout.
    struct Vertex {
        float colour[3];
        float xyz[3];
    };
    struct NormalAndTexCoord {
        float texCoord[2];
        float normal[3];
    };

    // Draws the vertices gathered so far and leaves the current attributes as the last
    // vertex's.
    void draw();

    unsigned mode_ = 0;
    int count_ = 0;
    bool coloured_ = false;
    bool withNormalsAndTexCoords_ = false;
    float normal_[3] = {};
    float colour_[3] = {};
    float texCoord_[2] = {};
    Vertex vertices_[kCapacity];
    NormalAndTexCoord normalsAndTexCoords_[kCapacity];
};

}  // namespace metaballs
