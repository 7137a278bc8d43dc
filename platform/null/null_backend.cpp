// The backend without a display: native windows are records in a table,
// native events are closures waiting for the queue to look.
#include "platform/null/null_backend.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/cursor.h"
#include "platform/messages.h"

namespace platform::null {
namespace {

using core::NativeWindow;
using core::WindowEntry;

// Ties a window's handle and native parent, which the backend needs for routing and coordinates,
// to the WindowRecord that windowRecord() hands to the tests. `parent` is 0 for a window created
// without one.
struct NativeRecord {
    WindowHandle handle = 0;
    NativeWindow parent = 0;
    WindowRecord record;
};

// Keyed by native number. Elements of an unordered_map stay where they are when others are added,
// so a NativeRecord pointer holds until its own window is erased.
std::unordered_map<NativeWindow, NativeRecord> gWindows;
// Starts at 1 because 0 means "no window" in the parent links and in the hit test.
NativeWindow gNextNative = 1;
Counters gCounters;
std::int32_t gScreenWidth = 1024;
std::int32_t gScreenHeight = 768;
// Injected events in order of arrival; pumpEvents() takes the whole batch.
std::deque<std::function<void()>> gPending;

Point gPointer;
std::intptr_t gButtons = 0;      // MK_* of the buttons held
WindowHandle gGrab = 0;          // the capture holder's grab
WindowHandle gButtonWindow = 0;  // where the held buttons went down
WindowHandle gFocus = 0;
// Indexed by virtual key, to tell a repeated press from a first one; the uint8_t parameter of
// injectKey() keeps the index within the 256 entries.
std::array<bool, 256> gKeyDown{};

std::uint32_t gNextContext = 1;
// The format is remembered because makeCurrent() accepts only a window of that same format.
std::unordered_map<GLContextHandle, int> gContexts;  // context -> its format
GLContextHandle gCurrent = 0;
WindowHandle gCurrentWindow = 0;
core::NativeCursor gNextCursor = 1;
int gCursorSize = 0;
std::unordered_map<std::string, std::vector<IconPicture>> gIconFiles;

// Null once the record is erased, which can come before the core drops its entry: injectDestroy()
// erases at once and the core hears of it later.
NativeRecord* recordOf(const WindowEntry& window)
{
    auto it = gWindows.find(window.native);
    return it != gWindows.end() ? &it->second : nullptr;
}

// Also answers null for a handle the core does not know and for a window whose native side is
// marked lost.
NativeRecord* recordOf(WindowHandle window)
{
    WindowEntry* entry = core::findWindow(window);
    return entry != nullptr && !entry->nativeLost ? recordOf(*entry) : nullptr;
}

// Adds up the offsets from the window to its top-level ancestor: a child at (10, 20) in a
// top-level window at (100, 50) has its origin at (110, 70).
Point originOf(const NativeRecord& window)
{
    Point origin{window.record.x, window.record.y};
    auto parent = gWindows.find(window.parent);
    // A top-level window may have a parent too, but its position is already in screen coordinates,
    // so the parent's must not be added.
    if (!window.record.topLevel && parent != gWindows.end()) {
        const Point above = originOf(parent->second);
        origin.x += above.x;
        origin.y += above.y;
    }
    return origin;
}

// A mapped child is still invisible when an ancestor is hidden or minimized, so the check climbs
// until it reaches a top-level window or one without a recorded parent.
bool viewable(const NativeRecord& window)
{
    if (!window.record.mapped || window.record.minimized)
        return false;
    auto parent = gWindows.find(window.parent);
    return window.record.topLevel || parent == gWindows.end() || viewable(parent->second);
}

bool contains(const NativeRecord& window, Point screen)
{
    const Point origin = originOf(window);
    const Point p{screen.x - origin.x, screen.y - origin.y};
    // Right and bottom edges lie outside: a window 100 wide takes x from 0 to 99.
    if (p.x < 0 || p.y < 0 || p.x >= window.record.width || p.y >= window.record.height)
        return false;
    // A shape without rectangles is not the same as no shape: a shaped window with an empty list
    // contains no point at all.
    if (!window.record.shaped)
        return true;
    for (const Rect& r : window.record.shape)
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return true;
    return false;
}

// Later windows lie above earlier ones, children above their parent.
WindowHandle windowAt(Point screen)
{
    WindowHandle found = 0;
    NativeWindow foundNative = 0;
    // Goes through the whole list and keeps the last match instead of stopping at the first, so
    // the result depends on allWindows() listing lower windows before higher ones.
    for (const WindowHandle handle : core::allWindows()) {
        const NativeRecord* window = recordOf(handle);
        if (window == nullptr || !viewable(*window) || !contains(*window, screen))
            continue;
        // A child counts only inside the window found so far (its ancestor).
        if (!window->record.topLevel) {
            NativeWindow ancestor = window->parent;
            // Climbs from the child until it meets the window found so far, or ends at 0 past a
            // top-level window. Say A and B overlap, B is found, and a child of A comes later in
            // the list: the climb reaches A, which is top-level and not B, so the child is skipped
            // as covered by B.
            while (ancestor != 0 && ancestor != foundNative) {
                auto it = gWindows.find(ancestor);
                ancestor = it != gWindows.end() && !it->second.record.topLevel ? it->second.parent : 0;
            }
            if (ancestor == 0)
                continue;
        }
        found = handle;
        // The entry is there, because recordOf(handle) has just found it.
        foundNative = core::findWindow(handle)->native;
    }
    return found;
}

// The closure runs in a later pumpEvents(), so it must capture values and handles, not pointers to
// records or entries that may be gone by then.
void post(std::function<void()> event)
{
    gPending.push_back(std::move(event));
}

// Takes position, grab and target as they are at injection, so a pointer move or grab made before
// the queue looks does not reroute an event that already waits.
core::PointerEvent pointerEvent(std::uint32_t message, std::intptr_t wParam)
{
    core::PointerEvent event;
    event.message = message;
    event.wParam = wParam;
    event.screen = gPointer;
    event.routedCapture = gGrab;
    // Tells of the buttons before this event, since injectButton() updates them after the call:
    // false for a first press, true for its release.
    event.buttonHeld = gButtons != 0;
    // The grab comes first, then the window where the held buttons went down, and only then the
    // window under the pointer. A drag therefore stays with its window even outside it, where
    // client coordinates can be negative.
    event.eventWindow = gGrab != 0 ? gGrab : gButtonWindow != 0 ? gButtonWindow : windowAt(gPointer);
    if (const NativeRecord* window = recordOf(event.eventWindow)) {
        const Point origin = originOf(*window);
        event.client = Point{gPointer.x - origin.x, gPointer.y - origin.y};
    } else {
        // The chosen window has no native record any more; the event goes out without a window and
        // its client position keeps the default.
        event.eventWindow = 0;
    }
    return event;
}

// The backend's entries.

bool open()
{
    return true;
}

std::string lastError()
{
    return {};
}

// One monitor: the whole screen.
Rect primaryMonitor()
{
    return Rect{0, 0, gScreenWidth, gScreenHeight};
}

bool windowManagerRunning()
{
    return false;
}

// The window class plays no part here. The returned number is what the core keeps as the window's
// `native`, the key for later lookups of the record.
NativeWindow createWindow(const WindowEntry& window, const WindowEntry* parent, const WindowClass&)
{
    NativeRecord native;
    native.handle = window.handle;
    native.parent = parent != nullptr ? parent->native : 0;
    native.record.topLevel = core::isTopLevel(window);
    native.record.x = window.x;
    native.record.y = window.y;
    native.record.width = window.width;
    native.record.height = window.height;
    const NativeWindow id = gNextNative++;
    gWindows.emplace(id, std::move(native));
    ++gCounters.windowsCreated;
    return id;
}

// The focus moves as a window manager moves it; the windows hear of it with the other input.
void moveFocus(WindowHandle window)
{
    // Without this, focusing the same window again would queue a needless loss and gain and forget
    // which keys are down.
    if (window == gFocus)
        return;
    // The loss is queued before the gain, so handlers see them in that order. The old handle is
    // copied into the closure because gFocus changes before the closure runs.
    if (gFocus != 0)
        post([lost = gFocus] { core::nativeFocusChanged(lost, false); });
    gFocus = window;
    // A key held across the change counts as a first press in the new window, without the was-down
    // bit.
    gKeyDown.fill(false);
    if (window != 0)
        post([window] { core::nativeFocusChanged(window, true); });
}

void destroyWindow(const WindowEntry& window)
{
    // A window already erased by injectDestroy() is not counted, so the counter shows only windows
    // destroyed through this entry.
    if (gWindows.erase(window.native) != 0)
        ++gCounters.windowsDestroyed;
    // Set directly and not through moveFocus(), so no focus loss is queued for a window that is
    // being destroyed.
    if (gFocus == window.handle)
        gFocus = 0;
    if (gButtonWindow == window.handle)
        gButtonWindow = 0;
}

void setSizeHints(const WindowEntry& window)
{
    // Without a thick frame the user cannot resize the window, hence the fixed size; full screen
    // lifts that, since the window then has to take the size of the screen.
    if (NativeRecord* native = recordOf(window))
        native->record.fixedSize = (window.style & WS_THICKFRAME) == 0 && !window.fullScreen;
}

void setTopLevelHints(const WindowEntry& window, IconHandle icon, IconHandle smallIcon)
{
    NativeRecord* native = recordOf(window);
    if (native == nullptr)
        return;
    setSizeHints(window);
    native->record.fullScreen = window.fullScreen;
    // Each call replaces the icon, so pictures of an earlier one must not pile up.
    native->record.icon.clear();
    // The views only point at pixels, so width * height of them are copied into the record. The
    // width is widened to size_t first, so that the product is not computed in 32 bits.
    for (const core::IconPictureView& picture : core::windowIconPictures(icon, smallIcon))
        native->record.icon.push_back(IconPicture{
            picture.width,
            picture.height,
            {picture.argb, picture.argb + static_cast<std::size_t>(picture.width) * picture.height}});
    ++gCounters.iconsSet;
}

void setTitle(const WindowEntry& window)
{
    if (NativeRecord* native = recordOf(window))
        native->record.title = window.title;
}

// Updates the record at once, but the program learns of the change through queued events, as it
// would from a real window system.
void showWindow(const WindowEntry& window, int command, bool)
{
    NativeRecord* native = recordOf(window);
    if (native == nullptr)
        return;
    native->record.mapped = command != SW_HIDE;
    // A minimized window stays mapped: SW_MINIMIZE gives mapped and minimized both true, and so
    // onScreen false below.
    native->record.minimized = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED;
    // A child takes no focus here and sends no on-screen event.
    if (!native->record.topLevel)
        return;
    const bool onScreen = native->record.mapped && !native->record.minimized;
    // Queued ahead of the focus events that moveFocus() may add, so the core knows the window is
    // on screen before it hears of the focus.
    post([handle = window.handle, onScreen] { core::nativeOnScreen(handle, onScreen); });
    if (onScreen)
        moveFocus(window.handle);
    else if (gFocus == window.handle)
        moveFocus(0);
}

// Queues no event, unlike injectResize(): the new geometry comes from the core's own entry.
void moveWindow(const WindowEntry& window)
{
    if (NativeRecord* native = recordOf(window)) {
        native->record.x = window.x;
        native->record.y = window.y;
        native->record.width = window.width;
        native->record.height = window.height;
    }
}

// On failure the point is left as it was. With an origin of (110, 70), client (5, 5) becomes
// screen (115, 75); screenToClient() subtracts the same origin.
bool clientToScreen(const WindowEntry& window, Point* point)
{
    const NativeRecord* native = recordOf(window);
    if (native == nullptr)
        return false;
    const Point origin = originOf(*native);
    point->x += origin.x;
    point->y += origin.y;
    return true;
}

bool screenToClient(const WindowEntry& window, Point* point)
{
    const NativeRecord* native = recordOf(window);
    if (native == nullptr)
        return false;
    const Point origin = originOf(*native);
    point->x -= origin.x;
    point->y -= origin.y;
    return true;
}

// Replaces any earlier shape. Rectangles without area are dropped, and when none is left, or count
// is 0, the window is shaped to nothing and the hit test passes through it.
bool setShape(const WindowEntry& window, const Rect* rects, std::size_t count)
{
    NativeRecord* native = recordOf(window);
    if (native == nullptr)
        return false;
    native->record.shaped = true;
    native->record.shape.clear();
    for (std::size_t i = 0; i < count; ++i)
        if (rects[i].right > rects[i].left && rects[i].bottom > rects[i].top)
            native->record.shape.push_back(rects[i]);
    ++gCounters.shapesSet;
    return true;
}

// Pixels are neither read nor kept, and the window is not looked up, so the call also counts for a
// window whose record is gone.
bool putPixels(const WindowEntry&, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
               const std::uint32_t*, std::int32_t)
{
    ++gCounters.pixelPuts;
    return true;
}

void pumpEvents()
{
    // Events a handler injects wait for the next look, as new native events would.
    std::deque<std::function<void()>> waiting;
    // Swapping also keeps the loop below valid: a handler that posts would otherwise add to the
    // deque being walked, which invalidates its iterators. While the batch runs, pendingEvents()
    // counts only what was added since.
    waiting.swap(gPending);
    for (auto& event : waiting) event();
}

bool waitForEvents()
{
    // Nothing arrives while the only thread waits.
    return false;
}

// Affects events injected from now on; those already waiting keep the route they were given.
void grabPointer(const WindowEntry& window)
{
    gGrab = window.handle;
}

void ungrabPointer()
{
    gGrab = 0;
}

bool cursorPos(Point* point)
{
    *point = gPointer;
    return true;
}

// Moves the pointer without queueing WM_MOUSEMOVE; injectPointerMove() does both.
bool setCursorPos(std::int32_t x, std::int32_t y)
{
    gPointer = Point{x, y};
    return true;
}

WindowHandle foregroundWindow()
{
    return gFocus;
}

core::NativeCursor systemCursor(int id)
{
    constexpr int kKnown[] = {IDC_ARROW,   IDC_IBEAM,    IDC_WAIT,     IDC_CROSS,       IDC_UPARROW,
                              IDC_SIZE,    IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,      IDC_SIZENS,
                              IDC_SIZEALL, IDC_NO,       IDC_HAND,     IDC_APPSTARTING, IDC_HELP};
    for (int known : kKnown)
        if (known == id)
            return gNextCursor++;
    return 0;
}

int cursorSize()
{
    return gCursorSize;
}

bool loadCursorFile(const char*, core::CursorImage*)
{
    return false;
}

// `path` must not be null, because the lookup builds a std::string from it. The pictures are
// appended, so the list should come in empty for the answer to speak of this file alone.
bool loadIconFile(const char* path, std::vector<core::CursorImage::Picture>* sizes)
{
    auto it = gIconFiles.find(path);
    if (it == gIconFiles.end())
        return false;
    ++gCounters.iconFilesRead;
    for (const IconPicture& picture : it->second)
        sizes->push_back(core::CursorImage::Picture{picture.width, picture.height, picture.argb});
    return !sizes->empty();
}

core::NativeCursor cursorFromPicture(const core::CursorImage&)
{
    return gNextCursor++;
}

void freeCursor(core::NativeCursor)
{
    ++gCounters.cursorsFreed;
}

int statusBarHeight()
{
    return 22;
}

// The global counter rises even when the window has no record; the window's own count needs one.
void drawStatusBar(const WindowEntry& window, const std::vector<std::int32_t>&,
                   const std::vector<std::string>&)
{
    if (NativeRecord* native = recordOf(window))
        ++native->record.statusBarDraws;
    ++gCounters.statusBarDraws;
}

// One format: double-buffered RGBA with depth and stencil.
PixelFormatDescriptor theFormat()
{
    PixelFormatDescriptor d;
    d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    d.iPixelType = PFD_TYPE_RGBA;
    // Three channels of 8 bits; the alpha bits are given separately and are not part of the 24.
    d.cColorBits = 24;
    d.cRedBits = d.cGreenBits = d.cBlueBits = 8;
    d.cRedShift = 16;
    d.cGreenShift = 8;
    d.cAlphaBits = 8;
    d.cDepthBits = 24;
    d.cStencilBits = 8;
    return d;
}

// Formats are numbered from 1, and the only one is offered whatever was asked for.
int choosePixelFormat(const PixelFormatDescriptor&)
{
    return 1;
}

// As with the Windows call of this name, the answer is the highest format number, not a sign that
// `out` was filled: format 2 leaves `out` untouched and still gives 1.
int describePixelFormat(int format, PixelFormatDescriptor* out)
{
    if (out != nullptr && format == 1)
        *out = theFormat();
    return 1;
}

bool pixelFormatDrawsOnWindows(int format)
{
    return format == 1;
}

// Remembers the format the window has now; a window given to makeCurrent() with this context must
// have the same one.
GLContextHandle createContext(const WindowEntry& window)
{
    const GLContextHandle handle = gNextContext++;
    gContexts.emplace(handle, window.pixelFormat);
    ++gCounters.contextsCreated;
    return handle;
}

bool makeCurrent(const WindowEntry* window, GLContextHandle context)
{
    // Context 0 releases the current one whatever window is passed, and always succeeds.
    if (context == 0) {
        gCurrent = 0;
        gCurrentWindow = 0;
        return true;
    }
    auto it = gContexts.find(context);
    // A refusal leaves the previous context and window current, since both are changed only after
    // this check.
    if (it == gContexts.end() || window == nullptr || window->pixelFormat != it->second)
        return false;
    gCurrent = context;
    gCurrentWindow = window->handle;
    return true;
}

GLContextHandle currentContext()
{
    return gCurrent;
}

bool deleteContext(GLContextHandle context)
{
    // An unknown or already deleted handle is refused and not counted.
    if (gContexts.erase(context) == 0)
        return false;
    // Released here so that currentContext() cannot go on naming a context that no longer exists.
    if (gCurrent == context)
        makeCurrent(nullptr, 0);
    ++gCounters.contextsDeleted;
    return true;
}

bool swapBuffers(const WindowEntry& window)
{
    NativeRecord* native = recordOf(window);
    if (native == nullptr)
        return false;
    ++native->record.swaps;
    ++gCounters.swaps;
    return true;
}

void windowDestroyed(const WindowEntry& window)
{
    // Only the binding ends; the context stays in gContexts and can be made current on another
    // window of its format. The test for 0 keeps an empty gCurrentWindow from matching.
    if (gCurrentWindow == window.handle && window.handle != 0) {
        gCurrent = 0;
        gCurrentWindow = 0;
    }
}

}  // namespace

void install()
{
    core::useBackend(core::nullBackend());
}

// The pointer goes straight into the table: it follows later changes and must not be used after
// the window is destroyed.
const WindowRecord* windowRecord(WindowHandle window)
{
    const NativeRecord* native = recordOf(window);
    return native != nullptr ? &native->record : nullptr;
}

// A live reference, so a test that compares before and after has to copy the values first.
const Counters& counters()
{
    return gCounters;
}

// No event is queued; primaryMonitor() gives the new size the next time it is asked.
void setScreenSize(std::int32_t width, std::int32_t height)
{
    gScreenWidth = width;
    gScreenHeight = height;
}

void setDesktopCursorSize(int size)
{
    gCursorSize = size;
}

void addIconFile(const std::string& path, std::vector<IconPicture> sizes)
{
    gIconFiles[path] = std::move(sizes);
}

void injectKey(std::uint8_t virtualKey, bool down, std::uint32_t character, bool alt)
{
    // The target is settled now, so a focus change before the queue looks does not redirect the
    // key.
    const WindowHandle window = gFocus;
    if (window == 0 || virtualKey == 0)
        return;
    // Starts as a repeat count of 1. A second press without a release between gives 0x40000001,
    // and the release gives 0xC0000001.
    std::intptr_t lParam = 1;
    if (alt)
        lParam |= kKeyAltDownBit;
    core::QueuedMessage q;
    if (down) {
        if (gKeyDown[virtualKey])
            lParam |= kKeyWasDownBit;
        gKeyDown[virtualKey] = true;
        // F10 counts as a system key only when pressed: without Alt its release below is a plain
        // WM_KEYUP.
        const bool system = alt || virtualKey == VK_MENU || virtualKey == VK_F10;
        q.message = core::stampedMessage(window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, lParam);
        // Only a press carries a character.
        q.character = character;
    } else {
        gKeyDown[virtualKey] = false;
        lParam |= kKeyWasDownBit | kKeyReleasedBit;
        const bool system = alt || virtualKey == VK_MENU;
        q.message = core::stampedMessage(window, system ? WM_SYSKEYUP : WM_KEYUP, virtualKey, lParam);
    }
    // Puts the pointer position at injection into the message in place of the stamped one.
    q.message.point = gPointer;
    post([q] { core::postInput(q); });
}

void injectPointerMove(std::int32_t x, std::int32_t y)
{
    gPointer = Point{x, y};
    const core::PointerEvent event = pointerEvent(WM_MOUSEMOVE, gButtons);
    post([event] { core::postPointerEvent(event); });
}

void injectButton(Button button, bool down)
{
    std::intptr_t flag = MK_LBUTTON;
    std::uint32_t message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    if (button == Button::Right) {
        flag = MK_RBUTTON;
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    } else if (button == Button::Middle) {
        flag = MK_MBUTTON;
        message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    // The event carries the buttons held after it; it is routed as the buttons were before.
    core::PointerEvent event = pointerEvent(message, down ? gButtons | flag : gButtons & ~flag);
    // Only the first button down picks the window. Left down, right down, left up carry the flags
    // 1, 3 and 2, and all go to the window of the left press unless a grab intervenes.
    if (down && gButtons == 0)
        gButtonWindow = event.eventWindow;
    gButtons = down ? gButtons | flag : gButtons & ~flag;
    // Cleared only after the event was routed, so the last release still reaches the window that
    // got the press.
    if (gButtons == 0)
        gButtonWindow = 0;
    post([event] { core::postPointerEvent(event); });
}

void injectWheel(int delta)
{
    // The distance fills the high word and the held buttons the low one: -120 with the left button
    // down gives 0xFF880001.
    const auto wParam =
        static_cast<std::intptr_t>((static_cast<std::uint32_t>(delta) & 0xFFFFu) << 16) | gButtons;
    const core::PointerEvent event = pointerEvent(WM_MOUSEWHEEL, wParam);
    post([event] { core::postPointerEvent(event); });
}

void injectFocus(WindowHandle window)
{
    moveFocus(window);
}

void injectClose(WindowHandle window)
{
    post([window] { core::nativeCloseRequested(window); });
}

// Acts as if the window system had destroyed the window by itself. Its records go without raising
// windowsDestroyed, and one event for the window named here tells the core.
void injectDestroy(WindowHandle window)
{
    WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr || entry->nativeLost)
        return;
    // The native windows go at once, as on a server; the program hears of it later.
    std::vector<NativeWindow> gone{entry->native};
    // Collects descendants level by level. The list grows during the walk, so it is indexed, as
    // iterators would not survive push_back, and it is completed before anything is erased from
    // the table it reads.
    for (std::size_t i = 0; i < gone.size(); ++i)
        for (const auto& item : gWindows)
            if (item.second.parent == gone[i])
                gone.push_back(item.first);
    for (NativeWindow native : gone) {
        auto it = gWindows.find(native);
        if (it != gWindows.end() && gFocus == it->second.handle)
            gFocus = 0;
        gWindows.erase(native);
    }
    post([window] { core::nativeDestroyed(window); });
}

// The area is copied into the closure, so the caller's Rect need not outlive the call.
void injectExpose(WindowHandle window, const Rect& area)
{
    post([window, area] { core::nativeExposed(window, area); });
}

void injectResize(WindowHandle window, std::int32_t width, std::int32_t height)
{
    // The record takes the new size at once while the event waits; several resizes in a row each
    // report their own size, and the record shows the last.
    if (NativeRecord* native = recordOf(window)) {
        native->record.width = width;
        native->record.height = height;
    }
    post([window, width, height] { core::nativeResized(window, width, height); });
}

std::size_t pendingEvents()
{
    return gPending.size();
}

}  // namespace platform::null

