// The status bar control, drawn with Xft in the default sans-serif face.
#include <X11/Xft/Xft.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/display.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/status_bar.h"
#include "platform/window.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

// Runs a status bar as a window class of its own: createStatusWindow registers the class and
// places the window, and statusProc then answers its messages. The texts and part edges live in
// gBars under the window handle, from WM_CREATE to WM_DESTROY. Messages that change them
// invalidate the window, and the WM_PAINT that follows has drawBar paint the whole bar from the
// stored state.
constexpr const char* kStatusClass = "msctls_statusbar32";

struct StatusBar {
    // Edges are x positions in the window, not widths. An empty list means one part across the
    // whole bar.
    std::vector<std::int32_t> edges;  // right edge of each part; -1 = up to the border
    std::vector<std::string> texts;   // one per part (at least one)
};

std::unordered_map<WindowHandle, StatusBar> gBars;
XftFont* gFont = nullptr;

// Opens the font on first use and keeps it for later calls. After a failed open gFont stays null,
// so the next call tries again and callers must cope with null.
XftFont* statusFont(DisplayState& s)
{
    if (gFont == nullptr)
        gFont = XftFontOpen(s.display, s.screen, XFT_FAMILY, XftTypeString, "sans", XFT_PIXEL_SIZE,
                            XftTypeDouble, 12.0, nullptr);
    return gFont;
}

// Text height plus 8 pixels, at least 22: ascent 12 and descent 4 give 24. Without a font the
// assumed 14 gives exactly 22.
int barHeight(DisplayState& s)
{
    XftFont* font = statusFont(s);
    const int text = font != nullptr ? font->ascent + font->descent : 14;
    return std::max(text + 8, 22);
}

void drawBar(WindowHandle window, const StatusBar& bar)
{
    DisplayState* s = openedDisplayState();
    WindowEntry* entry = findWindow(window);
    if (s == nullptr || entry == nullptr)
        return;
    Display* d = s->display;
    const int width = entry->width;
    const int height = entry->height;
    GC gc = XCreateGC(d, entry->xwindow, 0, nullptr);
    XSetForeground(d, gc, pixelForColor(*s, getSysColor(COLOR_BTNFACE)));
    XFillRectangle(d, entry->xwindow, gc, 0, 0, static_cast<unsigned>(std::max(width, 1)),
                   static_cast<unsigned>(std::max(height, 1)));
    XSetForeground(d, gc, pixelForColor(*s, getSysColor(COLOR_BTNSHADOW)));
    XDrawLine(d, entry->xwindow, gc, 0, 0, width, 0);

    XftFont* font = statusFont(*s);
    XftDraw* draw = font != nullptr ? XftDrawCreate(d, entry->xwindow, s->visual, s->colormap) : nullptr;
    XftColor ink{};
    const XRenderColor black{0, 0, 0, 0xFFFF};
    // True just when both the draw object and the colour exist, which also implies a font; the
    // text code and the colour's release rely on it.
    const bool haveInk = draw != nullptr && XftColorAllocValue(d, s->visual, s->colormap, &black, &ink);

    const std::size_t parts = std::max<std::size_t>(bar.edges.size(), 1);
    int left = 0;
    // With width 300 and edges 100, 200, -1 the parts span 0-100, 100-200 and 200-300, with
    // separators at x 99 and 199. The last part reaches the border and gets none.
    for (std::size_t i = 0; i < parts; ++i) {
        const std::int32_t edge = i < bar.edges.size() ? bar.edges[i] : -1;
        const int right = edge < 0 ? width : std::min(edge, width);
        // A part whose edge does not pass the previous one has no room and is skipped, leaving
        // left as it was.
        if (right <= left && i + 1 < parts)
            continue;
        if (haveInk && i < bar.texts.size() && !bar.texts[i].empty()) {
            // The clip stops two pixels short of the right edge, so long text cannot run over the
            // separator. The width is held at 0 because a negative value would wrap in an unsigned
            // short.
            XRectangle clip{static_cast<short>(left), 0,
                            static_cast<unsigned short>(std::max(right - left - 2, 0)),
                            static_cast<unsigned short>(height)};
            XftDrawSetClipRectangles(draw, 0, 0, &clip, 1);
            // Centres the text box: height 22, ascent 11 and descent 3 give baseline 15, so the
            // text spans 4 to 18 with 4 pixels left on both sides.
            const int baseline = (height + font->ascent - font->descent) / 2;
            XftDrawStringUtf8(draw, &ink, font, left + 4, baseline,
                              reinterpret_cast<const FcChar8*>(bar.texts[i].data()),
                              static_cast<int>(bar.texts[i].size()));
        }
        if (edge >= 0 && right < width) {
            XSetForeground(d, gc, pixelForColor(*s, getSysColor(COLOR_BTNSHADOW)));
            XDrawLine(d, entry->xwindow, gc, right - 1, 3, right - 1, height - 3);
        }
        left = std::max(left, right);
    }
    if (haveInk)
        XftColorFree(d, s->visual, s->colormap, &ink);
    if (draw != nullptr)
        XftDrawDestroy(draw);
    XFreeGC(d, gc);
    XFlush(d);
}

