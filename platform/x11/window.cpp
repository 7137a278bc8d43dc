// Windows: creation, destruction, showing, geometry and the handle tables.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "platform/x11/channel_placement.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

// Ordered by handle, which is creation order.
std::map<WindowHandle, std::unique_ptr<WindowEntry>> gWindows;
std::unordered_map<::Window, WindowHandle> gByNative;
WindowHandle gNextWindow = 1;

}  // namespace

unsigned long pixelForColor(DisplayState& state, ColorRef color)
{
    const auto r = static_cast<std::uint8_t>(color & 0xFF);
    const auto g = static_cast<std::uint8_t>((color >> 8) & 0xFF);
    const auto b = static_cast<std::uint8_t>((color >> 16) & 0xFF);
    Visual* v = state.visual;
    if (v->c_class == TrueColor || v->c_class == DirectColor)
        return ChannelPlacement(v->red_mask).place(r) | ChannelPlacement(v->green_mask).place(g) |
               ChannelPlacement(v->blue_mask).place(b);
    XColor xc{};
    xc.red = static_cast<unsigned short>(r * 257);
    xc.green = static_cast<unsigned short>(g * 257);
    xc.blue = static_cast<unsigned short>(b * 257);
    xc.flags = DoRed | DoGreen | DoBlue;
    if (XAllocColor(state.display, state.colormap, &xc))
        return xc.pixel;
    return BlackPixel(state.display, state.screen);
}

namespace {

bool isTopLevel(const WindowEntry& window)
{
    return (window.style & WS_CHILD) == 0;
}

}  // namespace

WindowEntry* findWindow(WindowHandle window)
{
    auto it = gWindows.find(window);
    return it != gWindows.end() ? it->second.get() : nullptr;
}

WindowHandle windowFromNative(::Window xwindow)
{
    auto it = gByNative.find(xwindow);
    return it != gByNative.end() ? it->second : 0;
}

::Window nativeWindow(WindowHandle window)
{
    WindowEntry* entry = findWindow(window);
    return entry != nullptr ? entry->xwindow : 0;
}

WindowHandle topLevelOf(WindowHandle window)
{
    WindowEntry* entry = findWindow(window);
    while (entry != nullptr && !isTopLevel(*entry) && entry->parent != 0) {
        window = entry->parent;
        entry = findWindow(window);
    }
    return entry != nullptr ? window : 0;
}

std::vector<WindowHandle> allWindows()
{
    std::vector<WindowHandle> handles;
    handles.reserve(gWindows.size());
    for (const auto& item : gWindows) handles.push_back(item.first);
    return handles;
}

}  // namespace platform::x11

