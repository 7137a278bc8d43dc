// Receiver of a surface pass that keeps its triangles, in emission order, for a writer.
#pragma once

#include <vector>

#include "framework/LumoraNormals.h"

namespace metaball_mesh {

struct MeshTriangle {
    float normal[3];
    float vertex[3][3];
    float grey[3];  // the colour level sent before each vertex (0 when colouring is off)
};

class MeshCollector {
public:
    void begin(unsigned) {}
    void end() {}
    void setNormal()
    {
        MeshTriangle triangle{};
        for (int i = 0; i < 3; ++i) triangle.normal[i] = static_cast<float>(FNormal[i]);
        triangles_.push_back(triangle);
        nextVertex_ = 0;
    }
    void color3f(float r, float, float) { grey_ = r; }
    void texCoord2fv(const float*) {}
    void vertex3fv(const float* xyz)
    {
        // The pass sends exactly three vertices after each normal.
        MeshTriangle& triangle = triangles_.back();
        for (int i = 0; i < 3; ++i) triangle.vertex[nextVertex_][i] = xyz[i];
        triangle.grey[nextVertex_] = grey_;
        ++nextVertex_;
    }

    const std::vector<MeshTriangle>& triangles() const { return triangles_; }

private:
    std::vector<MeshTriangle> triangles_;
    int nextVertex_ = 0;
    float grey_ = 0.0f;
};

}  // namespace metaball_mesh