namespace platform::core {

const Backend& nullBackend()
{
    // The entries are matched to Backend's members by position, so the order here must follow the
    // declaration. Neighbours of the same type, such as clientToScreen and screenToClient, would
    // compile when exchanged and then answer for each other.
    static const Backend table{
        "null",
        null::open,
        null::open,
        null::lastError,
        null::primaryMonitor,
        null::windowManagerRunning,
        null::createWindow,
        null::destroyWindow,
        null::setTopLevelHints,
        null::setTitle,
        null::setSizeHints,
        null::showWindow,
        null::moveWindow,
        null::clientToScreen,
        null::screenToClient,
        null::windowAt,
        null::setShape,
        null::putPixels,
        null::pumpEvents,
        null::waitForEvents,
        null::grabPointer,
        null::ungrabPointer,
        null::cursorPos,
        null::setCursorPos,
        null::foregroundWindow,
        null::systemCursor,
        null::cursorSize,
        null::loadCursorFile,
        null::loadIconFile,
        null::cursorFromPicture,
        null::freeCursor,
        null::statusBarHeight,
        null::drawStatusBar,
        null::choosePixelFormat,
        null::describePixelFormat,
        null::pixelFormatDrawsOnWindows,
        null::createContext,
        null::makeCurrent,
        null::currentContext,
        null::deleteContext,
        null::swapBuffers,
        null::windowDestroyed,
    };
    return table;
}

}  // namespace platform::core
