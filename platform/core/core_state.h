// Everything the core keeps between calls, in one object with one lifetime: the
// tables of classes, windows, device contexts, cursors and GL contexts, the
// queue, the keys held, the capture, the status bars' parts and the reason of
// the last refusal. Each file of the core keeps its part of it here.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/core.h"

namespace platform::core {

struct GLContextEntry {
    NativeContext native = 0;
    int format = 0;  // the pixel format it was made for
};

struct StatusBarParts {
    std::vector<std::int32_t> edges;  // right edge of each part; -1 = up to the border
    std::vector<std::string> texts;   // one per part (at least one)
};

struct State {
    // Window classes (window_class.cpp), keyed by the name folded to lower case.
    std::unordered_map<std::string, std::unique_ptr<WindowClassEntry>> classes;
    std::uint16_t nextAtom = 0xC000;

    // Windows (window.cpp), ordered by handle, which is creation order.
    std::map<WindowHandle, std::unique_ptr<WindowEntry>> windows;
    std::unordered_map<NativeWindow, WindowHandle> byNative;
    WindowHandle nextWindow = 1;

    // Device contexts (device_context.cpp).
    std::unordered_map<DeviceContextHandle, DeviceContext> deviceContexts;
    DeviceContextHandle nextDeviceContext = 1;

    // Cursors and icons (cursor_table.cpp).
    std::unordered_map<CursorHandle, CursorImage> cursors;
    std::unordered_map<int, CursorHandle> systemCursors;
    CursorHandle nextCursor = 1;
    CursorHandle applicationIcon = 0;
    bool builtInCursorsTold = false;  // the one line saying why the theme's cursors are not used

    // GL contexts and the one current on a window (gl_context.cpp).
    std::unordered_map<GLContextHandle, GLContextEntry> glContexts;
    GLContextHandle nextGLContext = 1;
    GLContextHandle currentGLContext = 0;
    WindowHandle currentGLWindow = 0;

    // Keys now down, to mark auto-repeated key-downs (key_input.cpp): by scan
    // code, or by virtual key for a backend that knows no scan codes.
    std::array<bool, 256> downByScanCode{};
    std::array<bool, 256> downByVirtualKey{};

    // The queue (message_queue.cpp), and the key-down most recently taken from
    // it, for translateMessage.
    std::deque<QueuedMessage> posted;
    std::deque<QueuedMessage> input;
    bool quitPending = false;
    int quitCode = 0;
    QueuedMessage lastKey;

    // The pointer (pointer.cpp): the capture holder and the last position seen.
    WindowHandle capture = 0;
    Point lastPointer;

    // The status bar controls' parts (status_bar.cpp).
    std::unordered_map<WindowHandle, StatusBarParts> statusBars;

    // Why the last refused call was refused (display.cpp).
    std::string lastFailure;
};

State& state();
// Empties the state, as at the start of the process. Native windows and
// cursors are not freed: for the display-free backend, whose tests start each
// from nothing (platform::null::reset).
void resetState();

}  // namespace platform::core
