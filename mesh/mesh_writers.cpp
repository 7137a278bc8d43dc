/*
 * Writes triangle meshes to an open stream as OBJ, ASCII PLY or binary STL. One set of writers
 * takes the drawn triangles, giving each corner its own vertex; the other takes a welded mesh,
 * whose OBJ and PLY faces refer to shared positions by index. Each writer puts out a header or
 * comment first, with counts taken from the container sizes, and then the body in the order the
 * format expects. The first failed write returns false and leaves the partial output in the
 * stream. The stream is neither flushed nor closed here, so an error that shows up only at that
 * point is for the caller to detect.
 */
#include "mesh/mesh_writers.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "metaballs/LUMO_MetaBalls.h"

namespace metaball_mesh {

namespace {

// Nine significant digits are enough to read back exactly the same float.
bool printVector(std::FILE* out, const char* tag, const float* v)
{
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%s %.9g %.9g %.9g\n", tag, static_cast<double>(v[0]),
                                static_cast<double>(v[1]), static_cast<double>(v[2]));
    // snprintf returns the length it wanted, not the length it stored. A result of 128 or more
    // means the line was cut, and it is then refused instead of written incomplete.
    return n > 0 && static_cast<std::size_t>(n) < sizeof line && std::fputs(line, out) >= 0;
}

// Scales a level to 0..255, rounding halves away from zero: 0.5 gives 127.5 and so 128, 1.2 gives
// 306 and is held at 255, and -0.1 gives 0.
int greyByte(float level)
{
    const double scaled = std::round(static_cast<double>(level) * 255.0);
    // Written as a negated comparison because every ordered comparison with NaN is false. Both
    // limits are tested before the cast, since converting a NaN or an out-of-range double to int
    // is undefined.
    if (!(scaled > 0.0))
        return 0;  // also NaN
    return scaled >= 255.0 ? 255 : static_cast<int>(scaled);
}

// Shifting picks the bytes by value, so the result does not depend on the machine's own byte
// order: 0x01020304 is stored as 04 03 02 01.
void putLittleEndian32(unsigned char* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

void putFloat(unsigned char* p, float value)
{
    std::uint32_t bits;
    // memcpy reads the float's bit pattern without breaking the aliasing rules. With IEEE floats
    // 1.0 has the bits 0x3F800000 and is stored as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    putLittleEndian32(p, bits);
}

bool writeStlHeader(std::FILE* out, const char* text, std::size_t count)
{
    // The 80 bytes of text and the 4-byte count go out in one write. Zero-filling pads a short
    // text.
    unsigned char header[84] = {};
    // The limit of 80 includes the terminating zero, so at most 79 characters are kept, a longer
    // text is cut, and the count at offset 80 is not touched.
    std::snprintf(reinterpret_cast<char*>(header), 80, "%s", text);
    putLittleEndian32(header + 80, static_cast<std::uint32_t>(count));
    return std::fwrite(header, 1, sizeof header, out) == sizeof header;
}

bool writeStlFacet(std::FILE* out, const float* normal, const float* const vertex[3])
{
    // A facet is 12 bytes of normal, 36 of vertices and 2 of attribute. It is filled by offset
    // because a struct with the same fields would usually be padded to 52 bytes.
    unsigned char facet[50] = {};
    for (int i = 0; i < 3; ++i) putFloat(facet + 4 * i, normal[i]);
    for (int k = 0; k < 3; ++k) {
        // Vertex k starts at 12 + 12k. The last component (k = 2, i = 2) lands at offset 44 and
        // ends at 48, leaving the two attribute bytes at zero.
        for (int i = 0; i < 3; ++i) putFloat(facet + 12 + 12 * k + 4 * i, vertex[k][i]);
    }
    return std::fwrite(facet, 1, sizeof facet, out) == sizeof facet;
}

// The comment line on left-out triangles, empty when there were none.
std::string nonFiniteNote(const MeshNotes& notes)
{
    if (notes.nonFinite == 0)
        return {};
    return std::to_string(notes.nonFinite) + " triangles left out: a coordinate or normal was not finite";
}

// A shorter wording for STL's small header. It begins with a comma because it is appended to other
// text, as in ", 3 non-finite left out".
std::string stlNonFiniteNote(const MeshNotes& notes)
{
    return notes.nonFinite == 0 ? std::string()
                                : ", " + std::to_string(notes.nonFinite) + " non-finite left out";
}

// An empty note writes nothing and counts as success. The tag is the format's own comment marker,
// "#" for OBJ and "comment" for PLY.
bool writeNonFiniteComment(std::FILE* out, const char* tag, const MeshNotes& notes)
{
    const std::string note = nonFiniteNote(notes);
    return note.empty() || std::fprintf(out, "%s %s\n", tag, note.c_str()) >= 0;
}

}  // namespace

bool writeObj(std::FILE* out, const std::vector<MeshTriangle>& triangles, const MeshNotes& notes)
{
    if (std::fprintf(out, "# metaball surface: %zu triangles\n", triangles.size()) < 0 ||
        !writeNonFiniteComment(out, "#", notes))
        return false;
    std::size_t index = 0;
    for (const MeshTriangle& t : triangles) {
        for (const float* v : t.vertex) {
            if (!printVector(out, "v", v))
                return false;
        }
        if (!printVector(out, "vn", t.normal))
            return false;
        ++index;
        // OBJ numbers vertices from 1 across the whole file. The second triangle has index 2, so
        // first is 4: its corners are vertices 4, 5 and 6, and all three use normal 2.
        const std::size_t first = 3 * index - 2;
        if (std::fprintf(out, "f %zu//%zu %zu//%zu %zu//%zu\n", first, index, first + 1, index, first + 2,
                         index) < 0)
            return false;
    }
    return true;
}

bool writePly(std::FILE* out, const std::vector<MeshTriangle>& triangles, const MeshNotes& notes)
{
    if (std::fputs("ply\nformat ascii 1.0\ncomment metaball surface\n", out) < 0 ||
        !writeNonFiniteComment(out, "comment", notes))
        return false;
    // A PLY reader relies on these counts to know where the vertex lines end and the faces begin,
    // so the loops below must write exactly 3 vertex lines and 1 face line per triangle.
    if (std::fprintf(out,
                     "element vertex %zu\n"
                     "property float x\nproperty float y\nproperty float z\n"
                     "property uchar red\nproperty uchar green\nproperty uchar blue\n"
                     "element face %zu\nproperty list uchar int vertex_indices\nend_header\n",
                     3 * triangles.size(), triangles.size()) < 0)
        return false;
    for (const MeshTriangle& t : triangles) {
        for (int k = 0; k < 3; ++k) {
            const int grey = greyByte(t.grey[k]);
            char line[160];
            const int n = std::snprintf(
                line, sizeof line, "%.9g %.9g %.9g %d %d %d\n", static_cast<double>(t.vertex[k][0]),
                static_cast<double>(t.vertex[k][1]), static_cast<double>(t.vertex[k][2]), grey, grey, grey);
            if (n <= 0 || static_cast<std::size_t>(n) >= sizeof line || std::fputs(line, out) < 0)
                return false;
        }
    }
    // Faces need a second pass because PLY data follows the element order of the header. Indices
    // count from 0 here, unlike OBJ: triangle 1 is written as "3 3 4 5", where the leading 3 is
    // the number of corners.
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (std::fprintf(out, "3 %zu %zu %zu\n", 3 * i, 3 * i + 1, 3 * i + 2) < 0)
            return false;
    }
    return true;
}

