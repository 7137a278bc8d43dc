/*
 * Writes triangles as drawn in three file formats, in the order given and with three vertices of
 * their own per triangle. The text formats print numbers with enough digits to restore the floats,
 * while STL is assembled byte by byte, so its bytes do not depend on the machine's byte order.
 * Writing stops at the first failure, which leaves a partial output for the caller to discard.
 * Success means that the stream took the data; the caller still has to flush it.
 */
#include "mesh_writers.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace metaball_mesh {

namespace {

// Nine significant digits bring back the same float when read. A line cut short by the buffer
// counts as a failure rather than being written.
bool printVector(std::FILE* out, const char* tag, const float* v)
{
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%s %.9g %.9g %.9g\n", tag, static_cast<double>(v[0]),
                                static_cast<double>(v[1]), static_cast<double>(v[2]));
    return n > 0 && static_cast<std::size_t>(n) < sizeof line && std::fputs(line, out) >= 0;
}

int greyByte(float level)
{
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128. Both ends are clamped before the
    // conversion to int, which is undefined for NaN or a value out of range.
    const double scaled = std::round(static_cast<double>(level) * 255.0);
    if (!(scaled > 0.0))
        return 0;  // also NaN
    return scaled >= 255.0 ? 255 : static_cast<int>(scaled);
}

void putLittleEndian32(unsigned char* p, std::uint32_t value)
{
    // Lowest byte first: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

void putFloat(unsigned char* p, float value)
{
    std::uint32_t bits;
    // Copies the bits, since reading a float through an integer pointer would break the aliasing
    // rules.
    std::memcpy(&bits, &value, sizeof bits);
    putLittleEndian32(p, bits);
}

}  // namespace

bool writeObj(std::FILE* out, const std::vector<MeshTriangle>& triangles)
{
    if (std::fprintf(out, "# metaball surface: %zu triangles\n", triangles.size()) < 0)
        return false;
    std::size_t index = 0;
    for (const MeshTriangle& t : triangles) {
        for (const float* v : t.vertex) {
            if (!printVector(out, "v", v))
                return false;
        }
        if (!printVector(out, "vn", t.normal))
            return false;
        // OBJ counts from 1, so the index is raised before use. The second triangle has index 2
        // and first 3 * 2 - 2 = 4, giving "f 4//2 5//2 6//2".
        ++index;
        const std::size_t first = 3 * index - 2;
        if (std::fprintf(out, "f %zu//%zu %zu//%zu %zu//%zu\n", first, index, first + 1, index, first + 2,
                         index) < 0)
            return false;
    }
    return true;
}

bool writePly(std::FILE* out, const std::vector<MeshTriangle>& triangles)
{
    // The vertex rows below must keep the order of these properties: position, then the three
    // colours.
    if (std::fprintf(out,
                     "ply\nformat ascii 1.0\ncomment metaball surface\nelement vertex %zu\n"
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
    // PLY counts vertices from 0, so the second triangle is "3 3 4 5"; the leading 3 is the length
    // of the list.
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (std::fprintf(out, "3 %zu %zu %zu\n", 3 * i, 3 * i + 1, 3 * i + 2) < 0)
            return false;
    }
    return true;
}

bool writeStl(std::FILE* out, const std::vector<MeshTriangle>& triangles)
{
    // 80 bytes of text and 4 for the count. The limit of 80 below keeps the text out of the count,
    // and the bytes after it stay zero.
    unsigned char header[84] = {};
    std::snprintf(reinterpret_cast<char*>(header), 80, "binary STL: metaball surface");
    putLittleEndian32(header + 80, static_cast<std::uint32_t>(triangles.size()));
    if (std::fwrite(header, 1, sizeof header, out) != sizeof header)
        return false;
    for (const MeshTriangle& t : triangles) {
        // 12 bytes of normal, 36 of vertices and 2 of attribute. The last coordinate starts at 12
        // + 24 + 8 = 44 and ends before byte 48, so the attribute keeps its zeros.
        unsigned char facet[50] = {};
        for (int i = 0; i < 3; ++i) putFloat(facet + 4 * i, t.normal[i]);
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < 3; ++i) putFloat(facet + 12 + 12 * k + 4 * i, t.vertex[k][i]);
        }
        if (std::fwrite(facet, 1, sizeof facet, out) != sizeof facet)
            return false;
    }
    return true;
}

}  // namespace metaball_mesh
