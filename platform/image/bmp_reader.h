// Reader for Windows BMP files: core (12-byte) and info headers of 40, 52, 56, 108 and 124
// bytes; 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed, RLE8, RLE4 and bit-field pixels;
// either row order. The data is untrusted: anything malformed is refused with its reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/image/dib.h"

namespace platform {

// Why a picture was not read.
enum class BmpStatus {
    Ok,
    CannotOpen,         // errno tells why
    NotARegularFile,    // a directory, FIFO, socket or device
    FileTooLarge,       // larger than any file of an accepted picture
    ReadFailed,         // errno tells why
    OutOfMemory,        // the decoded picture does not fit in memory
    NotABmp,            // no "BM" signature
    Truncated,          // the data ends before its headers, colour table or pixels do
    UnknownHeader,      // a header size no BMP version has
    BadGeometry,        // a zero size, a negative width, or not one colour plane
    TooLarge,           // beyond kMaxBitmapSide or kMaxBitmapBytes
    UnsupportedFormat,  // a depth, compression or row order not read
    BadPixelOffset,     // the pixels start inside the headers or the colour table
    BadColorTable,      // more colour-table entries than the depth can index
    BadRunLength,       // run-length data that leaves the picture or has no end marker
    IndexOutsideTable,  // a pixel names an entry the colour table lacks
};

// The reason as a phrase that completes "the file ...", e.g. "is not a BMP file".
const char* describeBmpStatus(BmpStatus status);

// Decodes a whole BMP file held in memory. `out` is written only on success.
BmpStatus readBmp(const std::uint8_t* data, std::size_t size, Dib& out);

// Decodes the colour image of an icon or cursor picture: a bitmap header, colour table and
// pixels with no file header, the header's height counting the colour image and the 1-bit mask
// stored after it. `maskOffset` receives where that mask begins.
BmpStatus readIconDib(const std::uint8_t* data, std::size_t size, Dib& out, std::size_t& maskOffset);

// Reads and decodes the BMP file at `path`; only regular files are read.
BmpStatus readBmpFile(const std::string& path, Dib& out);

}  // namespace platform
