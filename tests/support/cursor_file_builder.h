// Xcursor and animated cursor (.ani) files made by the tests, valid or hostile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bitmap_tests {

struct XcursorImageContents {
    std::uint32_t nominalSize = 32;
    std::uint32_t width = 32;
    std::uint32_t height = 32;
    std::uint32_t hotX = 0;
    std::uint32_t hotY = 0;
    std::uint32_t delay = 0;  // milliseconds
    // Premultiplied 0xAARRGGBB, rows top first; empty: every pixel `fill`.
    std::vector<std::uint32_t> argb;
    std::uint32_t fill = 0xFF204080;
};

// An Xcursor file with one table entry and one image chunk per image, in order.
std::vector<std::uint8_t> buildXcursor(const std::vector<XcursorImageContents>& images);

// An Xcursor file whose `entries` table entries all point at the one image chunk.
std::vector<std::uint8_t> buildXcursorSharingOneImage(const XcursorImageContents& image, std::size_t entries);

struct AniContents {
    // Each a whole .cur or .ico file.
    std::vector<std::vector<std::uint8_t>> frames;
    // The frame count the header states; 0: frames.size().
    std::uint32_t frameCount = 0;
    // Steps the header states; 0: as many as frames.
    std::uint32_t steps = 0;
    std::uint32_t defaultRate = 6;        // sixtieths of a second
    std::vector<std::uint32_t> rates;     // a "rate" chunk when not empty
    std::vector<std::uint32_t> sequence;  // a "seq " chunk when not empty
    bool iconFrames = true;               // the header's AF_ICON flag
};

// A RIFF "ACON" file: "anih", then "rate" and "seq " as given, then the "fram" list.
std::vector<std::uint8_t> buildAni(const AniContents& contents);

}  // namespace bitmap_tests
