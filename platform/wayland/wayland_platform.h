// Private state of the Wayland backend, shared by the files of platform/wayland/.
// The window system's rules live in the core (platform/core/); this backend makes
// them happen on a Wayland compositor with xdg-shell, subsurfaces, wl_shm, EGL and
// xkbcommon. What Wayland has not (global window positions, moving the pointer,
// pointer grabs) is the core's own bookkeeping here: top-level windows stand at the
// origin of the first output, children where the core placed them.
#pragma once

#include <EGL/egl.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/pixel_format_cost.h"
#include "platform/core/window_scale.h"
#include "platform/gl_context.h"
#include "platform/image/picture.h"
#include "platform/types.h"
#include "platform/window.h"

struct wl_egl_window;
struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct wp_viewporter;
struct xdg_wm_base;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct libdecor;
struct libdecor_frame;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform::wayland {

using core::CursorImage;
using core::findWindow;
using core::noteFailure;
using core::WindowEntry;

struct Output {
    wl_output* output = nullptr;
    std::uint32_t name = 0;
    // Its place in the layout (geometry), its current mode in its own pixels and its scale, as
    // the compositor said last.
    Point place;
    std::int32_t modeWidth = 0;
    std::int32_t modeHeight = 0;
    std::int32_t scale = 1;
    // Its place and size in the layout's logical units as xdg-output says them (null, or a size
    // of 0: not said), which a fractional scale makes other than the mode over the scale.
    zxdg_output_v1* logical = nullptr;
    Point logicalPlace;
    std::int32_t logicalWidth = 0;
    std::int32_t logicalHeight = 0;
    // Its place and size in the layout's logical units, the ones of window sizes and pointer
    // positions: xdg-output's, else (or where it says the mode's pixels at a scale above 1) the
    // mode's pixels over the scale.
    Rect area;
};

// Buffers of wl_shm memory for one surface: the compositor holds a buffer
// from its commit until it releases it, so a busy one is never written.
struct ShmBuffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* data = nullptr;
    std::size_t bytes = 0;
    int width = 0;
    int height = 0;
    std::uint32_t format = 0;
    bool busy = false;
};

// One of our windows: a top-level xdg_toplevel or a child subsurface.
struct Surface {
    WindowHandle handle = 0;
    bool child = false;
    wl_surface* surface = nullptr;
    wl_subsurface* subsurface = nullptr;
    // Top-level: its xdg toplevel with the title bar around it.
    libdecor_frame* frame = nullptr;
    // Top-level: the compositor has configured it since it was last mapped.
    bool configured = false;
    bool shown = false;
    // The size the compositor asked for in its last configure (0: ours).
    std::int32_t configuredWidth = 0;
    std::int32_t configuredHeight = 0;
    // The outputs the surface is on (wl_surface.enter and leave) and, for a top-level, the whole
    // scale its windows of pixels are drawn at and, where the compositor offers fractional
    // scales, the one it prefers for the window (in 120ths, 0 before it says) (output_scale.cpp).
    std::vector<wl_output*> outputs;
    int scale = 1;
    wp_fractional_scale_v1* fractionalScale = nullptr;
    int preferredScale = 0;
    // Drawn with GL: the scale the EGL window's size is of (in 120ths), the client size it was
    // sized for, and whether the next frame must say what it was drawn for: its buffer scale, or,
    // where fractional scales map the buffer through the viewport, the viewport's size.
    int eglScale = core::kScaleUnit;
    std::int32_t eglUnitsWidth = 0;
    std::int32_t eglUnitsHeight = 0;
    bool frameScaleToCommit = false;
    wp_viewport* viewport = nullptr;
    // Drawn with GL: EGL owns the surface's buffers from the first bind on.
    wl_egl_window* eglWindow = nullptr;
    EGLSurface eglSurface = EGL_NO_SURFACE;
    int eglFormat = 0;
    // The compositor's word that it drew the last frame shown (null: none awaited), when that
    // frame was shown, and whether the wait has lasted so long that the window counts as off
    // the screen (hidden, in the scratchpad, or a compositor that stopped drawing it).
    wl_callback* frameCallback = nullptr;
    std::chrono::steady_clock::time_point frameShown;
    bool frameless = false;
    // Drawn with pixels: the window's picture (0xAARRGGBB), its background, and
    // the buffers it is shown from.
    std::vector<std::uint32_t> pixels;
    int pixelsWidth = 0;
    int pixelsHeight = 0;
    int pictureScale = 1;  // the picture's pixels to a unit of the window
    bool hasBackground = false;
    std::uint32_t background = 0;
    std::vector<std::unique_ptr<ShmBuffer>> buffers;
    // The window's shape (client coordinates): outside it the window is
    // transparent and takes no input.
    bool shaped = false;
    std::vector<Rect> shape;
};

