// Character codes of the ANSI code page (Windows-1252) as Unicode code points.
#pragma once

namespace platform {

// The code point of a Windows-1252 character code. Codes 0x80-0x9F follow the
// code page's table; the five codes it leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) and every other code map to the code point of the same number,
// as Windows' own conversion of the code page does.
char32_t cp1252ToUnicode(unsigned char code);

}  // namespace platform
