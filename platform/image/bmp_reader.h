// Reader for Windows BMP files: core (12-byte) and info headers of 40, 52, 56, 108 and 124
// bytes; 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed, RLE8, RLE4 and bit-field pixels;
// either row order. The data is untrusted: anything malformed gives false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/image/dib.h"

namespace platform {

// Decodes a whole BMP file held in memory. `out` is written only on success.
bool readBmp(const std::uint8_t* data, std::size_t size, Dib& out);

// Decodes the colour image of an icon or cursor picture: a bitmap header, colour table and
// pixels with no file header, the header's height counting the colour image and the 1-bit mask
// stored after it. `maskOffset` receives where that mask begins.
bool readIconDib(const std::uint8_t* data, std::size_t size, Dib& out, std::size_t& maskOffset);

// Reads and decodes the BMP file at `path`. False when the file cannot be read or is malformed.
bool readBmpFile(const std::string& path, Dib& out);

// Reads a whole file into `out`, refusing files larger than `maxBytes`.
bool readWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& out);

}  // namespace platform
