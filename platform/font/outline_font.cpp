/*
 * Opens the face that matchFont chose and delivers its glyphs as polygons in em units. For each
 * glyph, FreeType loads the unscaled outline, which is emboldened if the match asks for it, then
 * walked through callbacks that let a Flattener gather line segments. One linear map then applies
 * slant, rotation and scale to points and advance alike, and the bounding box is taken last.
 * Flattening happens in design units, before that map, so its tolerance does not depend on the
 * rotation.
 */
#include "platform/font/outline_font.h"

#include "platform/font/cp1252.h"
#include "platform/font/outline_flattening.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <utility>

namespace platform {

// Owns the FreeType handles, and also cleans up when open gives up halfway. The face goes first,
// because FT_Done_FreeType destroys the faces still attached to its library.
struct OutlineFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

namespace {

constexpr double kPi = 3.14159265358979323846;

// Flattening tolerance, in design units.
constexpr double kChordalDeviation = 1.0;

// Collects the flattened contours of one outline during FT_Outline_Decompose.
struct Flattener {
    std::vector<OutlinePoint>& points;
    std::vector<std::size_t>& contourEnds;
    std::size_t contourStart = 0;
    // The pen position. FreeType's callbacks pass no start point, so each one leaves its end point
    // here for the next.
    OutlinePoint current{0.0, 0.0};

    // Keeps a finished contour if it can enclose anything; drops the closing
    // point that repeats the first.
    void closeContour()
    {
        // The size test keeps a lone point from being compared with itself and an empty contour
        // from being indexed. A triangle arriving as A, B, C, A shrinks to three points and is
        // kept; a line A, B, A shrinks to two and is removed.
        if (points.size() > contourStart + 1 && points.back().x == points[contourStart].x &&
            points.back().y == points[contourStart].y)
            points.pop_back();
        if (points.size() - contourStart < 3)
            points.resize(contourStart);
        else
            contourEnds.push_back(points.size());
        contourStart = points.size();
    }
};

OutlinePoint pointOf(const FT_Vector* v)
{
    return {static_cast<double>(v->x), static_cast<double>(v->y)};
}

// A new contour is the sign that the previous one is finished. On the first call nothing has been
// gathered and closeContour changes nothing. Returning 0 lets the decomposition go on.
int moveTo(const FT_Vector* to, void* user)
{
    auto& f = *static_cast<Flattener*>(user);
    f.closeContour();
    f.current = pointOf(to);
    f.points.push_back(f.current);
    return 0;
}

int lineTo(const FT_Vector* to, void* user)
{
    auto& f = *static_cast<Flattener*>(user);
    f.current = pointOf(to);
    f.points.push_back(f.current);
    return 0;
}

// The start point is already in the list, and flattenQuadratic leaves it out and appends the end
// point, so neighbouring segments share no duplicate.
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto& f = *static_cast<Flattener*>(user);
    flattenQuadratic(f.current, pointOf(control), pointOf(to), kChordalDeviation, f.points);
    f.current = pointOf(to);
    return 0;
}

int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    auto& f = *static_cast<Flattener*>(user);
    flattenCubic(f.current, pointOf(control1), pointOf(control2), pointOf(to), kChordalDeviation, f.points);
    f.current = pointOf(to);
    return 0;
}

// Design units to em units, after the face's own map and the escapement.
struct LinearMap {
    double xx, xy, yx, yy;

    OutlinePoint operator()(OutlinePoint p) const { return {xx * p.x + xy * p.y, yx * p.x + yy * p.y}; }
};

// Multiplies the rotation by the face's map and divides by the em size, which open has checked is
// not zero. With an identity map, escapement 900 and 1000 units per em, the point (500, 0) lands
// at (0, 0.5).
LinearMap designToEm(const FontMatch& match, int escapement, int unitsPerEm)
{
    const double angle = escapement / 10.0 * kPi / 180.0;
    const double c = std::cos(angle) / unitsPerEm;
    const double s = std::sin(angle) / unitsPerEm;
    // Rotation after the face's map: a slanted face is slanted along its baseline.
    return {c * match.xx - s * match.yx, c * match.xy - s * match.yy, s * match.xx + c * match.yx,
            s * match.xy + c * match.yy};
}

}  // namespace

