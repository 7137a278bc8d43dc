// The status bar control: its parts and texts; the core paints it, the backend shows it.
#include <algorithm>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/core/core_state.h"
#include "platform/core/status_bar_parts.h"
#include "platform/core/status_bar_picture.h"
#include "platform/display.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/status_bar.h"
#include "platform/window.h"

namespace platform::core {

// Walks the edges from left to right, each part starting where the last one shown ended. A bar
// without edges is treated as one part that reaches the bar's end.
std::vector<StatusBarPart> statusBarParts(const std::vector<std::int32_t>& edges, int width)
{
    std::vector<StatusBarPart> parts;
    const std::size_t count = std::max<std::size_t>(edges.size(), 1);
    int left = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t edge = i < edges.size() ? edges[i] : -1;
        const int right = edge < 0 ? width : std::min(edge, width);
        // A part without width is left out unless it is the last, and the others keep their index,
        // so texts still match. With edges 100, 50, -1 and width 300, part 0 is 0 to 100 with a
        // separator, part 1 is skipped, and part 2 is 100 to 300 without one.
        if (right <= left && i + 1 < count)
            continue;
        parts.push_back(StatusBarPart{i, left, right, edge >= 0 && right < width});
        left = std::max(left, right);
    }
    return parts;
}

namespace {

constexpr const char* kStatusClass = "msctls_statusbar32";

// Each bar's edges and texts live in state().statusBars under its handle, from WM_CREATE to
// WM_DESTROY. The setters change that record and invalidate the window; WM_PAINT draws from it.
std::intptr_t statusProc(WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                         std::intptr_t lParam)
{
    switch (message) {
        case WM_CREATE: {
            const auto* create = reinterpret_cast<const CreateStruct*>(lParam);
            // Indexing creates the record. The window's title becomes the text of part 0, and the
            // edges stay empty, so the bar starts as a single part.
            state().statusBars[window].texts.assign(
                1, create != nullptr && create->name != nullptr ? create->name : "");
            return 0;
        }
        case WM_DESTROY:
            state().statusBars.erase(window);
            return 0;
        case WM_PAINT: {
            PaintStruct paint;
            beginPaint(window, &paint);
            auto it = state().statusBars.find(window);
            WindowEntry* entry = findWindow(window);
            // A bar that cannot be drawn now still passes through beginPaint and endPaint.
            if (it != state().statusBars.end() && entry != nullptr && !entry->nativeLost &&
                backend().isOpen() && entry->width > 0 && entry->height > 0) {
                // The entry's size is multiplied up to picture pixels: 400 by 22 at scale 2 is
                // painted 800 by 44.
                const int scale = pictureScale(*entry);
                const Picture bar = paintStatusBar(it->second.edges, it->second.texts, entry->width * scale,
                                                   entry->height * scale, scale);
                // showStatusBar is optional for a backend; without it the picture goes out as
                // plain pixels, its width serving as the row length.
                if (backend().showStatusBar != nullptr)
                    backend().showStatusBar(*entry, bar);
                else
                    backend().putPixels(*entry, 0, 0, bar.width(), bar.height(), bar.pixels(), bar.width());
            }
            endPaint(window, &paint);
            return 0;
        }
        case SB_SETPARTS: {
            auto it = state().statusBars.find(window);
            // A count of 0 is accepted even with a null array and clears the edges, which brings
            // back the single part.
            if (it == state().statusBars.end() || wParam < 0 || wParam > kMaxStatusParts ||
                (wParam > 0 && lParam == 0))
                return 0;
            const auto* edges = reinterpret_cast<const std::int32_t*>(lParam);
            it->second.edges.assign(edges, edges + wParam);
            // Texts of the parts that remain are kept and those past the new count dropped. One
            // text stays even for a count of 0, for the single part then shown.
            it->second.texts.resize(std::max<std::size_t>(static_cast<std::size_t>(wParam), 1));
            invalidateRect(window, nullptr, true);
            return 1;
        }
        case SB_GETPARTS: {
            auto it = state().statusBars.find(window);
            if (it == state().statusBars.end())
                return 0;
            // Copies no more than the caller has room for but returns the full count: with 3 edges
            // set and room for 2, it copies 2 and returns 3. A bar whose edges were never set
            // returns 0.
            if (lParam != 0 && wParam > 0) {
                const std::size_t n = std::min(static_cast<std::size_t>(wParam), it->second.edges.size());
                std::copy_n(it->second.edges.begin(), n, reinterpret_cast<std::int32_t*>(lParam));
            }
            return static_cast<std::intptr_t>(it->second.edges.size());
        }
        case SB_SETTEXT: {
            auto it = state().statusBars.find(window);
            // Only the low byte selects the part; the higher bits of wParam are ignored.
            const auto part = static_cast<std::size_t>(wParam & 0xFF);
            if (it == state().statusBars.end() || part >= static_cast<std::size_t>(kMaxStatusParts))
                return 0;
            // A text may arrive before its part has an edge. It waits here until SB_SETPARTS adds
            // the part, or is cut off if the new count is smaller.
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

}  // namespace platform::core

namespace platform {

WindowHandle createStatusWindow(std::uint32_t style, const char* text, WindowHandle parent, std::uint32_t id)
{
    Rect area;
    if (!core::backend().open() || !getClientRect(parent, &area))
        return 0;
    // The class is registered on first use, so later bars find it there.
    if (!getClassInfo(core::kStatusClass, nullptr)) {
        WindowClass cls;
        cls.windowProc = core::statusProc;
        cls.background = static_cast<std::int64_t>(getSysColor(COLOR_BTNFACE));
        cls.className = core::kStatusClass;
        if (registerClass(cls) == 0)
            return 0;
    }
    // Scale 1, because window geometry is in client units; the painting code applies the window's
    // own scale.
    const int height = core::statusBarHeight(1);
    return createWindow(0, core::kStatusClass, text, style | WS_CHILD, 0, area.bottom - height, area.right,
                        height, parent, id, nullptr);
}

}  // namespace platform
