// Pixels and text for what the backend draws itself.
#include "platform/wayland/canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "platform/core/message_box_model.h"
#include "platform/font/font_match.h"

namespace platform::wayland {
namespace {

// FreeType starts on the first call and stays up for the process, since open faces depend on the
// library. A failed start is remembered as null and not tried again; TextFace::open then returns
// null.
FT_Library library()
{
    static FT_Library shared = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return shared;
}

// Averages each channel by weight, with 127 added so the division rounds to nearest. White at
// coverage 128 over black gives (255 * 128 + 127) / 255 = 128. Coverage must stay within 0..255,
// or the unsigned 255 - coverage wraps. The result is opaque whatever alpha was underneath.
std::uint32_t mix(std::uint32_t under, std::uint32_t rgb, unsigned coverage)
{
    const auto channel = [&](int shift) {
        const unsigned a = (under >> shift) & 0xFF, b = (rgb >> shift) & 0xFF;
        return ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

}  // namespace

void Canvas::fill(Rect area, std::uint32_t rgb)
{
    // An area beside the canvas or of negative width leaves right below left; ending the row at
    // the larger of the two makes std::fill write nothing.
    const int left = std::max(area.left, 0), right = std::min(area.right, width_);
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, height_); ++y)
        std::fill(pixels_ + static_cast<std::ptrdiff_t>(y) * width_ + left,
                  pixels_ + static_cast<std::ptrdiff_t>(y) * width_ + std::max(right, left),
                  0xFF000000u | rgb);
}

// The four one-pixel edges lie inside area because right and bottom are exclusive. Corners are
// painted twice, which an opaque fill does not show.
void Canvas::frame(Rect area, std::uint32_t rgb)
{
    fill(Rect{area.left, area.top, area.right, area.top + 1}, rgb);
    fill(Rect{area.left, area.bottom - 1, area.right, area.bottom}, rgb);
    fill(Rect{area.left, area.top, area.left + 1, area.bottom}, rgb);
    fill(Rect{area.right - 1, area.top, area.right, area.bottom}, rgb);
}

// Pixels outside the clip or the canvas are dropped here, so fillEllipse and TextFace::draw can
// pass coordinates that are off the edge or negative.
void Canvas::blend(int x, int y, std::uint8_t coverage, std::uint32_t rgb, const Rect& clip)
{
    if (x < std::max(clip.left, 0) || x >= std::min(clip.right, width_) || y < std::max(clip.top, 0) ||
        y >= std::min(clip.bottom, height_) || coverage == 0)
        return;
    std::uint32_t& pixel = pixels_[static_cast<std::ptrdiff_t>(y) * width_ + x];
    pixel = mix(pixel, rgb, coverage);
}

void Canvas::fillEllipse(Rect area, std::uint32_t rgb)
{
    // Four by four samples a pixel.
    const double cx = (area.left + area.right) / 2.0, cy = (area.top + area.bottom) / 2.0;
    const double rx = (area.right - area.left) / 2.0, ry = (area.bottom - area.top) / 2.0;
    // An empty area has no radius to divide by below.
    if (rx <= 0 || ry <= 0)
        return;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in each direction.
                    // Dividing by the radii turns the ellipse into a unit circle, so one
                    // comparison with 1 decides each sample.
                    const double dx = (x + (sx + 0.5) / 4 - cx) / rx, dy = (y + (sy + 0.5) / 4 - cy) / ry;
                    inside += dx * dx + dy * dy <= 1.0 ? 1 : 0;
                }
            }
            // All 16 samples inside give 255, 8 give 127, and none leaves the pixel as it was.
            blend(x, y, static_cast<std::uint8_t>(inside * 255 / 16), rgb, area);
        }
    }
}

// Defined here so that canvas.h needs no FreeType header. TextFace's destructor has to stay in
// this file too, where the type is complete.
struct TextFace::FaceRecord {
    FT_Face face = nullptr;
};

