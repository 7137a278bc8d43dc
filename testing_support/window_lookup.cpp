/*
 * Finds X11 windows by title and reads their geometry, map state, properties and focus. Each query
 * asks the server afresh and keeps nothing between calls. Windows belong to other programs and can
 * vanish between two requests, so most queries run under an ErrorTrap and report failure as an
 * empty, None or nullopt result. Property readers share longProperty, with atomNames turning atom
 * lists into strings, and the map state tests share mapState.
 */
#include "testing_support/window_lookup.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/x11/error_trap.h"
#include "testing_support/wait.h"

namespace testing_support {

namespace {

// Reads a whole property of 32-bit items; empty when absent or of another type.
std::vector<unsigned long> longProperty(Display* display, Window window, const char* name, Atom type)
{
    std::vector<unsigned long> values;
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    platform::x11::ErrorTrap trap(display);
    // The length counts 32-bit units, so up to 1024 items are read.
    const int status = XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                                          type, &actualType, &actualFormat, &count, &remaining, &data);
    if (status == Success && actualType == type && actualFormat == 32 && data != nullptr) {
        // Xlib hands back format 32 items as C longs, which are 64 bits wide on 64-bit Linux, so
        // they must not be read as 32-bit integers.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    // Xlib can allocate a buffer even when the checks above reject the property, so it is freed on
    // both paths.
    if (data != nullptr) {
        XFree(data);
    }
    return values;
}

std::vector<std::string> atomNames(Display* display, const std::vector<unsigned long>& atoms)
{
    std::vector<std::string> names;
    platform::x11::ErrorTrap trap(display);
    for (unsigned long atom : atoms) {
        char* name = XGetAtomName(display, atom);
        // An atom the server does not know gives no name and is left out, so the result can be
        // shorter than the input.
        if (name != nullptr) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

// Walks the tree depth first and adds a match before its descendants. An empty title matches
// windows that have no title, since windowTitle returns an empty string for them.
void collectWithTitle(Display* display, Window window, const std::string& title, std::vector<Window>& found)
{
    if (windowTitle(display, window) == title) {
        found.push_back(window);
    }
    Window rootReturn = None;
    Window parentReturn = None;
    Window* children = nullptr;
    unsigned int count = 0;
    platform::x11::ErrorTrap trap(display);
    // Fails when the window was destroyed during the walk; matches found so far are kept.
    if (XQueryTree(display, window, &rootReturn, &parentReturn, &children, &count) == 0) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        collectWithTitle(display, children[i], title, found);
    }
    if (children != nullptr) {
        XFree(children);
    }
}

}  // namespace

// Prefers the UTF-8 _NET_WM_NAME and falls back to the older WM_NAME. A _NET_WM_NAME that is
// present but empty is the answer too, with no fallback.
std::string windowTitle(Display* display, Window window)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::string title;
    platform::x11::ErrorTrap trap(display);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 4096, False, utf8,
                           &actualType, &actualFormat, &count, &remaining, &data) == Success &&
        actualType == utf8 && actualFormat == 8 && data != nullptr) {
        // Format 8 items are bytes, so count is the length in bytes.
        title.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
        return title;
    }
    if (data != nullptr) {
        XFree(data);
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

std::vector<Window> windowsWithTitle(Display* display, const std::string& title)
{
    std::vector<Window> found;
    collectWithTitle(display, DefaultRootWindow(display), title, found);
    return found;
}

std::optional<Window> findWindowByTitle(Display* display, const std::string& title,
                                        std::chrono::milliseconds timeout)
{
    std::vector<Window> found;
    // Each poll overwrites found, so after success it holds the matches of the last search. The
    // first is the one met earliest in the tree walk.
    if (!waitUntil([&] { return !(found = windowsWithTitle(display, title)).empty(); }, timeout))
        return std::nullopt;
    return found.front();
}

std::optional<Rect> clientGeometry(Display* display, Window window)
{
    platform::x11::ErrorTrap trap(display);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return std::nullopt;
    }
    int x = 0;
    int y = 0;
    Window child = None;
    // The x and y in the attributes are relative to the parent, which is often a window manager's
    // frame, so the client's own origin is translated to the root instead.
    if (XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) == 0 ||
        trap.failed()) {
        return std::nullopt;
    }
    return Rect{x, y, attributes.width, attributes.height};
}

