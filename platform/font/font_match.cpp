/*
 * Turns a font request into a font file plus the synthetic changes its outlines need. matchFont
 * loads a private fontconfig configuration, has requestPattern describe the wanted face, sorts the
 * installed fonts by closeness and takes the first with outlines and a file. The values are copied
 * into a FontMatch, because the strings and the matrix belong to fontconfig objects released on
 * return.
 */
#include "platform/font/font_match.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform {

namespace {

struct ConfigRelease {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternRelease {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetRelease {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using ConfigRef = std::unique_ptr<FcConfig, ConfigRelease>;
using PatternRef = std::unique_ptr<FcPattern, PatternRelease>;
using FontSetRef = std::unique_ptr<FcFontSet, FontSetRelease>;

// Reads the property's first value and copies it, so the result outlives the pattern; a missing
// property gives an empty string.
std::string stringOf(const FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return reinterpret_cast<const char*>(value);
}

bool boolOf(const FcPattern* pattern, const char* object)
{
    FcBool value = FcFalse;
    return FcPatternGetBool(pattern, object, 0, &value) == FcResultMatch && value;
}

// The configuration's substitutions must run before the defaults, which fill in just what is still
// unset; both must precede sorting.
PatternRef requestPattern(FcConfig* config, const FontRequest& request)
{
    PatternRef pattern(FcPatternCreate());
    if (!pattern)
        return nullptr;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    // fontconfig has its own weight scale: OpenType 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(request.weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, request.pixelHeight);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

}  // namespace

std::optional<FontMatch> matchFont(const FontRequest& request)
{
    // A configuration of our own, released afterwards: fontconfig's process-wide
    // one is never freed completely. It reads the same files (FONTCONFIG_FILE included).
    ConfigRef config(FcInitLoadConfigAndFonts());
    if (!config)
        return std::nullopt;
    PatternRef pattern = requestPattern(config.get(), request);
    if (!pattern)
        return std::nullopt;

    // Sorted rather than matched: the best face may be a bitmap font, and only
    // outlines make display lists.
    FcResult result = FcResultNoMatch;
    // FcFalse keeps the list untrimmed. Trimming drops fonts that add no new characters, which
    // could lose an outline face sorted behind a bitmap font with the same coverage.
    FontSetRef sorted(FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result));
    if (!sorted)
        return std::nullopt;
    for (int i = 0; i < sorted->nfont; ++i) {
        const FcPattern* candidate = sorted->fonts[i];
        // The scalable and outline wishes in the pattern influence the order but exclude nothing,
        // so each candidate is tested here.
        if (!boolOf(candidate, FC_OUTLINE) || stringOf(candidate, FC_FILE).empty())
            continue;
        // Applies the configuration's edits for this face: synthetic bold and oblique.
        PatternRef face(FcFontRenderPrepare(config.get(), pattern.get(), sorted->fonts[i]));
        // A failed preparation ends the search instead of moving on to the next candidate.
        if (!face)
            return std::nullopt;
        FontMatch match;
        match.file = stringOf(face.get(), FC_FILE);
        FcPatternGetInteger(face.get(), FC_INDEX, 0, &match.faceIndex);
        match.family = stringOf(face.get(), FC_FAMILY);
        match.style = stringOf(face.get(), FC_STYLE);
        int weight = FC_WEIGHT_REGULAR;
        // Back to the OpenType scale, 200 giving 700; without a weight in the pattern,
        // match.weight keeps its default of 400.
        if (FcPatternGetInteger(face.get(), FC_WEIGHT, 0, &weight) == FcResultMatch)
            match.weight = FcWeightToOpenType(weight);
        match.embolden = boolOf(face.get(), FC_EMBOLDEN);
        FcMatrix* matrix = nullptr;
        // The matrix is still owned by the face pattern, hence the copy by component. Without one
        // the identity defaults stay.
        if (FcPatternGetMatrix(face.get(), FC_MATRIX, 0, &matrix) == FcResultMatch && matrix) {
            match.xx = matrix->xx;
            match.xy = matrix->xy;
            match.yx = matrix->yx;
            match.yy = matrix->yy;
        }
        return match;
    }
    return std::nullopt;
}

}  // namespace platform
