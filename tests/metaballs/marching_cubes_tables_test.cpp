/*
 * Checks the two marching-cubes lookup tables without drawing anything. A checksum over the whole
 * TriangleTable reacts to a change in any entry, while the counts, the edge sum and the
 * spelled-out rows help to tell what changed. EdgeTable is then tied to TriangleTable, so the two
 * cannot disagree on an edge that a triangle uses.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "metaballs/LUMO_MetaBalls.h"

namespace {

// Starting from all ones and inverting at the end gives the common reflected CRC-32, so an empty
// input yields 0.
std::uint32_t crc32(const std::vector<unsigned char>& bytes)
{
    std::uint32_t table[256];
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Counts entries up to the first -1, so the row must hold one. Three edges make a triangle: row 3
// with its six edges gives 2.
int trianglesInRow(int row)
{
    int length = 0;
    while (TriangleTable[row][length] != -1) ++length;
    return length / 3;
}

TEST(TriangleTable, MatchesThePublishedTableAsAWhole)
{
    std::vector<unsigned char> bytes;
    long long edgeSum = 0;
    int rowsByCount[6] = {};
    int total = 0;
    for (int i = 0; i < 256; ++i) {
        for (int j = 0; j < 16; ++j) {
            const auto value = static_cast<std::uint32_t>(TriangleTable[i][j]);
            // Shifting takes the low byte first on any machine, so the checksum does not depend on
            // byte order; -1 becomes four 0xFF bytes.
            for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<unsigned char>(value >> (8 * b)));
            if (TriangleTable[i][j] >= 0)
                edgeSum += TriangleTable[i][j];
        }
        EXPECT_EQ(TriangleTable[i][15], -1) << "row " << i;
        const int count = trianglesInRow(i);
        // Fatal, because count indexes rowsByCount, which has room for 0 to 5.
        ASSERT_LE(count, 5) << "row " << i;
        ++rowsByCount[count];
        total += count;
    }
    EXPECT_EQ(crc32(bytes), 0xE39B418Bu);
    EXPECT_EQ(total, 820);
    EXPECT_EQ(edgeSum, 13470);
    const int expectedRows[6] = {2, 16, 50, 80, 76, 32};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(rowsByCount[n], expectedRows[n]) << n << " triangles";
}

TEST(TriangleTable, HoldsThePublishedRows)
{
    const struct {
        int row;
        std::vector<int> edges;
    } cases[] = {
        {0, {}},
        {1, {0, 8, 3}},
        {2, {0, 1, 9}},
        {3, {1, 8, 3, 9, 8, 1}},
        {4, {1, 2, 10}},
        {6, {9, 2, 10, 0, 2, 9}},
        {7, {2, 8, 3, 2, 10, 8, 10, 9, 8}},
        {9, {0, 11, 2, 8, 11, 0}},
        {15, {9, 8, 10, 10, 8, 11}},
        {105, {0, 8, 2, 2, 8, 11, 4, 9, 10, 4, 10, 6}},
        {128, {7, 6, 11}},
        {254, {0, 3, 8}},
        {255, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> row;
        for (int j = 0; TriangleTable[c.row][j] != -1; ++j) row.push_back(TriangleTable[c.row][j]);
        EXPECT_EQ(row, c.edges) << "row " << c.row;
    }
}

TEST(EdgeTable, FollowsFromTheCornersOfEachEdge)
{
    const int firstEntries[8] = {0x000, 0x109, 0x203, 0x30A, 0x406, 0x50F, 0x605, 0x70C};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(EdgeTable[i], firstEntries[i]) << i;
    int largest = 0;
    for (int i = 0; i < 256; ++i) {
        // Swapping inside and outside corners cuts the same edges, so rows such as 1 and 254 share
        // a mask.
        EXPECT_EQ(EdgeTable[i], EdgeTable[255 - i]) << i;
        if (EdgeTable[i] > largest)
            largest = EdgeTable[i];
        // Row 1 uses edges 0, 8 and 3, and its mask 0x109 has bits 0, 3 and 8 set.
        for (int j = 0; TriangleTable[i][j] != -1; ++j)
            EXPECT_TRUE(EdgeTable[i] & (1 << TriangleTable[i][j])) << "row " << i << " edge " << j;
    }
    EXPECT_EQ(EdgeTable[0], 0);
    EXPECT_EQ(EdgeTable[255], 0);
    EXPECT_EQ(largest, 0xFFF);
}

}  // namespace
