// useFontOutlines over the font layer: FreeType's outlines, cut into triangles by GLU's
// tessellator.
#include "platform/font/outline_lists.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "platform/font/outline_font.h"

namespace platform {

namespace {

using TessCallback = void(GLAPIENTRY*)();

// Twice the signed area of triangle abc: positive when the points turn counter-clockwise, negative
// when they turn clockwise, zero when they lie on one line. For (0,0), (1,0), (0,1) it gives 1 * 1
// - 0 * 0 = 1.
double cross(OutlinePoint a, OutlinePoint b, OutlinePoint c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Cuts a glyph's contours into triangles that fill it by the nonzero rule (as
// TrueType and PostScript fonts fill), and finds the boundary between the
// filled and the empty parts for the side walls of extruded glyphs.
class GlyphTessellator {
public:
    GlyphTessellator() : tess_(gluNewTess())
    {
        if (!tess_)
            return;
        gluTessProperty(tess_, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        // Every point has z = 0, so the plane is known. Given this normal, GLU need not derive one
        // from the vertices, and it counts windings as seen from +z.
        gluTessNormal(tess_, 0.0, 0.0, 1.0);
        // The _DATA callbacks receive the pointer handed to gluTessBeginPolygon as their last
        // argument, which is how these static functions reach the object.
        gluTessCallback(tess_, GLU_TESS_BEGIN_DATA, reinterpret_cast<TessCallback>(&onBegin));
        gluTessCallback(tess_, GLU_TESS_VERTEX_DATA, reinterpret_cast<TessCallback>(&onVertex));
        gluTessCallback(tess_, GLU_TESS_END_DATA, reinterpret_cast<TessCallback>(&onEnd));
        // With an edge-flag callback the tessellator emits plain triangles only.
        gluTessCallback(tess_, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<TessCallback>(&onEdgeFlag));
        gluTessCallback(tess_, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessCallback>(&onCombine));
        gluTessCallback(tess_, GLU_TESS_ERROR_DATA, reinterpret_cast<TessCallback>(&onError));
    }
    ~GlyphTessellator()
    {
        if (tess_)
            gluDeleteTess(tess_);
    }
    GlyphTessellator(const GlyphTessellator&) = delete;
    GlyphTessellator& operator=(const GlyphTessellator&) = delete;

    // gluNewTess gives null when memory runs out. fill and boundary use tess_ unchecked, so ask
    // this first.
    bool ok() const { return tess_ != nullptr; }

    // Triangles, three points each, counter-clockwise seen from +z.
    bool fill(const GlyphOutline& glyph, std::vector<OutlinePoint>& triangles)
    {
        triangles.clear();
        // The property stays set from one polygon to the next, so fill and boundary each set it
        // before they run.
        gluTessProperty(tess_, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
        if (!run(glyph, triangles, nullptr))
            return false;
        std::size_t kept = 0;
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const double turn = cross(triangles[i], triangles[i + 1], triangles[i + 2]);
            // A triangle with its corners on one line covers nothing and is left out.
            if (turn == 0.0)
                continue;
            triangles[kept] = triangles[i];
            triangles[kept + 1] = triangles[turn > 0.0 ? i + 1 : i + 2];
            triangles[kept + 2] = triangles[turn > 0.0 ? i + 2 : i + 1];
            kept += 3;
        }
        // Cuts off the places freed by the triangles left out: 12 points with one such triangle
        // end as 9.
        triangles.resize(kept);
        return true;
    }

    // Closed boundary loops with the filled side on their left.
    bool boundary(const GlyphOutline& glyph, std::vector<OutlinePoint>& points,
                  std::vector<std::size_t>& ends)
    {
        points.clear();
        ends.clear();
        gluTessProperty(tess_, GLU_TESS_BOUNDARY_ONLY, GL_TRUE);
        if (!run(glyph, points, &ends))
            return false;
        // Outer loops and holes turn opposite ways; together they enclose the
        // glyph's positive area exactly when the filled side is on the left.
        double area = 0.0;
        std::size_t begin = 0;
        // Sums twice the signed area over all loops. The unit square (0,0), (1,0), (1,1), (0,1)
        // adds 0 + 1 + 1 + 0 = 2; a hole runs the other way and subtracts.
        for (std::size_t end : ends) {
            for (std::size_t i = begin; i < end; ++i) {
                const OutlinePoint a = points[i];
                const OutlinePoint b = points[i + 1 < end ? i + 1 : begin];
                area += a.x * b.y - b.x * a.y;
            }
            begin = end;
        }
        // The loops are already right relative to each other, so either all of them turn round or
        // none. Each is reversed within its own range, which keeps `ends` valid.
        if (area < 0.0) {
            begin = 0;
            for (std::size_t end : ends) {
                std::reverse(points.begin() + static_cast<std::ptrdiff_t>(begin),
                             points.begin() + static_cast<std::ptrdiff_t>(end));
                begin = end;
            }
        }
        return true;
    }

private:
    // Feeds the contours to GLU while the callbacks append the result to `out`, which the caller
    // must have emptied. With `ends` given, it receives the point count reached after each loop;
    // fill passes null because triangles need no ends.
    bool run(const GlyphOutline& glyph, std::vector<OutlinePoint>& out, std::vector<std::size_t>* ends)
    {
        // The tessellator keeps pointers to the coordinates until the polygon ends.
        input_.resize(glyph.points.size());
        for (std::size_t i = 0; i < glyph.points.size(); ++i)
            input_[i] = {glyph.points[i].x, glyph.points[i].y, 0.0};
        combined_.clear();
        out_ = &out;
        ends_ = ends;
        failed_ = false;

        gluTessBeginPolygon(tess_, this);
        std::size_t begin = 0;
        for (std::size_t end : glyph.contourEnds) {
            gluTessBeginContour(tess_);
            // The same address serves as the coordinates and as the vertex's own data, so onVertex
            // gets back a pointer to an x, y, z triple.
            for (std::size_t i = begin; i < end; ++i)
                gluTessVertex(tess_, input_[i].data(), input_[i].data());
            gluTessEndContour(tess_);
            begin = end;
        }
        gluTessEndPolygon(tess_);
        // GLU may hold back its callbacks until gluTessEndPolygon, so failed_ is final only after
        // that call.
        return !failed_;
    }

    static GlyphTessellator& self(void* data) { return *static_cast<GlyphTessellator*>(data); }

    static void GLAPIENTRY onBegin(GLenum, void*) {}

    // Outline points and those made by onCombine share the layout of three doubles, so both are
    // read alike.
    static void GLAPIENTRY onVertex(void* vertex, void* data)
    {
        const auto* xyz = static_cast<const GLdouble*>(vertex);
        self(data).out_->push_back({xyz[0], xyz[1]});
    }

    // Ends are running totals: a loop of 4 points followed by one of 3 gives 4 and 7.
    static void GLAPIENTRY onEnd(void* data)
    {
        GlyphTessellator& t = self(data);
        if (t.ends_)
            t.ends_->push_back(t.out_->size());
    }

    static void GLAPIENTRY onEdgeFlag(GLboolean, void*) {}

    // GLU calls this where contours cross or points coincide and it needs a new vertex. Only the
    // position matters here, so the neighbouring vertices and their weights are ignored. The
    // vertex must last until the polygon ends, hence its place in combined_.
    static void GLAPIENTRY onCombine(GLdouble coords[3], void* [4], GLfloat[4], void** outData, void* data)
    {
        GlyphTessellator& t = self(data);
        t.combined_.push_back({coords[0], coords[1], coords[2]});
        *outData = t.combined_.back().data();
    }

    static void GLAPIENTRY onError(GLenum, void* data) { self(data).failed_ = true; }

    GLUtesselator* tess_;
    std::vector<std::array<GLdouble, 3>> input_;
    std::deque<std::array<GLdouble, 3>> combined_;  // addresses stay valid as it grows
    std::vector<OutlinePoint>* out_ = nullptr;
    std::vector<std::size_t>* ends_ = nullptr;
    bool failed_ = false;
};

// A glyph spanning x 0.1 to 0.6 and y -0.2 to 0.7 has a black box of 0.5 by 0.9 with its origin at
// (0.1, 0.7).
GlyphListMetrics metricsOf(const GlyphOutline& glyph)
{
    GlyphListMetrics m;
    m.blackBoxX = static_cast<float>(glyph.maxX - glyph.minX);
    m.blackBoxY = static_cast<float>(glyph.maxY - glyph.minY);
    m.originX = static_cast<float>(glyph.minX);
    m.originY = static_cast<float>(glyph.maxY);
    m.cellIncX = static_cast<float>(glyph.advanceX);
    m.cellIncY = static_cast<float>(glyph.advanceY);
    return m;
}

void emitFaces(const std::vector<OutlinePoint>& triangles, float depth)
{
    glBegin(GL_TRIANGLES);
    glNormal3f(0.0f, 0.0f, 1.0f);
    for (const OutlinePoint& p : triangles)
        glVertex3f(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
    if (depth > 0.0f) {
        // The back face looks along -z, so each triangle turns the other way.
        glNormal3f(0.0f, 0.0f, -1.0f);
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            for (std::size_t k : {i, i + 2, i + 1})
                glVertex3f(static_cast<float>(triangles[k].x), static_cast<float>(triangles[k].y), -depth);
        }
    }
    glEnd();
}

// One quad per boundary edge, facing outwards, counter-clockwise seen from outside.
void emitWalls(const std::vector<OutlinePoint>& points, const std::vector<std::size_t>& ends, float depth)
{
    glBegin(GL_QUADS);
    std::size_t begin = 0;
    for (std::size_t end : ends) {
        for (std::size_t i = begin; i < end; ++i) {
            const OutlinePoint p = points[i];
            // The last point of a loop joins the first of the same loop: with begin 4 and end 7,
            // point 6 connects to point 4.
            const OutlinePoint q = points[i + 1 < end ? i + 1 : begin];
            const double dx = q.x - p.x;
            const double dy = q.y - p.y;
            const double length = std::hypot(dx, dy);
            // Coinciding points have no direction, and the normal below would divide by zero.
            if (length == 0.0)
                continue;
            // The edge direction turned right by 90 degrees. It points outwards because boundary
            // leaves the filled side on the left: an edge from (0,0) to (1,0) with the fill above
            // it gets (0, -1, 0).
            glNormal3f(static_cast<float>(dy / length), static_cast<float>(-dx / length), 0.0f);
            glVertex3f(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
            glVertex3f(static_cast<float>(p.x), static_cast<float>(p.y), -depth);
            glVertex3f(static_cast<float>(q.x), static_cast<float>(q.y), -depth);
            glVertex3f(static_cast<float>(q.x), static_cast<float>(q.y), 0.0f);
        }
        begin = end;
    }
    glEnd();
}

}  // namespace

bool useFontOutlines(DeviceContextHandle, const FontRequest& request, std::uint32_t listBase, int count,
                     float depth, GlyphListMetrics* metrics)
{
    // Cleared before anything can fail, so that an early return leaves zeros. `metrics` must have
    // room for `count` records.
    for (int code = 0; code < count; ++code) metrics[code] = GlyphListMetrics{};
    const std::unique_ptr<OutlineFont> font = OutlineFont::open(request);
    if (!font)
        return false;
    GlyphTessellator tessellator;
    GlyphOutline glyph;
    std::vector<OutlinePoint> triangles;
    std::vector<OutlinePoint> loops;
    std::vector<std::size_t> loopEnds;
    const bool extruded = depth > 0.0f;
    for (int code = 0; code < count; ++code) {
        // The cast keeps the low eight bits, so codes from 256 on repeat the glyphs from 0.
        if (!font->glyph(static_cast<unsigned char>(code), glyph))
            continue;
        metrics[code] = metricsOf(glyph);
        // A glyph the tessellator fails on keeps only its advance, so a string still sets.
        const bool shaped = tessellator.ok() && tessellator.fill(glyph, triangles) &&
                            (!extruded || tessellator.boundary(glyph, loops, loopEnds));
        glNewList(listBase + static_cast<std::uint32_t>(code), GL_COMPILE);
        if (shaped && !triangles.empty()) {
            emitFaces(triangles, depth);
            if (extruded)
                emitWalls(loops, loopEnds, depth);
        }
        // Recorded in the list, so calling it moves the current matrix on to where the next glyph
        // starts. A glyph without triangles, such as a space, still advances.
        glTranslatef(metrics[code].cellIncX, metrics[code].cellIncY, 0.0f);
        glEndList();
    }
    return true;
}

}  // namespace platform