bool writeStl(std::FILE* out, const std::vector<MeshTriangle>& triangles, const MeshNotes& notes)
{
    const std::string header = "binary STL: metaball surface" + stlNonFiniteNote(notes);
    if (!writeStlHeader(out, header.c_str(), triangles.size()))
        return false;
    for (const MeshTriangle& t : triangles) {
        // Passing three pointers lets writeStlFacet serve both this layout and the welded one,
        // whose corners are scattered through the position array.
        const float* const vertex[3] = {t.vertex[0], t.vertex[1], t.vertex[2]};
        if (!writeStlFacet(out, t.normal, vertex))
            return false;
    }
    return true;
}

// normals may be null, which leaves out the "vn" lines and the normal references. Otherwise it
// must hold one entry per position in the same order, because a face uses one index for both.
bool writeWeldedObj(std::FILE* out, const WeldedMesh& mesh, const std::vector<std::array<float, 3>>* normals,
                    const MeshNotes& notes)
{
    if (std::fprintf(out,
                     "# metaball surface: %zu triangles, %zu shared vertices, %llu degenerate triangles "
                     "dropped\n# %s\n",
                     mesh.triangles.size(), mesh.positions.size(),
                     static_cast<unsigned long long>(mesh.degenerate), notes.units.c_str()) < 0 ||
        !writeNonFiniteComment(out, "#", notes))
        return false;
    for (const auto& p : mesh.positions) {
        if (!printVector(out, "v", p.data()))
            return false;
    }
    if (normals) {
        for (const auto& n : *normals) {
            if (!printVector(out, "vn", n.data()))
                return false;
        }
    }
    for (const auto& t : mesh.triangles) {
        // Mesh indices count from 0 and OBJ from 1, so 0, 1, 2 becomes 1, 2, 3. Adding in size_t
        // keeps the largest 32-bit index from wrapping to 0 where size_t is wider.
        const std::size_t a = t[0] + std::size_t{1}, b = t[1] + std::size_t{1}, c = t[2] + std::size_t{1};
        const int n = normals ? std::fprintf(out, "f %zu//%zu %zu//%zu %zu//%zu\n", a, a, b, b, c, c)
                              : std::fprintf(out, "f %zu %zu %zu\n", a, b, c);
        if (n < 0)
            return false;
    }
    return true;
}

