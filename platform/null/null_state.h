// Private state of the backend without a display, shared by the files of
// platform/null/: the records of the native windows, the pointer and the focus,
// the events waiting for the queue, and what was counted. One State owns it all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/pixel_format_cost.h"
#include "platform/gl_context.h"
#include "platform/null/null_backend.h"

namespace platform::null {

using core::NativeWindow;
using core::WindowEntry;

struct NativeRecord {
    WindowHandle handle = 0;
    NativeWindow parent = 0;
    WindowRecord record;
};

struct State {
    std::unordered_map<NativeWindow, NativeRecord> windows;
    NativeWindow nextNative = 1;
    Counters counters;
    std::int32_t screenWidth = 1024;
    std::int32_t screenHeight = 768;
    int windowScale = 120;
    std::deque<std::function<void()>> pending;

    Point pointer;
    std::intptr_t buttons = 0;      // MK_* of the buttons held
    WindowHandle grab = 0;          // the capture holder's grab
    WindowHandle buttonWindow = 0;  // where the held buttons went down
    WindowHandle focus = 0;

    core::NativeContext nextContext = 1;
    core::NativeCursor nextCursor = 1;
    int cursorSize = 0;
    std::unordered_map<std::string, std::vector<IconPicture>> iconFiles;
    std::deque<BoxInput> boxInput;
    std::vector<ShownBox> boxes;
};
State& state();

// Windows (windows.cpp): the record of a window (null when it has none), its
// origin on the screen, and the deepest viewable record at a screen point.
NativeRecord* recordOf(const WindowEntry& window);
NativeRecord* recordOf(WindowHandle window);
Point originOf(const NativeRecord& window);
WindowHandle hitTest(Point screen);

Rect primaryMonitor();
int windowScaleOf(const WindowEntry& window);
NativeWindow createRecord(const WindowEntry& window, const WindowEntry* parent, const WindowClass& cls);
void destroyRecord(const WindowEntry& window);
void topLevelHintsOfRecord(const WindowEntry& window, IconHandle icon, IconHandle smallIcon);
void titleRecord(const WindowEntry& window);
void sizeHintsOfRecord(const WindowEntry& window);
void mapRecord(const WindowEntry& window, int command, bool wasVisible);
void moveRecord(const WindowEntry& window);
bool recordToScreen(const WindowEntry& window, Point* point);
bool screenToRecord(const WindowEntry& window, Point* point);
bool shapeRecord(const WindowEntry& window, const Rect* rects, std::size_t count);
bool countPixelPut(const WindowEntry& window, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height, const std::uint32_t* pixels, std::int32_t pitch);
void keepStatusBar(const WindowEntry& window, const Picture& picture);
// The message box (message_box.cpp): painted, kept with every picture it showed, answered by
// the input queued for it.
int showMessageBox(const char* text, const char* caption, unsigned type);

// Input (input_injection.cpp): injected events wait here until the queue looks.
void post(std::function<void()> event);
// Gives the keyboard focus to a top-level window (0: to another client's), telling both windows.
void moveFocus(WindowHandle window);
void pumpEvents();
bool waitForEvents();
void grabPointer(const WindowEntry& window);
void ungrabPointer();
bool cursorPos(Point* point);
bool movePointer(std::int32_t x, std::int32_t y);
WindowHandle foregroundWindow();

// Cursors and icon files (cursors.cpp).
core::NativeCursor builtInCursor(int id);
int cursorSize();
bool declaredIconFile(const char* path, std::vector<core::CursorImage::Picture>* sizes);
core::NativeCursor cursorFromFrames(const std::vector<core::NativeCursorFrame>& frames);
void freeCursor(core::NativeCursor cursor);

// GL (gl.cpp): one pixel format; contexts and swaps are counted.
std::string noFormatReason();
core::NativeContext createTheContext(const WindowEntry& window);
bool bindContext(const WindowEntry* window, core::NativeContext context);
void deleteTheContext(core::NativeContext context);
bool countSwap(const WindowEntry& window, bool current);

}  // namespace platform::null
