// The backend without a display, for tests: windows are records, input is
// injected here, and what would reach a screen (swaps, pixels, shapes, status
// bar drawing) is counted. Chosen with install() before the first platform
// call, or for a whole program with LUMORA_PLATFORM=null.
//
// Injected events wait as native events do: the queue sees them when it next
// looks (peekMessage, getMessage). Pointer events are routed when injected, as
// a window system routes them: to the capture holder, else to the window
// where a held button went down, else to the window under the pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/picture.h"
#include "platform/types.h"

namespace platform::null {

void install();
// Starts from nothing, as at the start of the process: the core forgets every
// class, window, device context, cursor, GL context and queued message, and the
// backend every record, injected event, counter and setting. Each test of the
// rules begins with install() and reset(), so no test sees another's leftovers.
void reset();

// One picture of an icon, pixels 0xAARRGGBB.
struct IconPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    bool operator==(const IconPicture& other) const
    {
        return width == other.width && height == other.height && argb == other.argb;
    }
};

// The native side of one of our windows.
struct WindowRecord {
    bool topLevel = false;
    // Top-level: screen position; child: position in the parent's client area.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool mapped = false;
    bool minimized = false;
    std::string title;
    bool fixedSize = false;   // the window manager would not let it be resized
    bool fullScreen = false;  // asked for the full-screen state
    bool shaped = false;
    std::vector<Rect> shape;
    int swaps = 0;
    int statusBarDraws = 0;
    // The status bar control's picture as last shown.
    Picture statusBar;
    // The pictures of the window's icon the window manager was given, in order.
    std::vector<IconPicture> icon;
};
// Null when the window has no native record (unknown, or destroyed).
const WindowRecord* windowRecord(WindowHandle window);

struct Counters {
    int windowsCreated = 0;
    int windowsDestroyed = 0;
    int swaps = 0;
    int pixelPuts = 0;
    int shapesSet = 0;
    int statusBarDraws = 0;
    // The status bar control's picture as last shown.
    Picture statusBar;
    int contextsCreated = 0;
    int contextsDeleted = 0;
    int cursorsFreed = 0;
    int iconsSet = 0;
    int iconFilesRead = 0;
};
const Counters& counters();

void setScreenSize(std::int32_t width, std::int32_t height);
// The scale every window is shown at from now on, in 120ths, as a Wayland output's
// (platform/core/window_scale.h; 120, one pixel a unit, by default).
void setWindowScale(int scaleIn120ths);
// The desktop's cursor size (0: none set, the default).
void setDesktopCursorSize(int size);
// An icon file the backend reads as holding these pictures, one per size.
void addIconFile(const std::string& path, std::vector<IconPicture> sizes);

enum class Button { Left, Right, Middle };

// A key of the window with the focus (the top-level window shown last);
// character is what translateMessage makes of a key-down (0: none).
void injectKey(std::uint8_t virtualKey, bool down, std::uint32_t character = 0, bool alt = false);
// The pointer, in screen coordinates.
void injectPointerMove(std::int32_t x, std::int32_t y);
void injectButton(Button button, bool down);
void injectWheel(int delta);
// The window manager gives the keyboard focus to one of our top-level windows, or (0) to
// another client's.
void injectFocus(WindowHandle window);
// The window manager's close button.
void injectClose(WindowHandle window);
// Another client destroys the native window.
void injectDestroy(WindowHandle window);
void injectExpose(WindowHandle window, const Rect& area);
// The window manager resizes a top-level window.
void injectResize(WindowHandle window, std::int32_t width, std::int32_t height);
std::size_t pendingEvents();

// The message box, shown as a picture of its own: what it is handed while it runs, in order. Keys
// are keysyms (X11's and xkbcommon's numbers), the pointer in the box's picture coordinates. When
// the input is used up before an answer, the box goes as a window destroyed from outside does.
struct BoxInput {
    enum class Kind { Key, Move, Press, Release, Close };
    Kind kind = Kind::Key;
    unsigned long keysym = 0;
    bool shift = false;
    int x = 0;
    int y = 0;
};
void queueBoxInput(std::vector<BoxInput> input);
// Each box shown since reset(): its caption, answer, buttons and every picture it showed (the
// first before any input, then one after each input that changed it).
struct ShownBox {
    std::string caption;
    int answer = 0;
    std::vector<Rect> buttons;
    std::vector<Picture> pictures;
};
const std::vector<ShownBox>& shownBoxes();

}  // namespace platform::null