inline Surface* surfaceOf(const WindowEntry& window)
{
    return reinterpret_cast<Surface*>(window.native);
}
// Our window of a wl_surface (null for one that is not a window of ours).
Surface* surfaceFromWayland(wl_surface* surface);

// The open connection and the globals the backend uses.
struct DisplayState {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_subcompositor* subcompositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_seat* seat = nullptr;
    std::uint32_t seatCapabilities = 0;
    libdecor* decorations = nullptr;
    // Fractional scales, used when the compositor offers both (output_scale.cpp).
    wp_fractional_scale_manager_v1* fractionalScales = nullptr;
    wp_viewporter* viewporter = nullptr;
    zxdg_output_manager_v1* outputLayout = nullptr;
    std::vector<Output> outputs;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    EGLDisplay egl = EGL_NO_DISPLAY;
    bool eglTried = false;
};

// The open connection, or null (never opens it).
DisplayState* openedDisplayState();
// Ends the process when the compositor has gone or refused a request, as the
// X11 backend does when it loses its server.
void checkConnection(wl_display* display);
// The area of the first output (the place and size of full-screen windows);
// 1024 x 768 at the origin before the compositor names one.
Rect firstOutputArea();
// Its wl_output (null before the compositor names one).
wl_output* firstOutputObject();

// Reads what the compositor sends within timeoutMs (0: only what has come) and dispatches it.
void dispatchEvents(DisplayState& state, int timeoutMs);

// Frames of a window drawn with GL: before a swap, waits a bounded time for the compositor to
// have drawn the frame before (paced: the swap interval asks for it), dispatching whatever comes
// meanwhile; asks to hear when the frame now shown is drawn; forgets the question when the
// window goes.
void awaitFrame(DisplayState& state, Surface& surface, bool paced);
void askForFrame(Surface& surface);
void forgetFrame(Surface& surface);

// The seat's devices, re-got as its capabilities change (virtual keyboards and
// pointers come and go).
void seatCapabilitiesChanged(DisplayState& state, std::uint32_t capabilities);
// Gives a seat device back (release where the seat's version has it).
void releasePointerDevice(wl_pointer* pointer);
void releaseKeyboardDevice(wl_keyboard* keyboard);
void releaseSeatDevices(DisplayState& state);
// A window is going: input no longer names it.
void forgetInputSurface(const Surface& surface);
// The next key repeat in milliseconds from now (-1: none is due), and firing
// the repeats that are due.
int nextRepeatDelay();
void fireKeyRepeats();

// Keyboard: the compositor's keymap, its state and the key-code tables.
// A keymap the compositor sent (the fd is kept, and closed once read): it takes effect at the
// end of the burst of events it came in, or before a key is looked up.
void keymapArrived(int fd, std::uint32_t size);
void applyArrivedKeymap();
// A keymap the compositor sent (the fd is the caller's to close); null when it cannot be read.
xkb_keymap* compileKeymap(int fd, std::uint32_t size);
void freeKeymap();
// The xkbcommon context keymaps are compiled in, for the close of the connection.
void freeKeymapContext();
struct KeyLookup {
    std::uint8_t virtualKey = 0;
    bool extended = false;
    std::uint32_t character = 0;
    bool repeats = false;
};
// What a key (an evdev code as Wayland sends it) means now; character only when pressed.
KeyLookup lookUpKey(std::uint32_t key, bool pressed);
void updateModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                     std::uint32_t group);
bool shiftDown();
bool controlDown();
bool altDown();

