// Window classes, windows and their per-window properties.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace platform {

// Window procedure: receives every message of the windows of a class.
// wParam and lParam are pointer-sized because some messages carry addresses.
using WindowProc = std::intptr_t (*)(WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                                     std::intptr_t lParam);

// Background of a class's windows: kNoBackground leaves exposed areas alone.
constexpr std::int64_t kNoBackground = -1;

struct WindowClass {
    std::uint32_t style = 0;  // CS_*
    WindowProc windowProc = nullptr;
    IconHandle icon = 0;
    IconHandle smallIcon = 0;
    CursorHandle cursor = 0;
    // A ColorRef (see getSysColor) or kNoBackground.
    std::int64_t background = kNoBackground;
    const char* className = nullptr;
};

// Registers a class under className (compared without regard to case).
// Returns a non-zero class atom, or 0 when the name is taken, empty or the
// procedure is missing.
std::uint16_t registerClass(const WindowClass& windowClass);

// Fills *out (when not null) with the registered class; false when there is
// no class of that name. The className of *out points into the registry.
bool getClassInfo(const char* className, WindowClass* out);

// Removes a class; false when it is unknown or windows of it still exist.
bool unregisterClass(const char* className);

// lParam of WM_CREATE points at this record.
struct CreateStruct {
    void* createParams = nullptr;
    WindowHandle parent = 0;
    std::uint32_t id = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t style = 0;
    const char* name = nullptr;
    const char* className = nullptr;
    std::uint32_t exStyle = 0;
};

// Creates a window of a registered class. The class's procedure receives
// WM_CREATE before this returns; if it answers -1 the window is destroyed and
// 0 returned.
//  - Top-level (no WS_CHILD): x, y are screen coordinates (CW_USEDEFAULT: the
//    top-left corner of the screen) and width x height is the client area;
//    the window manager adds its frame outside. WS_CAPTION asks for a title bar
//    with close box, WS_MINIMIZEBOX / WS_MAXIMIZEBOX for those buttons; without
//    WS_THICKFRAME the size is fixed. A captionless window at (0, 0) covering
//    the whole screen becomes a full-screen window (borderless, the window
//    manager's full-screen state, sized to the screen).
//  - Child (WS_CHILD): x, y are client coordinates of the parent; id is the
//    control id returned by getDlgCtrlID.
// WS_VISIBLE shows the window after WM_CREATE. 0 on failure.
WindowHandle createWindow(std::uint32_t exStyle, const char* className, const char* title,
                          std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height, WindowHandle parent, std::uint32_t id, void* createParams);

// Sends WM_DESTROY to the window, then destroys its children (each receiving
// WM_DESTROY), then frees the window; queued messages for it are dropped.
// False when the handle names no window.
bool destroyWindow(WindowHandle window);

bool isWindow(WindowHandle window);

// SW_* command. Returns whether the window was visible before.
bool showWindow(WindowHandle window, int command);
bool isWindowVisible(WindowHandle window);
// A shown top-level window that no screen shows: minimised, or unmapped by the window manager
// (another workspace, withdrawn). False for a hidden or unknown window and for a child.
bool isIconic(WindowHandle window);

// Moves and resizes (child: parent client coordinates; top-level: screen
// coordinates and client size). Sends WM_MOVE / WM_SIZE when they change.
bool moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                bool repaint);

// The window's area in screen coordinates. The window manager's frame of a
// top-level window is not part of it. False for an unknown window.
bool getWindowRect(WindowHandle window, Rect* rect);
// (0, 0, width, height).
bool getClientRect(WindowHandle window, Rect* rect);
// The client area in the pixels its GL drawable has: (0, 0, width, height) of the picture a
// swap shows. The client area's units are the desktop's logical ones everywhere (as a program
// that does not declare itself DPI-aware sees them on Windows); where the window system draws a
// window at its output's scale (Wayland, an output of scale 2, or of 1.5 where the compositor
// offers fractional scales), each unit is that many pixels across, so this is the client
// rectangle times the scale, rounded to whole pixels (801 x 600 at 1.5: 1202 x 900). Windows of
// pixels (the status bar, the message box, cursors) are painted at the whole scale at or above
// it instead, which the compositor reduces. Elsewhere the two are equal. False for an unknown
// window.
bool getDrawableRect(WindowHandle window, Rect* rect);
bool clientToScreen(WindowHandle window, Point* point);
bool screenToClient(WindowHandle window, Point* point);

WindowHandle getParent(WindowHandle window);  // 0 for a top-level window
std::uint32_t getDlgCtrlID(WindowHandle window);
std::uint32_t getWindowStyle(WindowHandle window);
std::string getClassName(WindowHandle window);

// The title, UTF-8.
bool setWindowText(WindowHandle window, const char* text);
std::string getWindowText(WindowHandle window);

// Per-window values by name; an absent name reads 0. removeProp returns the
// value it removed.
bool setProp(WindowHandle window, const char* name, std::uintptr_t value);
std::uintptr_t getProp(WindowHandle window, const char* name);
std::uintptr_t removeProp(WindowHandle window, const char* name);

}  // namespace platform
