// The status bar control, drawn by the backend into the bar's pixels in the
// desktop's sans-serif face, as the X11 backend draws it with Xft.
#include <algorithm>

#include "platform/core/status_bar_parts.h"
#include "platform/display.h"
#include "platform/font/text_conversion.h"
#include "platform/wayland/canvas.h"
#include "platform/wayland/wayland_platform.h"

namespace platform::wayland {
namespace {

constexpr double kTextPixelSize = 12.0;

// Opened at the first call and kept for the rest of the program. A failed open is remembered too:
// later calls return null without trying again.
TextFace* statusFace()
{
    static std::unique_ptr<TextFace> face = TextFace::open(kTextPixelSize);
    return face.get();
}

// A ColorRef has red in its lowest byte, while the canvas takes 0xRRGGBB, so the outer bytes
// change places: 0x112233 becomes 0x332211.
std::uint32_t rgbOf(ColorRef color)
{
    return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

}  // namespace

// Text height plus 8, but at least 22. An ascent of 15 and a descent of 5 give 28; without a face
// the assumed 14 gives 22.
int statusBarHeight()
{
    TextFace* face = statusFace();
    const int text = face != nullptr ? face->ascent() + face->descent() : 14;
    return std::max(text + 8, 22);
}

// Composes the whole bar in a temporary picture and hands it over in one call. Without a face the
// background and separators are still drawn.
void drawStatusBar(const WindowEntry& window, const std::vector<std::int32_t>& edges,
                   const std::vector<std::string>& texts)
{
    const int width = window.width;
    const int height = window.height;
    if (width <= 0 || height <= 0)
        return;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    Canvas canvas(pixels.data(), width, height);
    const std::uint32_t shadow = rgbOf(getSysColor(COLOR_BTNSHADOW));
    canvas.fill(Rect{0, 0, width, height}, rgbOf(getSysColor(COLOR_BTNFACE)));
    canvas.fill(Rect{0, 0, width, 1}, shadow);
    TextFace* face = statusFace();
    for (const core::StatusBarPart& part : core::statusBarParts(edges, width)) {
        const std::size_t i = part.index;
        if (face != nullptr && i < texts.size() && !texts[i].empty()) {
            // Centres ascent plus descent: height 22, ascent 11 and descent 3 give 15, so the text
            // spans 4 to 18.
            const int baseline = (height + face->ascent() - face->descent()) / 2;
            face->draw(canvas, part.left + 4, baseline, decodeText(texts[i].c_str()), 0x000000,
                       Rect{part.left, 0, std::max(part.right - 2, part.left), height});
        }
        if (part.separator)
            canvas.fill(Rect{part.right - 1, 3, part.right, height - 2}, shadow);
    }
    putSurfacePixels(window, 0, 0, width, height, pixels.data(), width);
}

}  // namespace platform::wayland