// Returns null at whichever step fails: no font matched, no library, or a file FreeType cannot
// open. The TextFace is made only once the face exists, and owns it from then on.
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
    // Rounds to whole pixels and keeps at least 1, so 13.6 asks for 14. The width of 0 means the
    // same as the height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(pixelSize, 1.0) + 0.5));
    // FreeType measures in 1/64 pixel, and adding 63 before the shift rounds up: 705 becomes 12.
    // The descender is negative below the baseline, so it is negated to store a positive descent.
    made->ascent_ = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    made->descent_ = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    return made;
}

TextFace::~TextFace()
{
    if (face_ != nullptr && face_->face != nullptr)
        FT_Done_Face(face_->face);
}

// Adds up in 1/64 pixel and rounds once at the end, so rounding errors do not grow with the text.
// A character that fails to load adds nothing, just as draw skips it.
int TextFace::advance(const std::u32string& text)
{
    FT_Pos total = 0;
    for (const char32_t c : text) {
        if (FT_Load_Char(face_->face, c, FT_LOAD_DEFAULT) == 0)
            total += face_->face->glyph->advance.x;
    }
    return static_cast<int>((total + 32) >> 6);
}

// bitmap_top counts upwards from the baseline while Rect counts downwards, hence the minus: a top
// of 9 with 11 rows gives -9 to 2. A character that cannot be rendered gives an empty box.
Rect TextFace::ink(char32_t c)
{
    if (FT_Load_Char(face_->face, c, FT_LOAD_RENDER) != 0)
        return Rect{};
    const FT_GlyphSlot glyph = face_->face->glyph;
    return Rect{glyph->bitmap_left, -glyph->bitmap_top,
                glyph->bitmap_left + static_cast<int>(glyph->bitmap.width),
                -glyph->bitmap_top + static_cast<int>(glyph->bitmap.rows)};
}

bool TextFace::writesReadably(double pixelSize, const std::vector<std::u32string>& texts, int maxWidth)
{
    const auto glyph = [this](char32_t c) {
        core::GlyphMetrics metrics;
        FT_Face face = face_->face;
        // Glyph index 0 is the font's missing-character box, which would load without error, so
        // the index is checked first.
        metrics.exists = FT_Get_Char_Index(face, c) != 0 && FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0;
        if (metrics.exists) {
            metrics.width = static_cast<int>((face->glyph->metrics.width + 63) >> 6);
            metrics.height = static_cast<int>((face->glyph->metrics.height + 63) >> 6);
            metrics.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
        }
        return metrics;
    };
    return core::writesReadably(pixelSize, ascent_, descent_, texts, maxWidth, glyph,
                                [this](const std::u32string& text) { return advance(text); });
}

void TextFace::draw(Canvas& canvas, int x, int y, const std::u32string& text, std::uint32_t rgb,
                    const Rect& clip)
{
    // The pen keeps its 1/64 pixel fraction from glyph to glyph and is cut to whole pixels only
    // for placing each bitmap.
    FT_Pos pen = static_cast<FT_Pos>(x) << 6;
    for (const char32_t c : text) {
        if (FT_Load_Char(face_->face, c, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face_->face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int left = static_cast<int>(pen >> 6) + glyph->bitmap_left;
        const int top = y - glyph->bitmap_top;
        // Only gray bitmaps hold one coverage byte a pixel, as the loop reads them. A glyph in
        // another mode draws nothing, but the pen still moves past it.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (unsigned row = 0; row < bitmap.rows; ++row)
                for (unsigned column = 0; column < bitmap.width; ++column)
                    canvas.blend(left + static_cast<int>(column), top + static_cast<int>(row),
                                 bitmap.buffer[static_cast<std::ptrdiff_t>(row) * bitmap.pitch + column], rgb,
                                 clip);
        }
        pen += glyph->advance.x;
    }
}

}  // namespace platform::wayland
