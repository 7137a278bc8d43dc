// The one interface between the core and a native window system: a table of
// functions, chosen once per process. The core keeps every rule (tables,
// queue, painting, capture); a backend only makes and moves native windows,
// delivers native events as the core's input records (core.h), and owns what
// exists only natively (cursors, GL contexts, drawing).
//
// Every function that takes a WindowEntry is called only for a window whose
// native window exists (native != 0, not lost). A backend fills the table by
// member name; the slots marked optional may stay empty (the core then acts as
// the comment says), every other one must be filled (useBackend checks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/pixel_format_cost.h"
#include "platform/gl_context.h"
#include "platform/image/picture.h"
#include "platform/types.h"
#include "platform/window.h"

namespace platform::core {

struct Backend {
    const char* name;

    // The connection: open opens it if it is not open yet and tells whether
    // it is (the reason why not goes to noteFailure); isOpen never tries.
    bool (*open)();
    bool (*isOpen)();
    // The primary monitor in screen coordinates: the screen metrics' size, the
    // place of top-level windows at the default position, and the area a
    // full-screen window covers.
    Rect (*primaryMonitor)();
    // Optional: none means no window manager runs.
    bool (*windowManagerRunning)() = nullptr;

    // Native windows. createWindow gets the filled entry (geometry already
    // decided) and the parent's entry for a child or an owned top-level window.
    NativeWindow (*createWindow)(const WindowEntry& window, const WindowEntry* parent,
                                 const WindowClass& cls);
    void (*destroyWindow)(const WindowEntry& window);
    // What a top-level window tells the window manager before its first map.
    void (*setTopLevelHints)(const WindowEntry& window, IconHandle icon, IconHandle smallIcon);
    void (*setTitle)(const WindowEntry& window);
    void (*setSizeHints)(const WindowEntry& window);
    void (*showWindow)(const WindowEntry& window, int command, bool wasVisible);
    void (*moveWindow)(const WindowEntry& window);
    bool (*clientToScreen)(const WindowEntry& window, Point* point);
    bool (*screenToClient)(const WindowEntry& window, Point* point);
    // The deepest of our windows at a screen point, as the window system
    // hit-tests it (shapes included); 0 for none.
    WindowHandle (*windowAt)(Point screen);
    bool (*setShape)(const WindowEntry& window, const Rect* rects, std::size_t count);
    bool (*putPixels)(const WindowEntry& window, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, const std::uint32_t* pixels, std::int32_t pitch);
    // Optional: how many pixels across a unit of the window's client area is drawn with, where
    // the window system shows windows at their output's scale, in 120ths (window_scale.h: 240
    // for 2, 180 for 1.5): its GL drawable is the client size at it, rounded, and the status
    // bar's picture takes the whole scale at or above it. None means 120.
    int (*windowScaleIn120ths)(const WindowEntry& window) = nullptr;

    // Events: pumpEvents hands every native event already waiting to the core
    // (postInput, postPointerEvent, native*); waitForEvents blocks until one
    // may be there, false when none can ever come (no connection).
    void (*pumpEvents)();
    bool (*waitForEvents)();

    // Pointer and focus.
    void (*grabPointer)(const WindowEntry& window);
    void (*ungrabPointer)();
    bool (*cursorPos)(Point* point);
    bool (*setCursorPos)(std::int32_t x, std::int32_t y);
    WindowHandle (*foregroundWindow)();

    // Cursors: the core reads cursor and icon files and the cursor theme; a backend makes the
    // native cursor of a cursor's frames (premultiplied once, by the core) and frees one. The
    // built-in cursor of a system cursor id stands in when the theme gives none (optional: none,
    // or 0, means the core's own arrow). cursorSize is the desktop's cursor size, 0 when it sets
    // none.
    NativeCursor (*builtInCursor)(int id) = nullptr;
    int (*cursorSize)();
    NativeCursor (*cursorFromFrames)(const std::vector<NativeCursorFrame>& frames);
    void (*freeCursor)(NativeCursor cursor);
    // Optional: the pictures a backend holds for an icon file's path in place of the file (the
    // null backend's, declared by tests); none, or false, means the core reads the file.
    bool (*declaredIconFile)(const char* path, std::vector<CursorImage::Picture>* sizes) = nullptr;

    // Optional: shows the status bar control's picture (core/status_bar_picture.h) in its
    // window; none means putPixels shows it.
    void (*showStatusBar)(const WindowEntry& window, const Picture& picture) = nullptr;

    // Pixel formats and GL contexts (see platform/gl_context.h): every format the driver
    // offers, numbered from 1 in the list's order, the same list while the connection lasts
    // (the core chooses among them); and why none can draw on a window ("" keeps the reason
    // already noted). The core keeps the contexts' table and which one is current where; the
    // backend makes a native context for the window's format (0 when it cannot), binds one
    // (window null with context 0 releases the current one), frees one, and swaps a window's
    // buffers (current: a context is current on it).
    const std::vector<OfferedPixelFormat>& (*pixelFormats)();
    std::string (*noPixelFormatReason)();
    NativeContext (*createContext)(const WindowEntry& window);
    bool (*makeCurrent)(const WindowEntry* window, NativeContext context);
    void (*deleteContext)(NativeContext context);
    bool (*swapBuffers)(const WindowEntry& window, bool current);

    // The modal message box of platform/message_box.h, on a connection of its
    // own: it needs no window of the program. It looks as
    // core/message_box_picture.h paints it and answers as the model says.
    int (*messageBox)(const char* text, const char* caption, unsigned type);
};

// The backend of this process, chosen on first use unless useBackend chose one
// before: in a web page the page's; elsewhere LUMORA_PLATFORM ("wayland", "x11" or "null") when set, else
// Wayland when WAYLAND_DISPLAY names a compositor that offers what the program needs (xdg_wm_base and a
// seat), else X11.
const Backend& backend();
// Chooses the backend; only before the first platform call. A table that
// leaves a required slot empty ends the process, naming the slot.
void useBackend(const Backend& chosen);

// Says once on stderr, in one line, why the window system in use cannot show the program's
// windows, after the reason of each system passed over before it. Quiet while the session's
// own system is only being tried.
void reportUnusable(const std::string& reason);

const Backend& x11Backend();
const Backend& nullBackend();
// Only in a build with the Wayland packages (LUMORA_HAVE_WAYLAND).
const Backend& waylandBackend();
// Only in the web build (LUMORA_WEB), where it is the one backend.
const Backend& webBackend();

}  // namespace platform::core