namespace platform {

using x11::DisplayState;
using x11::WindowEntry;

WindowHandle createWindow(std::uint32_t exStyle, const char* className, const char* title,
                          std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height, WindowHandle parent, std::uint32_t id, void* createParams)
{
    DisplayState* s = x11::displayState();
    if (s == nullptr)
        return 0;
    x11::WindowClassEntry* cls = x11::findClass(className);
    if (cls == nullptr)
        return 0;
    const bool child = (style & WS_CHILD) != 0;
    WindowEntry* parentEntry = parent != 0 ? x11::findWindow(parent) : nullptr;
    if ((child || parent != 0) && parentEntry == nullptr)
        return 0;

    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : 640;
        height = child ? 0 : 480;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int screenW = DisplayWidth(s->display, s->screen);
    const int screenH = DisplayHeight(s->display, s->screen);
    const bool fullScreen = !child && (style & WS_CAPTION) != WS_CAPTION && x <= 0 && y <= 0 &&
                            static_cast<std::int64_t>(x) + width >= screenW &&
                            static_cast<std::int64_t>(y) + height >= screenH;
    if (fullScreen) {
        x = 0;
        y = 0;
        width = screenW;
        height = screenH;
    }

    XSetWindowAttributes attributes{};
    unsigned long mask = CWBorderPixel | CWColormap | CWEventMask;
    attributes.border_pixel = 0;
    attributes.colormap = s->colormap;
    attributes.event_mask =
        ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    if (!child)
        attributes.event_mask |= KeyPressMask | KeyReleaseMask | FocusChangeMask;
    if (cls->info.background == kNoBackground) {
        attributes.background_pixmap = None;
        mask |= CWBackPixmap;
    } else {
        attributes.background_pixel = x11::pixelForColor(*s, static_cast<ColorRef>(cls->info.background));
        mask |= CWBackPixel;
    }
    if (::Cursor cursor = x11::nativeCursor(cls->info.cursor)) {
        attributes.cursor = cursor;
        mask |= CWCursor;
    }
    ::Window xwindow = 0;
    {
        x11::ErrorTrap trap;
        xwindow = XCreateWindow(s->display, child ? parentEntry->xwindow : s->root, x, y,
                                static_cast<unsigned>(std::max(width, 1)),
                                static_cast<unsigned>(std::max(height, 1)), 0, s->depth, InputOutput,
                                s->visual, mask, &attributes);
        if (trap.failed()) {
            if (xwindow != 0)
                XDestroyWindow(s->display, xwindow);
            return 0;
        }
    }
    if (xwindow == 0)
        return 0;

    const WindowHandle handle = x11::gNextWindow++;
    auto entry = std::make_unique<WindowEntry>();
    entry->handle = handle;
    entry->xwindow = xwindow;
    entry->parent = parent;
    entry->classKey = cls->name;
    entry->proc = cls->info.windowProc;
    entry->style = style;
    entry->exStyle = exStyle;
    entry->id = child ? id : 0;
    entry->x = x;
    entry->y = y;
    entry->width = width;
    entry->height = height;
    entry->fullScreen = fullScreen;
    entry->title = title != nullptr ? title : "";
    entry->cursor = cls->info.cursor;
    WindowEntry& window = *entry;
    x11::gWindows.emplace(handle, std::move(entry));
    x11::gByNative.emplace(xwindow, handle);
    ++cls->windowCount;
    if (parentEntry != nullptr)
        parentEntry->children.push_back(handle);
    if (!child) {
        if (parentEntry != nullptr)
            XSetTransientForHint(s->display, xwindow, parentEntry->xwindow);
        x11::applyTopLevelHints(window, cls->info.icon, cls->info.smallIcon);
        x11::applyWindowTitle(window);
    }

    CreateStruct create;
    create.createParams = createParams;
    create.parent = parent;
    create.id = id;
    create.x = x;
    create.y = y;
    create.width = width;
    create.height = height;
    create.style = style;
    create.name = title;
    create.className = className;
    create.exStyle = exStyle;
    if (sendMessage(handle, WM_CREATE, 0, reinterpret_cast<std::intptr_t>(&create)) == -1) {
        destroyWindow(handle);
        return 0;
    }
    WindowEntry* created = x11::findWindow(handle);
    if (created == nullptr)
        return 0;
    sendMessage(handle, WM_SIZE, 0, makePointParam(created->width, created->height));
    created = x11::findWindow(handle);
    if (created != nullptr && (created->style & WS_VISIBLE) != 0)
        showWindow(handle, SW_SHOW);
    return x11::findWindow(handle) != nullptr ? handle : 0;
}

bool destroyWindow(WindowHandle window)
{
    WindowEntry* entry = x11::findWindow(window);
    if (entry == nullptr || entry->destroying)
        return false;
    entry->destroying = true;
    if (x11::captureWindow() == window)
        releaseCapture();
    sendMessage(window, WM_DESTROY, 0, 0);
    // The children still exist while the window handles WM_DESTROY; they go
    // before the window itself.
    entry = x11::findWindow(window);
    const std::vector<WindowHandle> children =
        entry != nullptr ? entry->children : std::vector<WindowHandle>{};
    for (WindowHandle child : children) destroyWindow(child);
    entry = x11::findWindow(window);
    if (entry == nullptr)
        return true;
    x11::glWindowDestroyed(window);
    x11::freeDeviceContextsOf(window);
    x11::forgetCapture(window);
    if (DisplayState* s = x11::openedDisplayState()) {
        x11::ErrorTrap trap;
        XDestroyWindow(s->display, entry->xwindow);
    }
    if (WindowEntry* parent = x11::findWindow(entry->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    if (x11::WindowClassEntry* cls = x11::findClass(entry->classKey.c_str()))
        --cls->windowCount;
    x11::gByNative.erase(entry->xwindow);
    x11::gWindows.erase(window);
    x11::dropMessagesFor(window);
    return true;
}

bool isWindow(WindowHandle window)
{
    return x11::findWindow(window) != nullptr;
}

bool showWindow(WindowHandle window, int command)
{
    WindowEntry* entry = x11::findWindow(window);
    DisplayState* s = x11::openedDisplayState();
    if (entry == nullptr || s == nullptr)
        return false;
    const bool wasVisible = entry->visible;
    const bool topLevel = x11::isTopLevel(*entry);
    switch (command) {
        case SW_HIDE:
            if (topLevel)
                XWithdrawWindow(s->display, entry->xwindow, s->screen);
            else
                XUnmapWindow(s->display, entry->xwindow);
            entry->visible = false;
            entry->style &= ~WS_VISIBLE;
            XFlush(s->display);
            return wasVisible;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            if (!wasVisible)
                XMapWindow(s->display, entry->xwindow);
            if (topLevel)
                XIconifyWindow(s->display, entry->xwindow, s->screen);
            break;
        default:
            if (topLevel)
                XMapRaised(s->display, entry->xwindow);
            else
                XMapWindow(s->display, entry->xwindow);
            if (topLevel && !wasVisible && !windowManagerRunning()) {
                // Without a window manager nobody gives the new window the focus.
                XSync(s->display, False);
                x11::ErrorTrap trap;
                XSetInputFocus(s->display, entry->xwindow, RevertToPointerRoot, CurrentTime);
            }
            break;
    }
    entry->visible = true;
    entry->style |= WS_VISIBLE;
    XFlush(s->display);
    if (!wasVisible)
        invalidateRect(window, nullptr, true);
    return wasVisible;
}

bool isWindowVisible(WindowHandle window)
{
    WindowEntry* entry = x11::findWindow(window);
    if (entry == nullptr)
        return false;
    while (entry != nullptr) {
        if (!entry->visible)
            return false;
        if (x11::isTopLevel(*entry))
            return true;
        entry = x11::findWindow(entry->parent);
    }
    return true;
}

bool moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                bool repaint)
{
    WindowEntry* entry = x11::findWindow(window);
    DisplayState* s = x11::openedDisplayState();
    if (entry == nullptr || s == nullptr)
        return false;
    width = std::max(width, 0);
    height = std::max(height, 0);
    const bool moved = x != entry->x || y != entry->y;
    const bool sized = width != entry->width || height != entry->height;
    entry->x = x;
    entry->y = y;
    entry->width = width;
    entry->height = height;
    if (x11::isTopLevel(*entry))
        x11::applyFixedSize(*entry);
    XMoveResizeWindow(s->display, entry->xwindow, x, y, static_cast<unsigned>(std::max(width, 1)),
                      static_cast<unsigned>(std::max(height, 1)));
    XFlush(s->display);
    if (moved)
        sendMessage(window, WM_MOVE, 0, makePointParam(x, y));
    if (sized)
        sendMessage(window, WM_SIZE, 0, makePointParam(width, height));
    if (repaint)
        invalidateRect(window, nullptr, true);
    return true;
}

bool clientToScreen(WindowHandle window, Point* point)
{
    WindowEntry* entry = x11::findWindow(window);
    DisplayState* s = x11::openedDisplayState();
    if (entry == nullptr || s == nullptr || point == nullptr)
        return false;
    int sx = 0, sy = 0;
    ::Window childReturn = 0;
    if (!XTranslateCoordinates(s->display, entry->xwindow, s->root, point->x, point->y, &sx, &sy,
                               &childReturn))
        return false;
    point->x = sx;
    point->y = sy;
    return true;
}

bool screenToClient(WindowHandle window, Point* point)
{
    WindowEntry* entry = x11::findWindow(window);
    DisplayState* s = x11::openedDisplayState();
    if (entry == nullptr || s == nullptr || point == nullptr)
        return false;
    int cx = 0, cy = 0;
    ::Window childReturn = 0;
    if (!XTranslateCoordinates(s->display, s->root, entry->xwindow, point->x, point->y, &cx, &cy,
                               &childReturn))
        return false;
    point->x = cx;
    point->y = cy;
    return true;
}

bool getWindowRect(WindowHandle window, Rect* rect)
{
    WindowEntry* entry = x11::findWindow(window);
    Point origin;
    if (entry == nullptr || rect == nullptr || !clientToScreen(window, &origin))
        return false;
    rect->left = origin.x;
    rect->top = origin.y;
    rect->right = origin.x + entry->width;
    rect->bottom = origin.y + entry->height;
    return true;
}

bool getClientRect(WindowHandle window, Rect* rect)
{
    WindowEntry* entry = x11::findWindow(window);
    if (entry == nullptr || rect == nullptr)
        return false;
    *rect = Rect{0, 0, entry->width, entry->height};
    return true;
}

WindowHandle getParent(WindowHandle window)
{
    WindowEntry* entry = x11::findWindow(window);
    return entry != nullptr ? entry->parent : 0;
}

std::uint32_t getDlgCtrlID(WindowHandle window)
{
    WindowEntry* entry = x11::findWindow(window);
    return entry != nullptr ? entry->id : 0;
}

std::uint32_t getWindowStyle(WindowHandle window)
{
    WindowEntry* entry = x11::findWindow(window);
    return entry != nullptr ? entry->style : 0;
}

std::string getClassName(WindowHandle window)
{
    WindowEntry* entry = x11::findWindow(window);
    return entry != nullptr ? entry->classKey : std::string();
}

bool setWindowText(WindowHandle window, const char* text)
{
    WindowEntry* entry = x11::findWindow(window);
    if (entry == nullptr)
        return false;
    entry->title = text != nullptr ? text : "";
    if (x11::isTopLevel(*entry))
        x11::applyWindowTitle(*entry);
    return true;
}

std::string getWindowText(WindowHandle window)
{
    WindowEntry* entry = x11::findWindow(window);
    return entry != nullptr ? entry->title : std::string();
}

}  // namespace platform