std::intptr_t statusProc(WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                         std::intptr_t lParam)
{
    switch (message) {
        case WM_CREATE: {
            const auto* create = reinterpret_cast<const CreateStruct*>(lParam);
            // The window name becomes the text of part 0; a missing name gives an empty text, so
            // there is one entry from the start.
            gBars[window].texts.assign(1, create != nullptr && create->name != nullptr ? create->name : "");
            return 0;
        }
        case WM_DESTROY:
            gBars.erase(window);
            return 0;
        case WM_PAINT: {
            PaintStruct paint;
            beginPaint(window, &paint);
            auto it = gBars.find(window);
            if (it != gBars.end())
                drawBar(window, it->second);
            endPaint(window, &paint);
            return 0;
        }
        case SB_SETPARTS: {
            auto it = gBars.find(window);
            // A count of 0 is accepted even with a null lParam and returns the bar to a single
            // part.
            if (it == gBars.end() || wParam < 0 || wParam > kMaxStatusParts || (wParam > 0 && lParam == 0))
                return 0;
            const auto* edges = reinterpret_cast<const std::int32_t*>(lParam);
            it->second.edges.assign(edges, edges + wParam);
            // Texts of parts that remain are kept, those of dropped parts are lost, and one entry
            // survives a count of 0.
            it->second.texts.resize(std::max<std::size_t>(static_cast<std::size_t>(wParam), 1));
            invalidateRect(window, nullptr, true);
            return 1;
        }
        case SB_GETPARTS: {
            auto it = gBars.find(window);
            if (it == gBars.end())
                return 0;
            if (lParam != 0 && wParam > 0) {
                // The copy is bounded by both the caller's room and the stored edges, while the
                // result is the full count. With three parts and room for two, two edges are
                // written and 3 is returned.
                const std::size_t n = std::min(static_cast<std::size_t>(wParam), it->second.edges.size());
                std::copy_n(it->second.edges.begin(), n, reinterpret_cast<std::int32_t*>(lParam));
            }
            return static_cast<std::intptr_t>(it->second.edges.size());
        }
        case SB_SETTEXT: {
            auto it = gBars.find(window);
            // The low byte of wParam selects the part; higher bits are ignored, so 0x102 means
            // part 2.
            const auto part = static_cast<std::size_t>(wParam & 0xFF);
            if (it == gBars.end() || part >= static_cast<std::size_t>(kMaxStatusParts))
                return 0;
            // Text may be set for a part that has no edge yet. It is stored, but drawBar shows it
            // once SB_SETPARTS has created that part.
            if (part >= it->second.texts.size())
                it->second.texts.resize(part + 1);
            it->second.texts[part] = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
            invalidateRect(window, nullptr, true);
            return 1;
        }
        default:
            return defWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

}  // namespace platform::x11

namespace platform {

WindowHandle createStatusWindow(std::uint32_t style, const char* text, WindowHandle parent, std::uint32_t id)
{
    x11::DisplayState* s = x11::displayState();
    Rect area;
    if (s == nullptr || !getClientRect(parent, &area))
        return 0;
    // The class is registered by the first call that finds it missing; later bars reuse it.
    if (!getClassInfo(x11::kStatusClass, nullptr)) {
        WindowClass cls;
        cls.windowProc = x11::statusProc;
        cls.background = static_cast<std::int64_t>(getSysColor(COLOR_BTNFACE));
        cls.className = x11::kStatusClass;
        if (registerClass(cls) == 0)
            return 0;
    }
    const int height = x11::barHeight(*s);
    // The bar sits along the bottom of the parent's client area: a client height of 480 and a bar
    // height of 22 put it at y 458.
    return createWindow(0, x11::kStatusClass, text, style | WS_CHILD, 0, area.bottom - height, area.right,
                        height, parent, id, nullptr);
}

}  // namespace platform
