// Private state of the X11/GLX backend, shared by the files of platform/x11/.
// The window system's rules live in the core (platform/core/); this backend
// makes them happen on an X server. Nothing outside platform/x11/ (and the
// X11 tests of the platform) includes this header.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/pixel_format_cost.h"
#include "platform/gl_context.h"
#include "platform/types.h"
#include "platform/window.h"
#include "platform/x11/error_trap.h"
#include "platform/xkb/key_codes.h"

namespace platform::x11 {

using core::CursorImage;
using core::findCursor;
using core::findWindow;
using core::noteFailure;
using core::PointerEvent;
using core::QueuedMessage;
using core::topLevelOf;
using core::WindowEntry;

struct Atoms {
    Atom wmProtocols = 0;
    Atom wmDeleteWindow = 0;
    Atom netWmIcon = 0;
    Atom netWmPid = 0;
    Atom netWmState = 0;
    Atom netWmStateFullscreen = 0;
    Atom netWmFullscreenMonitors = 0;
    Atom netSupported = 0;
    Atom netSupportingWmCheck = 0;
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
    int xkbEventBase = 0;
    bool hasDetectableAutoRepeat = false;
    bool hasShape = false;
    int shapeEventBase = 0;
    int shapeErrorBase = 0;
    bool hasRender = false;         // needed for ARGB cursors
    bool hasRandrMonitors = false;  // RandR 1.5, which lists the screen's monitors
    bool hasGlx = false;
};

// The monitor full-screen windows fill, in root coordinates: the primary one
// (the first listed when none is primary), or the whole screen when RandR is
// missing or lists none. `index` is its place in the server's monitor list, the
// index window managers number monitors by; -1 for the whole screen.
struct MonitorArea {
    Rect area;
    int index = -1;
};
MonitorArea primaryMonitor(DisplayState& state);
// The same for any connection (the message box has its own); randrMonitors
// says whether the server lists monitors (RandR 1.5, see hasRandrMonitors).
MonitorArea primaryMonitor(Display* display, int screen, bool randrMonitors);
bool hasRandrMonitors(Display* display);
// The scale the desktop asks of what the program paints itself (the question box), from the
// Xft.dpi resource that desktops set for dense screens, as the connection read it when it
// opened; 1 without it.
int desktopScale(Display* display);

// The open display, opening it on first use; null when that is impossible
// (lastError() says why).
DisplayState* displayState();
// The display only if it is already open (never opens it).
DisplayState* openedDisplayState();

// Installs the error and I/O-error handlers (called once by the display).
void installErrorHandlers();
// The I/O error handler: says the connection is lost and ends the process with exit code 1.
int connectionLost(Display* display);

// The X window of an entry, and our window of an X window (0 when unknown).
inline ::Window xwindowOf(const WindowEntry& window)
{
    return static_cast<::Window>(window.native);
}
WindowHandle windowFromNative(::Window xwindow);
::Window nativeWindow(WindowHandle window);  // 0 when unknown or lost

// The pixel value of a colour in the windows' visual.
unsigned long pixelForColor(DisplayState& state, ColorRef color);

// Window-manager hints of a top-level window, set before it is first mapped.
void applyTopLevelHints(const WindowEntry& window, IconHandle icon, IconHandle smallIcon);
void applyWindowIcon(const WindowEntry& window, IconHandle icon, IconHandle smallIcon);
void applyFixedSize(const WindowEntry& window);
void applyWindowTitle(const WindowEntry& window);
// Asks a window manager that can place full-screen windows on chosen monitors
// to put a just-mapped full-screen window on the primary monitor.
void requestFullScreenMonitor(const WindowEntry& window);

// The X cursor of a handle (0 for none or unknown).
::Cursor nativeCursor(CursorHandle cursor);

// Keyboard: the keycode table (the rule is platform/xkb/key_codes.h), built
// from the server's keyboard description and kept in step with it by
// keyboardEvent.
using xkb::GroupKey;
using xkb::KeyInfo;
using xkb::keyInfoForKeysyms;
using xkb::KeyTable;
using xkb::keyTableForGroup;
void buildKeyTable(DisplayState& state);
// Follows keyboard mapping, layout and group changes (other events are ignored); a change of
// mapping or layout only marks the table out of date.
void keyboardEvent(DisplayState& state, XEvent& event);
// Rebuilds the table once if a change marked it out of date, refreshing Xlib's own copy of
// the keyboard first.
void refreshKeyTable(DisplayState& state);
// The changes a burst of notifications made, merged for one refresh of Xlib's copy.
void noteMappingChange(const XMappingEvent& event);
void noteXkbMapChange(const XkbMapNotifyEvent& event);
void refreshXlibKeyboard();
KeyInfo keyInfoForKeycode(unsigned keycode);

// Translates every X event that is already waiting.
void pumpEvents();
bool waitForEvents();
// Hands one X event to the core.
void translateEvent(DisplayState& state, XEvent& event);

// Pointer: the capture under which the server routed an event: the holder
// after the last capture change the server had handled when it made the event.
WindowHandle captureAtSerial(unsigned long serial);
void grabPointer(const WindowEntry& window);
void ungrabPointer();
bool cursorPos(Point* point);
bool warpPointer(std::int32_t x, std::int32_t y);
WindowHandle foregroundWindow();
WindowHandle windowAtScreenPoint(Point point);

// The backend's entries, by the file that has them.
bool openDisplay();
bool displayIsOpen();
// The primary monitor's rectangle (see primaryMonitor).
Rect primaryMonitorArea();
bool windowManagerPresent();

core::NativeWindow createNativeWindow(const WindowEntry& window, const WindowEntry* parent,
                                      const WindowClass& cls);
void destroyNativeWindow(const WindowEntry& window);
void showNativeWindow(const WindowEntry& window, int command, bool wasVisible);
void moveNativeWindow(const WindowEntry& window);
bool translateToRoot(const WindowEntry& window, Point* point);
bool translateFromRoot(const WindowEntry& window, Point* point);
bool setShape(const WindowEntry& window, const Rect* rects, std::size_t count);
bool putWindowImage(const WindowEntry& window, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, const std::uint32_t* pixels, std::int32_t pitch);
// The same onto any drawable, on any connection (the message box's own); on a colormap screen
// each colour is allocated in `colormap`.
bool putImage(Display* display, Visual* visual, Colormap colormap, int depth, Drawable target, std::int32_t x,
              std::int32_t y, std::int32_t width, std::int32_t height, const std::uint32_t* pixels,
              std::int32_t pitch);

core::NativeCursor builtInCursor(int id);
int cursorSize();
core::NativeCursor cursorFromFrames(const std::vector<core::NativeCursorFrame>& frames);
void freeCursor(core::NativeCursor cursor);

const std::vector<core::OfferedPixelFormat>& fbConfigFormats();
std::string noFbConfigReason();
core::NativeContext createGlxContext(const WindowEntry& window);
bool bindGlxContext(const WindowEntry* window, core::NativeContext context);
void destroyGlxContext(core::NativeContext context);
bool swapWindowBuffers(const WindowEntry& window, bool current);
// Asks the driver for platform::swapIntervalRequest() on the window a context was just bound to.
void applySwapInterval(DisplayState& state, ::Window drawable);

// platform/message_box.h on X11.
int showMessageBox(const char* text, const char* caption, unsigned type);

}  // namespace platform::x11