// Output scales (output_scale.cpp). A top-level window's pictures are drawn at the largest
// scale of the outputs it is on (before the compositor says, the first output's), a child's at
// its top-level's. A GL window is drawn at the fractional scale the compositor prefers for its
// top-level where it offers wp_fractional_scale_v1 and wp_viewporter (its buffer, of the
// window's size at that scale rounded, mapped onto the window by a viewport), else at that
// whole scale as a buffer scale. A GL window takes a new scale after a swap, so that every
// buffer goes with its own scale; a window of pixels is painted anew. The pointer's cursors are
// read at the largest scale of any output.
void watchOutputs(Surface& surface);
void stopWatchingOutputs(Surface& surface);
void outputChanged(Output& output);
// Forgets an output the compositor took away, and destroys it.
void outputRemoved(wl_output* output);
// The backend's windowScaleIn120ths: a GL window's EGL scale, else its pictures' scale.
int scaleOfWindow(const WindowEntry& window);
// The whole scale a window's pictures are drawn at.
int wantedScale(const Surface& surface);
int largestOutputScale();
// The buffer scale of what is attached next, where the compositor takes one.
void setBufferScale(wl_surface* surface, int scale);
// A GL window's scale as its EGL window is made, and what goes with it; the EGL window's
// pixels for a length of the window at that scale.
void beginGlScale(Surface& surface);
void endGlScale(Surface& surface);
std::int32_t eglPixels(const Surface& surface, std::int32_t units);
// Around a GL window's swap: what its frame was drawn for (its buffer scale or its viewport's
// size), then the size of the next frame when the window's scale has changed.
void commitFrameScale(Surface& surface);
void rescaleAfterSwap(Surface& surface);
// The status bar's picture, painted at the window's scale.
void showStatusBarPicture(const WindowEntry& window, const Picture& picture);

// Showing pixels: fills a surface's picture and commits it.
void presentPixels(DisplayState& state, Surface& surface);
void freeBuffers(Surface& surface);
// A buffer of shared memory, 0xAARRGGBB, for any surface (cursors, the box); XRGB8888 for a
// picture that is opaque everywhere, which a compositor then never blends.
bool allocateShmBuffer(wl_shm* shm, int width, int height, ShmBuffer* out,
                       std::uint32_t format = WL_SHM_FORMAT_ARGB8888);
// Tells the compositor the surface hides what lies under it: all of it (rects null), or inside
// the rects of its shape.
void setOpaqueArea(DisplayState& state, Surface& surface, const Rect* rects, std::size_t count);
void destroyShmBuffer(ShmBuffer& buffer);

// The window's origin in our screen coordinates.
Point screenOrigin(const WindowEntry& window);

// The pointer's cursor for a window (its class cursor, the arrow for none), shown from its
// first frame; an animation goes on while the event loop calls advanceCursorAnimation, until
// the pointer leaves (stopCursorAnimation). nextCursorFrameDelay: milliseconds until the next
// frame is due, -1 for none.
void applyCursor(DisplayState& state, std::uint32_t serial, const WindowEntry* window);
void stopCursorAnimation();
int nextCursorFrameDelay();
void advanceCursorAnimation();

void freeEgl(DisplayState& state);
// The EGL surface of a window drawn with GL follows its size.
void resizeEglSurface(Surface& surface, std::int32_t width, std::int32_t height);
void destroyEglSurface(DisplayState& state, Surface& surface);

// The backend's entries, by the file that has them.
bool openDisplay();
bool displayIsOpen();
Rect primaryMonitorArea();

core::NativeWindow createNativeWindow(const WindowEntry& window, const WindowEntry* parent,
                                      const WindowClass& cls);
void destroyNativeWindow(const WindowEntry& window);
void setTopLevelHints(const WindowEntry& window, IconHandle icon, IconHandle smallIcon);
void setTitle(const WindowEntry& window);
void setSizeHints(const WindowEntry& window);
void showNativeWindow(const WindowEntry& window, int command, bool wasVisible);
void moveNativeWindow(const WindowEntry& window);
bool translateToScreen(const WindowEntry& window, Point* point);
bool translateFromScreen(const WindowEntry& window, Point* point);
WindowHandle windowAt(Point screen);
bool setShape(const WindowEntry& window, const Rect* rects, std::size_t count);
bool putSurfacePixels(const WindowEntry& window, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, const std::uint32_t* pixels, std::int32_t pitch);

void pumpEvents();
bool waitForEvents();

void grabPointer(const WindowEntry& window);
void ungrabPointer();
bool cursorPos(Point* point);
bool warpPointer(std::int32_t x, std::int32_t y);
WindowHandle foregroundWindow();

int cursorSize();
core::NativeCursor cursorFromFrames(const std::vector<core::NativeCursorFrame>& frames);
void freeCursor(core::NativeCursor cursor);

const std::vector<core::OfferedPixelFormat>& eglConfigFormats();
std::string noEglConfigReason();
core::NativeContext createEglContext(const WindowEntry& window);
bool bindEglContext(const WindowEntry* window, core::NativeContext context);
void destroyEglContext(core::NativeContext context);
bool swapWindowBuffers(const WindowEntry& window, bool current);

int showMessageBox(const char* text, const char* caption, unsigned type);

}  // namespace platform::wayland
