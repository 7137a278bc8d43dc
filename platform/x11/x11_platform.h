// Private state of the X11/GLX window system, shared by the files of
// platform/x11/. Nothing outside platform/x11/ (and the tests of the platform)
// includes this header.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/message_queue.h"
#include "platform/types.h"
#include "platform/window.h"

namespace platform::x11 {

struct Atoms {
    Atom wmProtocols = 0;
    Atom wmDeleteWindow = 0;
    Atom utf8String = 0;
    Atom netWmName = 0;
    Atom netWmIconName = 0;
    Atom netWmIcon = 0;
    Atom netWmPid = 0;
    Atom netWmState = 0;
    Atom netWmStateFullscreen = 0;
    Atom netWmWindowType = 0;
    Atom netWmWindowTypeNormal = 0;
    Atom netSupportingWmCheck = 0;
    Atom motifWmHints = 0;
};

// The open connection and what was learnt about the server at start-up.
struct DisplayState {
    Display* display = nullptr;
    std::string name;  // the DISPLAY value it was opened with
    int screen = 0;
    ::Window root = 0;
    Visual* visual = nullptr;  // visual, depth and colormap of every window
    int depth = 0;
    Colormap colormap = 0;
    Atoms atoms;
    // Extensions, probed once; callers degrade when one is missing.
    bool hasXkb = false;
    bool hasDetectableAutoRepeat = false;
    bool hasShape = false;
    int shapeEventBase = 0;
    int shapeErrorBase = 0;
    bool hasRender = false;  // needed for ARGB cursors
    bool hasGlx = false;
};

// The open display, opening it on first use; null when that is impossible
// (lastError() says why).
DisplayState* displayState();
// The display only if it is already open (never opens it).
DisplayState* openedDisplayState();

// Scoped trap for X protocol errors: while it lives, errors are recorded
// instead of being reported. The destructor syncs and restores the previous
// trap, so traps nest.
class ErrorTrap {
public:
    ErrorTrap();
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Syncs with the server and tells whether an error arrived since the trap
    // was set.
    bool failed();
    int errorCode() const { return errorCode_; }
    // XGetErrorText of the first recorded error ("" when none).
    std::string errorText() const;

private:
    friend int recordError(Display*, XErrorEvent*);
    ErrorTrap* previous_ = nullptr;
    int errorCode_ = 0;
};
// Installs the error and I/O-error handlers (called once by the display).
void installErrorHandlers();

struct WindowClassEntry {
    WindowClass info;
    std::string name;  // as registered; info.className points here
    std::uint16_t atom = 0;
    int windowCount = 0;
};
WindowClassEntry* findClass(const char* name);

struct WindowEntry {
    WindowHandle handle = 0;
    ::Window xwindow = 0;
    WindowHandle parent = 0;
    std::vector<WindowHandle> children;  // in creation order
    std::string classKey;
    WindowProc proc = nullptr;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t id = 0;
    // Child: position in the parent's client area; top-level: the position
    // asked for on the screen. Size of the client area.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool fullScreen = false;
    bool visible = false;
    bool destroying = false;
    std::string title;
    std::map<std::string, std::uintptr_t> properties;  // keys folded to lower case
    // Update area (bounding box, client coordinates).
    bool needsPaint = false;
    bool eraseBackground = false;
    Rect update;
    CursorHandle cursor = 0;
    int pixelFormat = 0;
};
WindowEntry* findWindow(WindowHandle window);
WindowHandle windowFromNative(::Window xwindow);
::Window nativeWindow(WindowHandle window);  // 0 when unknown
// The top-level ancestor (the window itself when it is top-level).
WindowHandle topLevelOf(WindowHandle window);
// Every window handle, in creation order.
std::vector<WindowHandle> allWindows();

// The pixel value of a colour in the windows' visual.
unsigned long pixelForColor(DisplayState& state, ColorRef color);

// Window-manager hints of a top-level window, set before it is first mapped.
void applyTopLevelHints(WindowEntry& window, IconHandle icon, IconHandle smallIcon);
void applyWindowIcon(WindowEntry& window, IconHandle icon, IconHandle smallIcon);
void applyFixedSize(WindowEntry& window);
void applyWindowTitle(WindowEntry& window);

// Device contexts: a window's (getDC, kept until releaseDC) or one paint
// cycle's (beginPaint to endPaint). Both draw on the window.
enum class DeviceContextKind { Window, Paint };
struct DeviceContext {
    DeviceContextKind kind = DeviceContextKind::Window;
    WindowHandle window = 0;
};
DeviceContextHandle allocateDeviceContext(DeviceContextKind kind, WindowHandle window);
DeviceContext* findDeviceContext(DeviceContextHandle dc);
bool freeDeviceContext(DeviceContextHandle dc);
// Frees every context of a window being destroyed.
void freeDeviceContextsOf(WindowHandle window);

// Cursor and icon pictures. A picture made from pixels gets its X cursor on
// first use as a pointer shape.
struct CursorImage {
    ::Cursor cursor = 0;
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint32_t> argb;  // empty for theme and core-font cursors
    bool shared = false;
    // Further sizes of an icon's picture, for the window manager to choose from.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> argb;
    };
    std::vector<Picture> moreSizes;
};
CursorImage* findCursor(CursorHandle cursor);
// The X cursor of a handle (0 for none or unknown).
::Cursor nativeCursor(CursorHandle cursor);
// The built-in application icon, size x size pixels, 0xAARRGGBB.
constexpr int kApplicationIconSize = 32;
std::vector<std::uint32_t> applicationIconPixels(int size);

// Keyboard: the virtual key of an unshifted keysym (0 for none), and the
// keycode table built from the server's mapping once.
struct KeyInfo {
    std::uint8_t virtualKey = 0;
    bool extended = false;  // the extended bit of the key messages
};
KeyInfo keyInfoForKeysyms(KeySym unshifted, KeySym shifted);
void buildKeyTable(DisplayState& state);
KeyInfo keyInfoForKeycode(unsigned keycode);

// Message queue internals used by the event translation.
struct QueuedMessage {
    Message message;
    std::uint32_t character = 0;  // what translateMessage turns a key-down into
    // Pointer messages are routed when taken, as the capture is then: to the
    // capture holder, or else to the window under the pointer. routedCapture
    // is the capture they were routed under; routedByGrab marks those the
    // server sent to a grabbing window rather than to the window under the
    // pointer (while a button is held the server grabs on its own).
    bool pointer = false;
    bool routedByGrab = false;
    WindowHandle routedCapture = 0;
};
void postInput(const QueuedMessage& message);
void dropMessagesFor(WindowHandle window);
// Translates every X event that is already waiting.
void pumpEvents();
// Turns one X event into queued messages (or state changes).
void translateEvent(DisplayState& state, XEvent& event);

// Routes a pointer message again when the server's routing or an earlier
// one no longer holds. False when no window of ours is to get it.
bool routePointerMessage(QueuedMessage& message);

// Pointer: the capture holder (0 for none), dropped when its window dies.
WindowHandle captureWindow();
// The capture under which the server routed an event: the holder after the
// last capture change the server had handled when it made the event.
WindowHandle captureAtSerial(unsigned long serial);
void forgetCapture(WindowHandle window);
// Last pointer position seen in an event, screen coordinates.
Point lastPointerPosition();
void notePointerPosition(std::int32_t x, std::int32_t y);

// GL: unbinds the current context from a window about to be destroyed.
void glWindowDestroyed(WindowHandle window);

}  // namespace platform::x11
