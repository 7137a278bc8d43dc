/*
 * Measures and paints the status bar. Height and painting use the same face for a scale, so the
 * text fits the bar that was measured. The edges are brought to picture pixels before
 * statusBarParts lays the parts out, and each part then picks its text by index. Without a face
 * the bar still gets its background, shadow line and separators, but no text.
 */
#include "platform/core/status_bar_picture.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/core/status_bar_parts.h"
#include "platform/display.h"
#include "platform/font/text_conversion.h"
#include "platform/font/text_face.h"
#include "platform/messages.h"

namespace platform::core {
namespace {

constexpr double kTextPixelSize = 12.0;

// Opened once a scale for the life of the process, as fontconfig's choice does not change.
TextFace* statusFace(int scale)
{
    // A null result is kept as well, so a face that could not be opened is not tried again.
    static std::map<int, std::unique_ptr<TextFace>> faces;
    auto it = faces.find(scale);
    if (it == faces.end())
        it = faces.emplace(scale, TextFace::open(kTextPixelSize * scale)).first;
    return it->second.get();
}

// Swaps the red and blue bytes, as a ColorRef holds red lowest: 0x332211 becomes 0x112233.
std::uint32_t rgbOf(ColorRef color)
{
    return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

}  // namespace

int statusBarHeight(int scale)
{
    TextFace* face = statusFace(scale);
    const int text = face != nullptr ? face->ascent() + face->descent() : 14 * scale;
    return std::max(text + 8 * scale, 22 * scale);
}

Picture paintStatusBar(const std::vector<std::int32_t>& edges, const std::vector<std::string>& texts,
                       int width, int height, int scale)
{
    const std::uint32_t shadow = rgbOf(getSysColor(COLOR_BTNSHADOW));
    Picture picture(width, height, rgbOf(getSysColor(COLOR_BTNFACE)));
    picture.fill(Rect{0, 0, width, scale}, shadow);
    TextFace* face = statusFace(scale);
    std::vector<std::int32_t> scaled = edges;
    // Negative edges stay as they are, since they mean the bar's end and not a position.
    for (std::int32_t& edge : scaled)
        if (edge > 0)
            edge *= scale;
    for (const StatusBarPart& part : statusBarParts(scaled, width)) {
        const std::size_t i = part.index;
        if (face != nullptr && i < texts.size() && !texts[i].empty()) {
            // Centres the text's full height: with height 22, ascent 11 and descent 3 the baseline
            // is 15, so the text spans 4 to 18.
            const int baseline = (height + face->ascent() - face->descent()) / 2;
            face->write(picture, part.left + 4 * scale, baseline, decodeText(texts[i].c_str()), 0x000000,
                        Rect{part.left, 0, std::max(part.right - 2 * scale, part.left), height});
        }
        if (part.separator)
            picture.fill(Rect{part.right - scale, 3 * scale, part.right, height - 2 * scale}, shadow);
    }
    return picture;
}

}  // namespace platform::core