bool writeWeldedPly(std::FILE* out, const WeldedMesh& mesh, const std::vector<std::array<float, 3>>* normals,
                    const MeshNotes& notes)
{
    if (std::fprintf(out,
                     "ply\nformat ascii 1.0\ncomment metaball surface, %llu degenerate triangles dropped\n"
                     "comment %s\n",
                     static_cast<unsigned long long>(mesh.degenerate), notes.units.c_str()) < 0 ||
        !writeNonFiniteComment(out, "comment", notes))
        return false;
    // The %s receives either the three normal properties or nothing. Their place between position
    // and colour must match the order in which the vertex lines below are put together.
    if (std::fprintf(out,
                     "element vertex %zu\n"
                     "property float x\nproperty float y\nproperty float z\n%s"
                     "property uchar red\nproperty uchar green\nproperty uchar blue\n"
                     "element face %zu\nproperty list uchar int vertex_indices\nend_header\n",
                     mesh.positions.size(),
                     normals ? "property float nx\nproperty float ny\nproperty float nz\n" : "",
                     mesh.triangles.size()) < 0)
        return false;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const auto& p = mesh.positions[i];
        // The grey level is computed from the welded position itself, whereas writePly takes it
        // from the level stored with each triangle corner.
        const int grey = greyByte(metaballs::smoothColorLevel(TGLVector{p[0], p[1], p[2]}));
        char line[256];
        int n = std::snprintf(line, sizeof line, "%.9g %.9g %.9g", static_cast<double>(p[0]),
                              static_cast<double>(p[1]), static_cast<double>(p[2]));
        // n is the running length of the line. Each further piece is added only if everything so
        // far fitted, which keeps line + n inside the buffer and the remaining size above zero:
        // after 40 characters the next piece starts at offset 40 with 216 bytes left.
        if (normals && n > 0 && static_cast<std::size_t>(n) < sizeof line) {
            const auto& v = (*normals)[i];
            n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), " %.9g %.9g %.9g",
                               static_cast<double>(v[0]), static_cast<double>(v[1]),
                               static_cast<double>(v[2]));
        }
        if (n > 0 && static_cast<std::size_t>(n) < sizeof line)
            n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), " %d %d %d\n", grey, grey,
                               grey);
        // This one test catches a cut in any of the pieces, because an overflow leaves n at or
        // above the buffer size and the later steps are skipped.
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof line || std::fputs(line, out) < 0)
            return false;
    }
    for (const auto& t : mesh.triangles) {
        // The braces make the compiler reject an index type that does not fit unsigned, which is
        // what %u expects.
        if (std::fprintf(out, "3 %u %u %u\n", unsigned{t[0]}, unsigned{t[1]}, unsigned{t[2]}) < 0)
            return false;
    }
    return true;
}

bool writeWeldedStl(std::FILE* out, const WeldedMesh& mesh, const MeshNotes& notes)
{
    // The left-out note comes last, so it is the first part to be cut at 79 characters. With the
    // default "grid units" the text before it takes 48, and ", 3 non-finite left out" brings it to
    // 71.
    const std::string header =
        "binary STL: metaball surface, welded, " + notes.shortUnits + stlNonFiniteNote(notes);
    if (!writeStlHeader(out, header.c_str(), mesh.triangles.size()))
        return false;
    // Counted by index because faceNormals runs parallel to triangles and must hold an entry for
    // each of them.
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
        const auto& t = mesh.triangles[i];
        const float* const vertex[3] = {mesh.positions[t[0]].data(), mesh.positions[t[1]].data(),
                                        mesh.positions[t[2]].data()};
        if (!writeStlFacet(out, mesh.faceNormals[i].data(), vertex))
            return false;
    }
    return true;
}

}  // namespace metaball_mesh
