// Private state of the window system's core: the tables of classes, windows,
// device contexts and cursors, the queue's input records and the capture. The
// core holds every rule the callers see; the native window system is reached
// only through the backend (platform/core/backend.h). Nothing here includes a
// window system's headers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/image/cursor_frame.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/types.h"
#include "platform/window.h"

namespace platform::core {

// A backend's own name for a window or a cursor (0: none).
using NativeWindow = std::uintptr_t;
using NativeCursor = std::uintptr_t;
using NativeContext = std::uintptr_t;

struct WindowClassEntry {
    WindowClass info;
    std::string name;  // as registered; info.className points here
    std::uint16_t atom = 0;
    int windowCount = 0;
};
WindowClassEntry* findClass(const char* name);
// What lastError() says when no class of that name is registered.
std::string unknownClassReason(const char* name);

struct WindowEntry {
    WindowHandle handle = 0;
    NativeWindow native = 0;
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
    // The native window was destroyed by somebody else; only our record is left.
    bool nativeLost = false;
    // Shown, but kept off the screen by the window system (minimised or unmapped).
    bool offScreen = false;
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
// What lastError() says of a handle that names no live window ("the parent
// window 7 does not exist").
std::string noWindowReason(WindowHandle window, const char* role);
WindowHandle windowFromNative(NativeWindow native);
inline bool isTopLevel(const WindowEntry& window)
{
    return (window.style & WS_CHILD) == 0;
}
// The top-level ancestor (the window itself when it is top-level).
WindowHandle topLevelOf(WindowHandle window);
// Every window handle, in creation order.
std::vector<WindowHandle> allWindows();
// How many pixels across a unit of the window's client area is drawn with, in 120ths
// (window_scale.h): the backend's windowScaleIn120ths, 120 where it has none or the native
// window is gone. pictureScale: the whole scale a picture of the window is painted at.
int windowScale(const WindowEntry& window);
int pictureScale(const WindowEntry& window);

// Releases the current GL context when it is current on a window about to go.
void glWindowDestroyed(const WindowEntry& window);
// Before the first connection to the window system: raises the soft limit of open files to
// kDescriptorsNeeded where the hard limit allows, and otherwise ends the process with exit code
// 1 and a message saying so.
constexpr unsigned long kDescriptorsNeeded = 16;
void ensureDescriptorHeadroom();
// Sets the allocator so that the GL driver's per-frame blocks are reused (glibc only); once
// before the first context, every later call does nothing.
void keepDriverBlocks();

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
// The window behind a device context (null for none).
WindowEntry* windowOfDeviceContext(DeviceContextHandle dc);

// Cursor and icon pictures. A picture made from pixels gets its native cursor
// on first use as a pointer shape.
struct CursorImage {
    NativeCursor cursor = 0;
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint32_t> argb;  // empty for the backend's own system cursors
    bool shared = false;
    // Further sizes of an icon's picture, for the window manager to choose from.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> argb;
    };
    std::vector<Picture> moreSizes;
    // Every frame of an animated cursor, the first being the picture above; empty for a still one.
    std::vector<CursorFrame> animation;
    // Read for the desktop's cursor size (a theme's or a file's), not made of pixels by the program.
    bool desktopSized = false;
};
// One frame of a cursor as backends make native cursors of it: 0xAARRGGBB with the alpha
// premultiplied, as X cursors and wl_shm buffers take them, rows top first, shown for
// delayMilliseconds (0 for a cursor that does not move).
struct NativeCursorFrame {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::uint32_t delayMilliseconds = 0;
    std::vector<std::uint32_t> premultiplied;
    // As the cursor's picture says (CursorImage::desktopSized): a window system that shows
    // cursors at its outputs' scale may show such a frame at its size for that scale.
    bool desktopSized = false;
};
CursorImage* findCursor(CursorHandle cursor);
// Takes a picture into the table under a new handle.
CursorHandle addImage(CursorImage image);
// One picture a window's icon offers the window manager, pixels as in CursorImage.
struct IconPictureView {
    int width = 0;
    int height = 0;
    const std::uint32_t* argb = nullptr;
};
// Every picture of a top-level window's icons: each size of the icon, then those of the small
// icon unless it is the same icon. Empty when neither has pixels.
std::vector<IconPictureView> windowIconPictures(IconHandle icon, IconHandle smallIcon);
// The native cursor of a handle (0 for none or unknown).
NativeCursor nativeCursor(CursorHandle cursor);
// The built-in application icon, size x size pixels, 0xAARRGGBB.
constexpr int kApplicationIconSize = 32;
std::vector<std::uint32_t> applicationIconPixels(int size);

// Input as the backend hands it over, and what the queue keeps of it.
struct QueuedMessage {
    Message message;
    std::uint32_t character = 0;  // what translateMessage turns a key-down into
    // Pointer messages are routed when taken, as the capture is then: to the
    // capture holder, or else to the window under the pointer. routedCapture
    // is the capture they were routed under; routedByGrab marks those the
    // window system sent to a grabbing window rather than to the window under
    // the pointer (while a button is held the window system grabs on its own).
    bool pointer = false;
    bool routedByGrab = false;
    WindowHandle routedCapture = 0;
    // WM_SETFOCUS or WM_KILLFOCUS: sent to the window procedure when it reaches the front of the
    // input, never returned by peekMessage. focusLostBefore marks a WM_SETFOCUS that stands for
    // a loss and a regain merged into one: WM_KILLFOCUS is sent first.
    bool focusChange = false;
    bool focusLostBefore = false;
};
// A message stamped with the time and the last pointer position.
Message stampedMessage(WindowHandle window, std::uint32_t number, std::intptr_t wParam, std::intptr_t lParam);
void postInput(const QueuedMessage& message);
// Input that tells a window's new state (its size, a request to close): at most one of each
// number waits per window, the latest.
void postWindowStateInput(const QueuedMessage& message);
// A change of a top-level window's focus: at most one waits per window, the latest, never ahead
// of the keys and buttons queued before it.
void postFocusChange(WindowHandle window, bool gained);
void dropMessagesFor(WindowHandle window);

// A key event as the window system delivered it: the key (its virtual key, its
// scan code or 0 when the window system has none, whether it is an extended
// key), pressed or released, whether Alt and Ctrl were held, and the character
// a key-down makes (0: none), for the window with the focus.
struct KeyEvent {
    WindowHandle window = 0;
    std::uint8_t virtualKey = 0;
    std::uint8_t scanCode = 0;
    bool extended = false;
    bool down = false;
    bool altHeld = false;
    bool controlHeld = false;
    std::uint32_t character = 0;
    Point screen;  // the pointer when it happened
};
// Queues the key message, marking repeats (a key-down of a key already down).
void postKey(const KeyEvent& key);
// Every key counts as released (the keyboard focus moved).
void forgetKeysDown();

// A pointer event as the window system delivered it: a move, a button pressed
// or released, or the wheel turned (WHEEL_DELTA a notch, positive away from
// the user); to eventWindow (0 when it is none of ours) at client coordinates
// there, under the capture it was routed with; and the buttons and modifier
// keys held just before it.
enum class PointerAction : std::uint8_t { Move, Press, Release, Wheel };
enum class MouseButton : std::uint8_t { Left, Middle, Right };
struct PointerEvent {
    PointerAction action = PointerAction::Move;
    MouseButton button = MouseButton::Left;  // of a press or release
    int wheelDelta = 0;
    WindowHandle eventWindow = 0;
    Point client;
    Point screen;
    WindowHandle routedCapture = 0;
    bool leftHeld = false;
    bool middleHeld = false;
    bool rightHeld = false;
    bool shiftHeld = false;
    bool controlHeld = false;
};
// Routes a pointer event to its window and queues the message.
void postPointerEvent(const PointerEvent& event);
// Routes a pointer message again when the window system's routing or an
// earlier one no longer holds. False when no window of ours is to get it.
bool routePointerMessage(QueuedMessage& message);

// What the window system tells about a window.
void nativeExposed(WindowHandle window, const Rect& area);
void nativeResized(WindowHandle window, std::int32_t width, std::int32_t height);
void nativeCloseRequested(WindowHandle window);
// A top-level window gained or lost the keyboard focus: WM_SETFOCUS or WM_KILLFOCUS, sent to the
// window when the queue reaches it in input order, so that it comes after the keys the window
// still heard.
void nativeFocusChanged(WindowHandle window, bool gained);
// The window system put a top-level window on the screen or took it off (minimised, on another
// workspace, withdrawn by the window manager); see isIconic.
void nativeOnScreen(WindowHandle window, bool onScreen);
// Destroyed by somebody else: a top-level window ends as if the program had
// destroyed it; a child is only marked lost until its top-level window goes.
void nativeDestroyed(WindowHandle window);

// Keeps the reason of a refused call for lastError(): the core's own refusals
// (a bad handle, an unknown class) and the backend's alike, so the reason shown
// is always the last call's. An empty reason clears it.
void noteFailure(std::string reason);

// Pointer: the capture holder (0 for none), dropped when its window dies.
WindowHandle captureWindow();
void forgetCapture(WindowHandle window);
// Last pointer position seen in an event, screen coordinates.
Point lastPointerPosition();
void notePointerPosition(std::int32_t x, std::int32_t y);

}  // namespace platform::core
