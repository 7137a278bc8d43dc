// Windows: creation, destruction, showing, geometry and the handle tables.
#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/core/core_state.h"
#include "platform/core/window_scale.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/rules/window_creation.h"
#include "platform/window.h"

namespace platform::core {
namespace {

// The entry of a window whose native window still exists; null, with the reason kept, for any
// other handle.
WindowEntry* liveWindow(WindowHandle window)
{
    WindowEntry* entry = findWindow(window);
    if (entry != nullptr && !entry->nativeLost)
        return entry;
    noteFailure(noWindowReason(window, "the window"));
    return nullptr;
}

// Marks the window and everything below it as lost and drops their native lookups. The records
// themselves stay in the windows table, so the handles can still be found and get their WM_DESTROY
// later.
void loseNative(WindowEntry& entry)
{
    entry.nativeLost = true;
    state().byNative.erase(entry.native);
    for (WindowHandle child : entry.children)
        if (WindowEntry* c = findWindow(child))
            loseNative(*c);
}

}  // namespace

std::string noWindowReason(WindowHandle window, const char* role)
{
    const WindowEntry* entry = findWindow(window);
    // Callers ask this about windows they could not use, so a record that is still there means
    // that its native window was lost.
    return std::string(role) + " " + std::to_string(window) +
           (entry != nullptr ? " was destroyed by another program" : " does not exist");
}

// The table owns the entry, and the pointer is good until destroyWindow erases it. Any message
// sent in between can do that, so look the handle up again afterwards.
WindowEntry* findWindow(WindowHandle window)
{
    auto it = state().windows.find(window);
    return it != state().windows.end() ? it->second.get() : nullptr;
}

WindowHandle windowFromNative(NativeWindow native)
{
    auto it = state().byNative.find(native);
    return it != state().byNative.end() ? it->second : 0;
}

// Climbs the parents until it meets a top-level window. An unknown handle, or a parent whose
// record is gone, gives 0.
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
    // Copies the handles, so a caller may create or destroy windows while walking the list.
    std::vector<WindowHandle> handles;
    handles.reserve(state().windows.size());
    for (const auto& item : state().windows) handles.push_back(item.first);
    return handles;
}

int windowScale(const WindowEntry& window)
{
    if (window.native == 0 || window.nativeLost || backend().windowScaleIn120ths == nullptr)
        return kScaleUnit;
    // Kept at 1 or more, so that a backend's zero or negative answer cannot pass on as a scale.
    return std::max(backend().windowScaleIn120ths(window), 1);
}

int pictureScale(const WindowEntry& window)
{
    return pictureScaleOf(windowScale(window));
}

void nativeDestroyed(WindowHandle window)
{
    WindowEntry* entry = findWindow(window);
    // While destroyWindow is at work it takes care of the record itself, and a second report of
    // the same loss changes nothing.
    if (entry == nullptr || entry->nativeLost || entry->destroying)
        return;
    // The native windows of the children went with it. A child alone stays a
    // record until its top-level window goes, which brings the messages in
    // their usual order: the parent's WM_DESTROY, then the children's.
    loseNative(*entry);
    // The whole tree is marked lost by now, so destroyWindow sends the messages and frees the
    // records without asking the backend to destroy native windows that are gone.
    if (isTopLevel(*entry))
        destroyWindow(window);
}

}  // namespace platform::core

