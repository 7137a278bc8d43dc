// What a caller asks of an outline font, in the terms of a logical font.
#pragma once

namespace platform {

struct FontRequest {
    int weight = 400;  // OpenType weight class: 400 regular, 700 bold
    bool italic = false;
    // Carried with the request; glyph outlines never include an underline.
    bool underline = false;
    // Counter-clockwise rotation of the glyphs and of their advance, in tenths of a degree.
    int escapement = 0;
    // Character height asked for, in pixels; the outlines are in em units whatever it is.
    double pixelHeight = 12.0;
};

}  // namespace platform