OutlineFont::OutlineFont(const FontRequest& request, FontMatch match, std::unique_ptr<Face> face)
    : request_(request), match_(std::move(match)), face_(std::move(face))
{
}

OutlineFont::~OutlineFont() = default;

std::unique_ptr<OutlineFont> OutlineFont::open(const FontRequest& request)
{
    std::optional<FontMatch> match = matchFont(request);
    if (!match)
        return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0)
        return nullptr;
    if (FT_New_Face(face->library, match->file.c_str(), match->faceIndex, &face->face) != 0)
        return nullptr;
    // Bitmap faces have no outlines to load, and a zero em size would make designToEm divide by
    // zero.
    if (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0)
        return nullptr;
    // Character codes are looked up as Unicode; a face without a Unicode map
    // keeps the map FreeType chose and finds few of them.
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    return std::unique_ptr<OutlineFont>(new OutlineFont(request, std::move(*match), std::move(face)));
}

const FontRequest& OutlineFont::request() const
{
    return request_;
}

const FontMatch& OutlineFont::match() const
{
    return match_;
}

int OutlineFont::unitsPerEm() const
{
    return face_->face->units_per_EM;
}

bool OutlineFont::bold() const
{
    return match_.embolden || (face_->face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
}

// A non-zero xy shifts x in proportion to height, which is how a synthetic oblique shows up.
bool OutlineFont::slanted() const
{
    return match_.xy != 0.0 || (face_->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}

// Clears out first, so it is empty after a failure. A character the face lacks has index 0, and
// the face's missing-glyph picture is loaded for it. Although const, the call overwrites the
// face's single glyph slot, so calls on one font must not overlap.
bool OutlineFont::glyph(unsigned char code, GlyphOutline& out) const
{
    out = GlyphOutline{};
    FT_Face face = face_->face;
    const FT_UInt index = FT_Get_Char_Index(face, cp1252ToUnicode(code));
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;

    FT_Outline& outline = face->glyph->outline;
    double advance = static_cast<double>(face->glyph->metrics.horiAdvance);
    if (match_.embolden) {
        // The strength and the wider advance FreeType's own emboldening uses.
        const FT_Pos strength = face->units_per_EM / 24;
        // Changes the outline in the glyph slot, which the next load replaces, so the thickening
        // does not build up. With 2048 units per em the strength is 85.
        if (FT_Outline_EmboldenXY(&outline, strength, strength) != 0)
            return false;
        advance += static_cast<double>(strength);
    }

    Flattener flattener{out.points, out.contourEnds};
    const FT_Outline_Funcs funcs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
    if (FT_Outline_Decompose(&outline, &funcs, &flattener) != 0) {
        out = GlyphOutline{};
        return false;
    }
    // No moveTo follows the last contour, so it has to be closed here.
    flattener.closeContour();

    const LinearMap map = designToEm(match_, request_.escapement, face->units_per_EM);
    for (OutlinePoint& p : out.points) p = map(p);
    // The advance turns with the glyph, so rotated text runs along its slanted baseline.
    const OutlinePoint step = map({advance, 0.0});
    out.advanceX = step.x;
    out.advanceY = step.y;
    // The box starts from a real point, since starting from zero would always include the origin.
    // A glyph without contours, such as a space, keeps a zero box and still succeeds with its
    // advance.
    if (!out.points.empty()) {
        out.minX = out.maxX = out.points.front().x;
        out.minY = out.maxY = out.points.front().y;
        for (const OutlinePoint& p : out.points) {
            out.minX = std::fmin(out.minX, p.x);
            out.maxX = std::fmax(out.maxX, p.x);
            out.minY = std::fmin(out.minY, p.y);
            out.maxY = std::fmax(out.maxY, p.y);
        }
    }
    return true;
}

}  // namespace platform