namespace platform {

using core::backend;
using core::WindowEntry;

// Enters the window in the tables before sending WM_CREATE, so its procedure can already use the
// handle. Each message may destroy the window again, hence the fresh lookups after them. Returns 0
// when the window could not be made or did not survive its own creation.
WindowHandle createWindow(std::uint32_t exStyle, const char* className, const char* title,
                          std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height, WindowHandle parent, std::uint32_t id, void* createParams)
{
    if (!backend().open())
        return 0;
    core::WindowClassEntry* cls = core::findClass(className);
    if (cls == nullptr) {
        core::noteFailure(core::unknownClassReason(className));
        return 0;
    }
    const bool child = (style & WS_CHILD) != 0;
    WindowEntry* parentEntry = parent != 0 ? core::liveWindow(parent) : nullptr;
    // A child must have a parent; any other window may go without, but a parent that is named must
    // still have its native window.
    if ((child || parent != 0) && parentEntry == nullptr) {
        core::noteFailure(parent == 0 ? "a child window needs a parent window"
                                      : core::noWindowReason(parent, "the parent window"));
        return 0;
    }

    // Children get an empty rectangle instead of the monitor, which matters only to windows placed
    // on the screen.
    const rules::Placement placed =
        rules::placeWindow(style, x, y, width, height, child ? Rect{} : backend().primaryMonitor());

    // The counter moves on only after the backend has succeeded, so a failed creation uses up no
    // handle.
    const WindowHandle handle = core::state().nextWindow;
    auto entry = std::make_unique<WindowEntry>();
    entry->handle = handle;
    entry->parent = parent;
    entry->classKey = cls->name;
    entry->proc = cls->info.windowProc;
    entry->style = style;
    entry->exStyle = exStyle;
    // Only children have an identifier; getDlgCtrlID gives 0 for other windows.
    entry->id = child ? id : 0;
    entry->x = placed.x;
    entry->y = placed.y;
    entry->width = placed.width;
    entry->height = placed.height;
    entry->fullScreen = placed.fullScreen;
    entry->title = title != nullptr ? title : "";
    entry->cursor = cls->info.cursor;
    entry->native = backend().createWindow(*entry, parentEntry, cls->info);
    if (entry->native == 0)
        return 0;
    ++core::state().nextWindow;
    // The move below hands over ownership but leaves the object where it is, so this reference
    // stays good.
    WindowEntry& window = *entry;
    core::state().byNative.emplace(entry->native, handle);
    core::state().windows.emplace(handle, std::move(entry));
    // Balanced by the decrement in destroyWindow, which also runs when WM_CREATE refuses the
    // window.
    ++cls->windowCount;
    // Windows without WS_CHILD are listed too when they name a parent, so destroying that parent
    // destroys them as well.
    if (parentEntry != nullptr)
        parentEntry->children.push_back(handle);
    if (!child) {
        backend().setTopLevelHints(window, cls->info.icon, cls->info.smallIcon);
        backend().setTitle(window);
    }

    CreateStruct create =
        rules::createStructFor(exStyle, className, title, style, placed, parent, id, createParams);
    // A procedure refuses the window by answering -1. It is in the tables by then, so it has to go
    // through the full destruction.
    if (sendMessage(handle, WM_CREATE, 0, reinterpret_cast<std::intptr_t>(&create)) == -1) {
        destroyWindow(handle);
        return 0;
    }
    WindowEntry* created = core::findWindow(handle);
    if (created == nullptr)
        return 0;
    // Takes the size from the record, not from the request, as the WM_CREATE handler may have
    // called moveWindow.
    sendMessage(handle, WM_SIZE, 0, makePointParam(created->width, created->height));
    created = core::findWindow(handle);
    // The style is read from the record because showWindow keeps WS_VISIBLE up to date there; a
    // handler that hid the window is respected.
    if (created != nullptr && (created->style & WS_VISIBLE) != 0)
        showWindow(handle, SW_SHOW);
    return core::findWindow(handle) != nullptr ? handle : 0;
}

// Sends WM_DESTROY to the window first, then destroys its children, and only then frees what
// belongs to the window and its record. The parent's handler can therefore still reach its
// children.
bool destroyWindow(WindowHandle window)
{
    WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr) {
        core::noteFailure(core::noWindowReason(window, "the window"));
        return false;
    }
    // Stops a handler that calls destroyWindow on its own window from starting the destruction
    // over.
    if (entry->destroying)
        return false;
    entry->destroying = true;
    if (core::captureWindow() == window)
        releaseCapture();
    sendMessage(window, WM_DESTROY, 0, 0);
    // The children still exist while the window handles WM_DESTROY; they go
    // before the window itself.
    entry = core::findWindow(window);
    // A copy, because each child removes itself from the parent's list as it goes.
    const std::vector<WindowHandle> children =
        entry != nullptr ? entry->children : std::vector<WindowHandle>{};
    for (WindowHandle child : children) destroyWindow(child);
    // Handlers of the children have run since the last lookup, so the pointer is fetched anew.
    entry = core::findWindow(window);
    if (entry == nullptr)
        return true;
    // GL state and device contexts are released while the record, and a native window not yet
    // lost, still exist.
    core::glWindowDestroyed(*entry);
    core::freeDeviceContextsOf(window);
    // Needed a second time, since the WM_DESTROY handler may have taken the capture again.
    core::forgetCapture(window);
    if (!entry->nativeLost && backend().isOpen())
        backend().destroyWindow(*entry);
    if (WindowEntry* parent = core::findWindow(entry->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    if (core::WindowClassEntry* cls = core::findClass(entry->classKey.c_str()))
        --cls->windowCount;
    // For a lost window loseNative has already removed this lookup.
    if (!entry->nativeLost)
        core::state().byNative.erase(entry->native);
    // Frees the entry, so nothing below may use it. Messages are dropped last, which also catches
    // those that handlers posted during the destruction.
    core::state().windows.erase(window);
    core::dropMessagesFor(window);
    return true;
}

bool isWindow(WindowHandle window)
{
    return core::findWindow(window) != nullptr;
}

// Returns whether the window was visible before, not whether the call worked; false can also mean
// that the window is not usable.
bool showWindow(WindowHandle window, int command)
{
    WindowEntry* entry = core::liveWindow(window);
    if (entry == nullptr || !backend().isOpen())
        return false;
    const bool wasVisible = entry->visible;
    backend().showWindow(*entry, command, wasVisible);
    if (command == SW_HIDE) {
        entry->visible = false;
        entry->style &= ~WS_VISIBLE;
        return wasVisible;
    }
    entry->visible = true;
    entry->style |= WS_VISIBLE;
    // Showing a window that is already visible asks for no repaint.
    if (!wasVisible)
        invalidateRect(window, nullptr, true);
    return wasVisible;
}

bool isWindowVisible(WindowHandle window)
{
    WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr)
        return false;
    // A window counts as visible only if it and each parent up to its top-level window are. The
    // walk stops there, so a hidden owner of a top-level window makes no difference.
    while (entry != nullptr) {
        if (!entry->visible)
            return false;
        if (core::isTopLevel(*entry))
            return true;
        entry = core::findWindow(entry->parent);
    }
    return true;
}

// Stores the new geometry before calling the backend, so that a later nativeResized with the same
// size finds nothing changed and posts no second WM_SIZE. Negative sizes become 0.
bool moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                bool repaint)
{
    WindowEntry* entry = core::liveWindow(window);
    if (entry == nullptr || !backend().isOpen())
        return false;
    width = std::max(width, 0);
    height = std::max(height, 0);
    const bool moved = x != entry->x || y != entry->y;
    const bool sized = width != entry->width || height != entry->height;
    entry->x = x;
    entry->y = y;
    entry->width = width;
    entry->height = height;
    if (core::isTopLevel(*entry))
        backend().setSizeHints(*entry);
    backend().moveWindow(*entry);
    // From here on only the handle and the local values are used, because a handler may destroy
    // the window and its entry.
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
    WindowEntry* entry = core::liveWindow(window);
    if (entry == nullptr || point == nullptr || !backend().isOpen())
        return false;
    return backend().clientToScreen(*entry, point);
}

