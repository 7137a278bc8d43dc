// The native windows of the backend without a display: records in a table,
// with the geometry, hints, shapes and hit-testing a window system would keep.
#include <string>
#include <utility>

#include "platform/core/core.h"
#include "platform/messages.h"
#include "platform/null/null_state.h"

namespace platform::null {
namespace {

// Climbs the parents: the window and each one above it must be mapped and not minimized. The climb
// ends at a top-level window or where the parent has no record; parent 0 has none, since ids start
// at 1.
bool viewable(const NativeRecord& window)
{
    if (!window.record.mapped || window.record.minimized)
        return false;
    auto parent = state().windows.find(window.parent);
    return window.record.topLevel || parent == state().windows.end() || viewable(parent->second);
}

bool contains(const NativeRecord& window, Point screen)
{
    // The point is made relative to the window, which is also how the shape's rectangles are kept.
    // Right and bottom edges lie outside: with origin x 100 and width 200, screen x 299 is inside
    // and 300 is not.
    const Point origin = originOf(window);
    const Point p{screen.x - origin.x, screen.y - origin.y};
    if (p.x < 0 || p.y < 0 || p.x >= window.record.width || p.y >= window.record.height)
        return false;
    if (!window.record.shaped)
        return true;
    for (const Rect& r : window.record.shape)
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return true;
    // A shaped window whose list is empty contains no point at all.
    return false;
}

}  // namespace

State& state()
{
    // Constructed on first use and never replaced, only assigned to by reset(), so a reference to
    // it stays valid.
    static State theState;
    return theState;
}

NativeRecord* recordOf(const WindowEntry& window)
{
    // The pointer handed out survives the creation of other windows, since an unordered_map does
    // not move its elements when it grows; it dies when this record is erased.
    auto it = state().windows.find(window.native);
    return it != state().windows.end() ? &it->second : nullptr;
}

NativeRecord* recordOf(WindowHandle window)
{
    WindowEntry* entry = core::findWindow(window);
    // An entry marked nativeLost can still be known to the core, but counts as having no record.
    return entry != nullptr && !entry->nativeLost ? recordOf(*entry) : nullptr;
}

Point originOf(const NativeRecord& window)
{
    Point origin{window.record.x, window.record.y};
    auto parent = state().windows.find(window.parent);
    // A child adds the origins of its ancestors: at (10, 20) in a top-level window at (100, 50) it
    // starts at (110, 70). A top-level position is already a screen position, so a parent it may
    // have is not added.
    if (!window.record.topLevel && parent != state().windows.end()) {
        const Point above = originOf(parent->second);
        origin.x += above.x;
        origin.y += above.y;
    }
    return origin;
}

// Later windows lie above earlier ones, children above their parent.
WindowHandle hitTest(Point screen)
{
    WindowHandle found = 0;
    NativeWindow foundNative = 0;
    for (const WindowHandle handle : core::allWindows()) {
        const NativeRecord* window = recordOf(handle);
        if (window == nullptr || !viewable(*window) || !contains(*window, screen))
            continue;
        // A child counts only inside the window found so far (its ancestor).
        if (!window->record.topLevel) {
            // Climbs from the child's parent until it meets the window found so far. A top-level
            // window other than that one, or a missing record, ends the climb at 0 and the child
            // is skipped. So a child of A is passed over once a later top-level window C has taken
            // the point, even if the child comes after C.
            NativeWindow ancestor = window->parent;
            while (ancestor != 0 && ancestor != foundNative) {
                auto it = state().windows.find(ancestor);
                ancestor = it != state().windows.end() && !it->second.record.topLevel ? it->second.parent : 0;
            }
            if (ancestor == 0)
                continue;
        }
        // The handle is the answer; the native id is what the climb above compares with, as
        // parents are stored by native id.
        found = handle;
        foundNative = core::findWindow(handle)->native;
    }
    return found;
}

// One monitor: the whole screen.
Rect primaryMonitor()
{
    return Rect{0, 0, state().screenWidth, state().screenHeight};
}

int windowScaleOf(const WindowEntry&)
{
    return state().windowScale;
}

NativeWindow createRecord(const WindowEntry& window, const WindowEntry* parent, const WindowClass&)
{
    NativeRecord native;
    native.handle = window.handle;
    // 0 means no parent and is never given out as an id.
    native.parent = parent != nullptr ? parent->native : 0;
    native.record.topLevel = core::isTopLevel(window);
    native.record.x = window.x;
    native.record.y = window.y;
    native.record.width = window.width;
    native.record.height = window.height;
    const NativeWindow id = state().nextNative++;
    // The record starts unmapped, so hitTest() passes it over until mapRecord() shows it.
    state().windows.emplace(id, std::move(native));
    ++state().counters.windowsCreated;
    return id;
}

void destroyRecord(const WindowEntry& window)
{
    // Counted only if the record was still there: a window already taken by injectDestroy() adds
    // nothing.
    if (state().windows.erase(window.native) != 0)
        ++state().counters.windowsDestroyed;
    // Cleared directly and not through moveFocus(), so no focus loss is posted for a window that
    // is going away.
    if (state().focus == window.handle)
        state().focus = 0;
    if (state().buttonWindow == window.handle)
        state().buttonWindow = 0;
}

void sizeHintsOfRecord(const WindowEntry& window)
{
    if (NativeRecord* native = recordOf(window))
        native->record.fixedSize = (window.style & WS_THICKFRAME) == 0 && !window.fullScreen;
}

void topLevelHintsOfRecord(const WindowEntry& window, IconHandle icon, IconHandle smallIcon)
{
    NativeRecord* native = recordOf(window);
    if (native == nullptr)
        return;
    // Full screen also enters into fixedSize, so the size hints are refreshed along with it.
    sizeHintsOfRecord(window);
    native->record.fullScreen = window.fullScreen;
    // The new pictures replace the old ones; iconsSet counts the calls, even when there is no
    // picture.
    native->record.icon.clear();
    for (const core::IconPictureView& picture : core::windowIconPictures(icon, smallIcon))
        native->record.icon.push_back(IconPicture{
            // Copies width times height pixels, 256 for a 16 by 16 picture, so the record does not
            // depend on the view's memory. The cast makes the product a std::size_t before it can
            // overflow an int.
            picture.width,
            picture.height,
            {picture.argb, picture.argb + static_cast<std::size_t>(picture.width) * picture.height}});
    ++state().counters.iconsSet;
}

void titleRecord(const WindowEntry& window)
{
    if (NativeRecord* native = recordOf(window))
        native->record.title = window.title;
}

void mapRecord(const WindowEntry& window, int command, bool)
{
    NativeRecord* native = recordOf(window);
    if (native == nullptr)
        return;
    // Both flags are worked out afresh from the command: minimizing leaves the window mapped but
    // minimized, and a later command that shows it clears the second flag.
    native->record.mapped = command != SW_HIDE;
    native->record.minimized = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED;
    if (!native->record.topLevel)
        return;
    const bool onScreen = native->record.mapped && !native->record.minimized;
    // Posted before moveFocus() posts its own events, so the core hears that the window is on
    // screen before it hears of the focus. The handle is captured by value because the entry may
    // be gone when the event runs.
    post([handle = window.handle, onScreen] { core::nativeOnScreen(handle, onScreen); });
    if (onScreen)
        moveFocus(window.handle);
    else if (state().focus == window.handle)
        moveFocus(0);
}

void moveRecord(const WindowEntry& window)
{
    // Only the record changes and no event is posted; injectResize() is the way to report a size
    // change from outside.
    if (NativeRecord* native = recordOf(window)) {
        native->record.x = window.x;
        native->record.y = window.y;
        native->record.width = window.width;
        native->record.height = window.height;
    }
}

bool recordToScreen(const WindowEntry& window, Point* point)
{
    const NativeRecord* native = recordOf(window);
    if (native == nullptr)
        return false;
    // The point is changed in place, and left as it was when the answer is false.
    const Point origin = originOf(*native);
    point->x += origin.x;
    point->y += origin.y;
    return true;
}

bool screenToRecord(const WindowEntry& window, Point* point)
{
    const NativeRecord* native = recordOf(window);
    if (native == nullptr)
        return false;
    const Point origin = originOf(*native);
    point->x -= origin.x;
    point->y -= origin.y;
    return true;
}

bool shapeRecord(const WindowEntry& window, const Rect* rects, std::size_t count)
{
    NativeRecord* native = recordOf(window);
    if (native == nullptr)
        return false;
    // Set even when no rectangle remains, which makes the window impossible to hit. Empty or
    // inverted rectangles are dropped.
    native->record.shaped = true;
    native->record.shape.clear();
    for (std::size_t i = 0; i < count; ++i)
        if (rects[i].right > rects[i].left && rects[i].bottom > rects[i].top)
            native->record.shape.push_back(rects[i]);
    ++state().counters.shapesSet;
    return true;
}

bool countPixelPut(const WindowEntry&, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   const std::uint32_t*, std::int32_t)
{
    ++state().counters.pixelPuts;
    return true;
}

void keepStatusBar(const WindowEntry& window, const Picture& picture)
{
    // The window's own count needs a record, while the total below rises either way.
    if (NativeRecord* native = recordOf(window)) {
        ++native->record.statusBarDraws;
        native->record.statusBar = picture;
    }
    ++state().counters.statusBarDraws;
}

const WindowRecord* windowRecord(WindowHandle window)
{
    const NativeRecord* native = recordOf(window);
    // Points into the live record, so it follows later changes and must not be used after the
    // window is destroyed or reset() is called.
    return native != nullptr ? &native->record : nullptr;
}

const Counters& counters()
{
    // A live reference: copy the values first to compare before and after.
    return state().counters;
}

void setScreenSize(std::int32_t width, std::int32_t height)
{
    // Changes what primaryMonitor() answers from now on; existing windows are neither moved nor
    // told.
    state().screenWidth = width;
    state().screenHeight = height;
}

void setWindowScale(int scaleIn120ths)
{
    state().windowScale = scaleIn120ths;
}

}  // namespace platform::null
