// Text between the bytes it is handed over in and code points.
#pragma once

#include <string>

namespace platform {

// The code points of a zero-terminated string: each well-formed UTF-8 sequence gives its
// code point, and every byte that is not part of one is read as Windows-1252, so a text
// written in the system's 8-bit code page still reads right. A null text is empty.
std::u32string decodeText(const char* text);

// The code points as UTF-8.
std::string toUtf8(const std::u32string& text);

}  // namespace platform