bool screenToClient(WindowHandle window, Point* point)
{
    WindowEntry* entry = core::liveWindow(window);
    if (entry == nullptr || point == nullptr || !backend().isOpen())
        return false;
    return backend().screenToClient(*entry, point);
}

bool getWindowRect(WindowHandle window, Rect* rect)
{
    WindowEntry* entry = core::findWindow(window);
    Point origin;
    // This is the client area in screen coordinates, without any frame: an origin of 100, 50 and a
    // size of 640 by 480 give 100, 50, 740, 530.
    if (entry == nullptr || rect == nullptr || !clientToScreen(window, &origin))
        return false;
    rect->left = origin.x;
    rect->top = origin.y;
    rect->right = origin.x + entry->width;
    rect->bottom = origin.y + entry->height;
    return true;
}

// Answers from the record alone, so it works for a window whose native window is lost, unlike
// getWindowRect.
bool getClientRect(WindowHandle window, Rect* rect)
{
    WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr || rect == nullptr)
        return false;
    *rect = Rect{0, 0, entry->width, entry->height};
    return true;
}

bool getDrawableRect(WindowHandle window, Rect* rect)
{
    WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr || rect == nullptr)
        return false;
    // Same area as getClientRect, but with its lengths converted by the window's scale, so the two
    // can differ.
    const int scale = core::windowScale(*entry);
    *rect = Rect{0, 0, core::scaledLength(entry->width, scale), core::scaledLength(entry->height, scale)};
    return true;
}

WindowHandle getParent(WindowHandle window)
{
    WindowEntry* entry = core::findWindow(window);
    return entry != nullptr ? entry->parent : 0;
}

std::uint32_t getDlgCtrlID(WindowHandle window)
{
    WindowEntry* entry = core::findWindow(window);
    return entry != nullptr ? entry->id : 0;
}

std::uint32_t getWindowStyle(WindowHandle window)
{
    WindowEntry* entry = core::findWindow(window);
    return entry != nullptr ? entry->style : 0;
}

// Gives the name stored with the class, which createWindow copied, not the spelling its caller
// used.
std::string getClassName(WindowHandle window)
{
    WindowEntry* entry = core::findWindow(window);
    return entry != nullptr ? entry->classKey : std::string();
}

bool setWindowText(WindowHandle window, const char* text)
{
    WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr)
        return false;
    entry->title = text != nullptr ? text : "";
    // A child's text, or that of a lost window, is changed in the record alone, and the call still
    // succeeds.
    if (core::isTopLevel(*entry) && !entry->nativeLost && backend().isOpen())
        backend().setTitle(*entry);
    return true;
}

std::string getWindowText(WindowHandle window)
{
    WindowEntry* entry = core::findWindow(window);
    return entry != nullptr ? entry->title : std::string();
}

}  // namespace platform
