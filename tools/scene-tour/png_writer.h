// Writes packed 8-bit RGB pictures as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scene_tour {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, rows top to bottom
};

// False (and no file left behind) when the picture is empty or the file cannot be written.
bool writePng(const RgbImage& image, const std::string& path);

}  // namespace scene_tour
