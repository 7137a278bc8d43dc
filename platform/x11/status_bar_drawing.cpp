// The status bar control drawn with Xft in the default sans-serif face.
#include <X11/Xft/Xft.h>

#include <algorithm>

#include "platform/core/status_bar_parts.h"
#include "platform/display.h"
#include "platform/messages.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

// Paints a status bar from part edges and texts handed in by the caller, and reports the height a
// bar needs. The font is the one thing kept between calls; both the height and the baseline are
// computed from it. core::statusBarParts turns the edges into the spans to draw, so this code
// decides just how each part looks.
XftFont* gFont = nullptr;

XftFont* statusFont(DisplayState& s)
{
    // A failed open leaves the pointer null, so the next call tries again.
    if (gFont == nullptr)
        gFont = XftFontOpen(s.display, s.screen, XFT_FAMILY, XftTypeString, "sans", XFT_PIXEL_SIZE,
                            XftTypeDouble, 12.0, nullptr);
    return gFont;
}

// The 8 pixels are room around the text: ascent 13 and descent 4 give 25, while smaller fonts stop
// at the minimum of 22.
int barHeight(DisplayState& s)
{
    XftFont* font = statusFont(s);
    const int text = font != nullptr ? font->ascent + font->descent : 14;
    return std::max(text + 8, 22);
}

void drawBar(const WindowEntry& window, const std::vector<std::int32_t>& edges,
             const std::vector<std::string>& texts)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    const ::Window xwindow = xwindowOf(window);
    Display* d = s->display;
    const int width = window.width;
    const int height = window.height;
    GC gc = XCreateGC(d, xwindow, 0, nullptr);
    XSetForeground(d, gc, pixelForColor(*s, getSysColor(COLOR_BTNFACE)));
    XFillRectangle(d, xwindow, gc, 0, 0, static_cast<unsigned>(std::max(width, 1)),
                   static_cast<unsigned>(std::max(height, 1)));
    XSetForeground(d, gc, pixelForColor(*s, getSysColor(COLOR_BTNSHADOW)));
    XDrawLine(d, xwindow, gc, 0, 0, width, 0);

    XftFont* font = statusFont(*s);
    XftDraw* draw = font != nullptr ? XftDrawCreate(d, xwindow, s->visual, s->colormap) : nullptr;
    XftColor ink{};
    const XRenderColor black{0, 0, 0, 0xFFFF};
    // Text is drawn just when this holds, and it cannot hold without a font, so the font is not
    // tested again in the loop.
    const bool haveInk = draw != nullptr && XftColorAllocValue(d, s->visual, s->colormap, &black, &ink);

    for (const core::StatusBarPart& part : core::statusBarParts(edges, width)) {
        const std::size_t i = part.index;
        // There may be fewer texts than parts; a part without one still gets its separator.
        if (haveInk && i < texts.size() && !texts[i].empty()) {
            // Two pixels are kept free at the right for the separator, drawn at right - 1. A part
            // narrower than that gets a clip of width 0.
            XRectangle clip{static_cast<short>(part.left), 0,
                            static_cast<unsigned short>(std::max(part.right - part.left - 2, 0)),
                            static_cast<unsigned short>(height)};
            XftDrawSetClipRectangles(draw, 0, 0, &clip, 1);
            const int baseline = (height + font->ascent - font->descent) / 2;
            XftDrawStringUtf8(draw, &ink, font, part.left + 4, baseline,
                              reinterpret_cast<const FcChar8*>(texts[i].data()),
                              static_cast<int>(texts[i].size()));
        }
        if (part.separator) {
            XSetForeground(d, gc, pixelForColor(*s, getSysColor(COLOR_BTNSHADOW)));
            XDrawLine(d, xwindow, gc, part.right - 1, 3, part.right - 1, height - 3);
        }
    }
    // The colour is released before the draw object, and each of them just if it was obtained.
    if (haveInk)
        XftColorFree(d, s->visual, s->colormap, &ink);
    if (draw != nullptr)
        XftDrawDestroy(draw);
    XFreeGC(d, gc);
    XFlush(d);
}

}  // namespace

int statusBarHeight()
{
    // Without an open display the height is 22, the same minimum barHeight uses.
    DisplayState* s = openedDisplayState();
    return s != nullptr ? barHeight(*s) : 22;
}

void drawStatusBar(const WindowEntry& window, const std::vector<std::int32_t>& edges,
                   const std::vector<std::string>& texts)
{
    drawBar(window, edges, texts);
}

}  // namespace platform::x11
