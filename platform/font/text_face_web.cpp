// TextFace in a web page, which has neither fontconfig nor FreeType: the browser's sans-serif
// face through a 2D canvas, which measures the text and renders its coverage.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/font/text_conversion.h"
#include "platform/font/text_face.h"

namespace platform {
namespace {

// clang-format off
EM_JS(void, measureWebText, (const char* font, const char* text, double* out), {
    if (!Module.lumoraTextCanvas)
        Module.lumoraTextCanvas = document.createElement('canvas');
    const context = Module.lumoraTextCanvas.getContext('2d', {willReadFrequently: true});
    context.font = UTF8ToString(font);
    const metrics = context.measureText(UTF8ToString(text));
    const values = [metrics.width, metrics.actualBoundingBoxLeft, metrics.actualBoundingBoxRight,
                    metrics.actualBoundingBoxAscent, metrics.actualBoundingBoxDescent,
                    metrics.fontBoundingBoxAscent, metrics.fontBoundingBoxDescent];
    for (let i = 0; i < values.length; ++i)
        HEAPF64[(out >> 3) + i] = values[i] || 0;
});

// The text's coverage (0..255), width by height, with the pen at (penX, baseline).
EM_JS(void, renderWebText, (const char* font, const char* text, int width, int height, int penX, int baseline,
                            unsigned char* out), {
    const canvas = Module.lumoraTextCanvas;
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d', {willReadFrequently: true});
    context.clearRect(0, 0, width, height);
    context.font = UTF8ToString(font);
    context.fillStyle = '#fff';
    context.textBaseline = 'alphabetic';
    context.fillText(UTF8ToString(text), penX, baseline);
    const pixels = context.getImageData(0, 0, width, height).data;
    for (let i = 0; i < width * height; ++i)
        HEAPU8[out + i] = pixels[4 * i + 3];
});
// clang-format on

struct Measures {
    // Kept as the browser's fractional pixels; callers round once at the end, so small errors
    // don't add up.
    double advance = 0;
    // Relative to the pen with y growing downward, so ink above the baseline has a negative top.
    Rect ink;
    double ascent = 0;
    double descent = 0;
};

}  // namespace

struct TextFace::FaceRecord {
    std::string font;  // the CSS font

    // Measures the whole text in one call. The UTF-8 temporary lives until that call returns, so
    // the script never sees a dangling pointer.
    Measures measure(const std::u32string& text) const
    {
        // The seven slots match the values array in measureWebText by position; changing one side
        // means changing the other.
        double values[7] = {};
        measureWebText(font.c_str(), toUtf8(text).c_str(), values);
        Measures m;
        m.advance = values[0];
        // The canvas gives left and ascent as distances leftward and upward from the pen, hence
        // the minus signs. Rounding each distance up keeps partly covered edge pixels: left 0.4,
        // ascent 9.3, right 7.2 and descent 2.1 give the box -1, -10, 8, 3, which is 9 by 13
        // pixels.
        m.ink = Rect{-static_cast<int>(std::ceil(values[1])), -static_cast<int>(std::ceil(values[3])),
                     static_cast<int>(std::ceil(values[2])), static_cast<int>(std::ceil(values[4]))};
        m.ascent = values[5];
        m.descent = values[6];
        return m;
    }
};

std::unique_ptr<TextFace> TextFace::open(double pixelSize, int weight)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<TextFace> made(new TextFace);
    made->face_ = std::make_unique<FaceRecord>();
    // A weight of 400 and a size of 13 give "400 13.000000px sans-serif".
    made->face_->font = std::to_string(weight) + " " + std::to_string(pixelSize) + "px sans-serif";
    // The ascent and descent read here are the font's own, not those of these two letters; the
    // sample text also gives an advance to check.
    const Measures m = made->face_->measure(U"Hg");
    made->ascent_ = static_cast<int>(std::ceil(m.ascent));
    made->descent_ = static_cast<int>(std::ceil(m.descent));
    // measureWebText stores 0 for a metric the browser does not report, so a face without a usable
    // ascent ends here as null.
    if (made->ascent_ <= 0 || m.advance <= 0)
        return nullptr;
    return made;
}

// Defined here because unique_ptr can delete a FaceRecord only where that type is complete.
TextFace::~TextFace() = default;

int TextFace::advance(const std::u32string& text)
{
    // Rounds the sum, not each character: three characters of 5.4 pixels give 16, while adding
    // their separately rounded advances would give 15.
    return static_cast<int>(std::lround(face_->measure(text).advance));
}

GlyphMetrics TextFace::glyph(char32_t c)
{
    GlyphMetrics metrics;
    // The browser writes every character with some face; control characters it leaves out.
    metrics.exists = c >= 0x20 && c != 0x7F;
    if (metrics.exists) {
        // A character without ink still gets its advance, so a space moves the pen though it has
        // no size.
        const Measures m = face_->measure(std::u32string(1, c));
        metrics.width = std::max(0, m.ink.right - m.ink.left);
        metrics.height = std::max(0, m.ink.bottom - m.ink.top);
        metrics.advance = static_cast<int>(std::lround(m.advance));
    }
    return metrics;
}

Rect TextFace::ink(const std::u32string& text)
{
    const Rect box = face_->measure(text).ink;
    // A box without area becomes the default Rect, so no stray offsets reach the caller.
    return box.left < box.right && box.top < box.bottom ? box : Rect{};
}

void TextFace::write(Picture& picture, int x, int y, const std::u32string& text, std::uint32_t rgb,
                     const Rect& clip)
{
    // This measurement must precede renderWebText, which uses the shared canvas but does not
    // create it.
    const Rect box = ink(text);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    // Blank text ends here; getImageData throws for a zero width or height.
    if (width <= 0 || height <= 0)
        return;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * height);
    // Placing the pen at minus left, minus top moves the ink's corner to the canvas origin. For
    // the box -1, -10, 8, 3 the pen stands at 1, 10.
    renderWebText(face_->font.c_str(), toUtf8(text).c_str(), width, height, -box.left, -box.top,
                  coverage.data());
    // Adding the box's corner undoes that shift: in the same example the first coverage byte lands
    // at x - 1, y - 10.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            picture.blend(x + box.left + column, y + box.top + row,
                          coverage[static_cast<std::size_t>(row) * width + column], rgb, clip);
}

}  // namespace platform
