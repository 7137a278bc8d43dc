// Private header of the backend in a web page (emscripten): the page's canvas (id "canvas") is
// the one top-level window, its children are 2D canvases laid over it, input comes from the
// page's DOM events, GL is WebGL under emscripten's fixed-function emulation, and the program
// keeps its own loop: where it would block (a swap, a wait for input, the message box) it
// yields to the browser through ASYNCIFY until the next animation frame or page event.
//
// Screen coordinates are the page's viewport in CSS pixels; a top-level window stands where its
// canvas stands on the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/core.h"

namespace platform::web {

using core::NativeWindow;
using core::WindowEntry;

// The element a native window shows in.
struct Canvas {
    WindowHandle handle = 0;
    bool topLevel = false;
    std::string elementId;  // "canvas" for the top-level window
    int pixelScale = 1;     // the canvas's pixels across one of the window's units
};

struct State {
    std::unordered_map<NativeWindow, Canvas> windows;
    NativeWindow nextNative = 1;
    WindowHandle topLevel = 0;
    // Page events wait here until the queue looks, as native events wait on a connection.
    std::deque<std::function<void()>> pending;

    Point pointer;  // screen coordinates
    bool leftHeld = false;
    bool middleHeld = false;
    bool rightHeld = false;
    WindowHandle grab = 0;
    WindowHandle buttonWindow = 0;  // where the held buttons went down
    bool focused = false;
    // Handed to the message box while it is shown instead of the windows.
    std::function<void(const std::string& key, bool shift)> boxKeys;
    core::NativeCursor shownCursor = 0;

    long framesSwapped = 0;
};
State& state();

// The page (page_input.cpp): the device pixels of one CSS pixel, and where an element's
// top-left corner stands on the page.
double devicePixelRatio();
Point elementOrigin(const std::string& elementId);
// Listens to the page's keys, focus and full-screen changes, and to the pointer on its canvas
// (which must be there), each once.
void listenToPage();
void listenToCanvas();

// Events (events.cpp).
void post(std::function<void()> event);
void pumpEvents();
bool waitForEvents();
// Yields to the browser until the next animation frame, or until wake() is called.
void waitForAnimationFrame();
void waitForPageEvent();
// Wakes a waitForEvents waiting for a page event.
void wake();
void grabPointer(const WindowEntry& window);
void ungrabPointer();
bool cursorPos(Point* point);
bool movePointer(std::int32_t x, std::int32_t y);
WindowHandle foregroundWindow();
// The pointer event of an action at the pointer's place, routed as the window system routes it.
core::PointerEvent pointerEvent(core::PointerAction action);

// Windows (canvas_window.cpp), and the pixels across a unit of a window's canvas, in 120ths.
int canvasScale(const WindowEntry& window);
Canvas* canvasOf(const WindowEntry& window);
Canvas* canvasOf(WindowHandle window);
Point originOf(const WindowEntry& window);
WindowHandle hitTest(Point screen);
Rect primaryMonitor();
NativeWindow createCanvas(const WindowEntry& window, const WindowEntry* parent, const WindowClass& cls);
void destroyCanvas(const WindowEntry& window);
void topLevelHints(const WindowEntry& window, IconHandle icon, IconHandle smallIcon);
void setPageTitle(const WindowEntry& window);
void sizeHints(const WindowEntry& window);
void showCanvas(const WindowEntry& window, int command, bool wasVisible);
void moveCanvas(const WindowEntry& window);
bool canvasToScreen(const WindowEntry& window, Point* point);
bool screenToCanvas(const WindowEntry& window, Point* point);
bool refuseShape(const WindowEntry& window, const Rect* rects, std::size_t count);
bool putCanvasPixels(const WindowEntry& window, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, const std::uint32_t* pixels, std::int32_t pitch);
// The canvas went full screen or back into the page.
void fullScreenChanged(bool fullScreen);

// Cursors (cursors.cpp): CSS cursors made of the core's frames, shown over the window under the
// pointer.
core::NativeCursor browserCursor(int id);
int cursorSize();
core::NativeCursor cursorFromFrames(const std::vector<core::NativeCursorFrame>& frames);
void freeCursor(core::NativeCursor cursor);
void showCursorOf(WindowHandle window);

// GL (webgl_context.cpp).
std::string noWebglReason();
core::NativeContext createWebglContext(const WindowEntry& window);
bool makeWebglCurrent(const WindowEntry* window, core::NativeContext context);
void deleteWebglContext(core::NativeContext context);
bool presentFrame(const WindowEntry& window, bool current);

// Display lists (display_lists.cpp): the program's own, and the recording of one call: true
// when the call is also to take effect now (no list is being recorded, or it is one compiled
// and executed).
class DisplayListStore;
struct ListCall;
DisplayListStore& displayLists();
bool recordListCall(const ListCall& call);

// The message box (message_box.cpp): the core's picture in a dialog on the page.
int showMessageBox(const char* text, const char* caption, unsigned type);

}  // namespace platform::web