// Climbs from the window to its ancestor directly below the root: client, decoration, frame, root
// returns the frame. An unframed window returns itself, as does the root, which has no parent. If
// a query fails midway, the last window reached is returned.
Window frameWindow(Display* display, Window window)
{
    const Window root = DefaultRootWindow(display);
    platform::x11::ErrorTrap trap(display);
    Window current = window;
    for (;;) {
        Window rootReturn = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, current, &rootReturn, &parent, &children, &count) == 0) {
            return current;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root || parent == None) {
            return current;
        }
        current = parent;
    }
}

// The reported width and height leave out the border, which is added on both sides: 800 wide with
// a border of 2 gives 804.
std::optional<Rect> frameGeometry(Display* display, Window window)
{
    const Window frame = frameWindow(display, window);
    platform::x11::ErrorTrap trap(display);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, frame, &attributes) == 0 || trap.failed()) {
        return std::nullopt;
    }
    // A top-level window's x, y are relative to the root already.
    return Rect{attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                attributes.height + 2 * attributes.border_width};
}

namespace {
int mapState(Display* display, Window window)
{
    platform::x11::ErrorTrap trap(display);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0 || trap.failed()) {
        // -1 lies outside the X map states, which are 0 to 2, so windowExists can tell a failed
        // query from an unmapped window.
        return -1;
    }
    return attributes.map_state;
}
}  // namespace

bool isViewable(Display* display, Window window)
{
    return mapState(display, window) == IsViewable;
}

bool isMapped(Display* display, Window window)
{
    const int state = mapState(display, window);
    // IsUnviewable means the window itself is mapped but an ancestor is not, so it counts here and
    // not in isViewable.
    return state == IsViewable || state == IsUnviewable;
}

bool windowExists(Display* display, Window window)
{
    return mapState(display, window) != -1;
}

// An absent property and an empty list both come back as an empty vector; the same holds for the
// two readers below.
std::vector<std::string> netWmState(Display* display, Window window)
{
    return atomNames(display, longProperty(display, window, "_NET_WM_STATE", XA_ATOM));
}

std::vector<std::string> netWmWindowType(Display* display, Window window)
{
    return atomNames(display, longProperty(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM));
}

std::vector<std::string> netWmAllowedActions(Display* display, Window window)
{
    return atomNames(display, longProperty(display, window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM));
}

Window transientFor(Display* display, Window window)
{
    const std::vector<unsigned long> values = longProperty(display, window, "WM_TRANSIENT_FOR", XA_WINDOW);
    // The property holds a single window, so the first item is the answer.
    return values.empty() ? None : static_cast<Window>(values.front());
}

std::optional<SizeLimits> sizeLimits(Display* display, Window window)
{
    platform::x11::ErrorTrap trap(display);
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display, window, &hints, &supplied) == 0 || trap.failed()) {
        return std::nullopt;
    }
    // Hints that give only a minimum or only a maximum yield nullopt, because the other pair of
    // fields would carry no meaning.
    if ((hints.flags & PMinSize) == 0 || (hints.flags & PMaxSize) == 0) {
        return std::nullopt;
    }
    return SizeLimits{hints.min_width, hints.min_height, hints.max_width, hints.max_height};
}

Window focusedWindow(Display* display)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // PointerRoot is a focus mode and not a window id, so callers get None for it as they do when
    // nothing has the focus.
    return focus == PointerRoot ? None : focus;
}

}  // namespace testing_support
