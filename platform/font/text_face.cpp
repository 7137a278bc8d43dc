/*
 * Measures and draws text with a FreeType face chosen by matchFont. Opening fixes the pixel size;
 * the other methods then load one character at a time into the face's single glyph slot, so each
 * load replaces the last and calls on one object must not overlap. FreeType gives advances and
 * metrics in 64ths of a pixel, hence the shifts by 6.
 */
#include "platform/font/text_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>

#include "platform/font/font_match.h"

namespace platform {
namespace {

// Made on first use and shared by the faces; a failure is kept as null, so no later call tries
// again.
FT_Library library()
{
    static FT_Library shared = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return shared;
}

}  // namespace

struct TextFace::FaceRecord {
    FT_Face face = nullptr;
};

std::unique_ptr<TextFace> TextFace::open(double pixelSize, int weight)
{
    FontRequest request;
    request.weight = weight;
    request.pixelHeight = pixelSize;
    const std::optional<FontMatch> match = matchFont(request);
    if (!match || library() == nullptr)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library(), match->file.c_str(), match->faceIndex, &face) != 0)
        return nullptr;
    std::unique_ptr<TextFace> made(new TextFace);
    made->face_ = std::make_unique<FaceRecord>();
    made->face_->face = face;
    // Rounded to a whole size of at least 1: 12.5 becomes 13, 0.2 becomes 1.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(pixelSize, 1.0) + 0.5));
    made->ascent_ = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    // The descender is normally negative, so it is negated before rounding up: -200 gives 263 >> 6
    // = 4.
    made->descent_ = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    return made;
}

// FaceRecord has no destructor of its own, so the FreeType face must be released here.
TextFace::~TextFace()
{
    if (face_ != nullptr && face_->face != nullptr)
        FT_Done_Face(face_->face);
}

int TextFace::advance(const std::u32string& text)
{
    FT_Pos total = 0;
    for (const char32_t c : text) {
        if (FT_Load_Char(face_->face, c, FT_LOAD_DEFAULT) == 0)
            total += face_->face->glyph->advance.x;
    }
    // Rounded once for the whole text: three advances of 90 give 302 >> 6 = 4, where rounding each
    // would give 3.
    return static_cast<int>(std::min<FT_Pos>((total + 32) >> 6, INT_MAX));
}

GlyphMetrics TextFace::glyph(char32_t c)
{
    GlyphMetrics metrics;
    FT_Face face = face_->face;
    // FT_Load_Char alone can succeed with the missing-glyph picture, so the index is checked
    // first.
    metrics.exists = FT_Get_Char_Index(face, c) != 0 && FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0;
    if (metrics.exists) {
        metrics.width = static_cast<int>((face->glyph->metrics.width + 63) >> 6);
        metrics.height = static_cast<int>((face->glyph->metrics.height + 63) >> 6);
        metrics.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    return metrics;
}

Rect TextFace::ink(const std::u32string& text)
{
    // Starts inside out; text without inked pixels leaves it so and yields an empty Rect.
    Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    FT_Pos pen = 0;
    for (const char32_t c : text) {
        if (FT_Load_Char(face_->face, c, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face_->face->glyph;
        if (glyph->bitmap.width > 0 && glyph->bitmap.rows > 0) {
            const int left = static_cast<int>(pen >> 6) + glyph->bitmap_left;
            box.left = std::min(box.left, left);
            // bitmap_top counts upwards from the baseline, while y in the box grows downwards from
            // it.
            box.top = std::min(box.top, -glyph->bitmap_top);
            box.right = std::max(box.right, left + static_cast<int>(glyph->bitmap.width));
            box.bottom = std::max(box.bottom, -glyph->bitmap_top + static_cast<int>(glyph->bitmap.rows));
        }
        pen += glyph->advance.x;
    }
    return box.left <= box.right ? box : Rect{};
}

void TextFace::write(Picture& picture, int x, int y, const std::u32string& text, std::uint32_t rgb,
                     const Rect& clip)
{
    FT_Pos pen = static_cast<FT_Pos>(x) << 6;
    for (const char32_t c : text) {
        if (FT_Load_Char(face_->face, c, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face_->face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int left = static_cast<int>(pen >> 6) + glyph->bitmap_left;
        const int top = y - glyph->bitmap_top;
        // Glyphs in other bitmap formats are not drawn, but still move the pen.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                // The pitch may be negative, so the row is made signed before multiplying.
                const unsigned char* coverage =
                    bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                for (unsigned column = 0; column < bitmap.width; ++column)
                    picture.blend(left + static_cast<int>(column), top + static_cast<int>(row),
                                  coverage[column], rgb, clip);
            }
        }
        pen += glyph->advance.x;
    }
}

}  // namespace platform
