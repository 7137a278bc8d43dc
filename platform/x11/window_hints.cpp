// What a top-level window tells the window manager: class, protocols, size
// and position, decorations, full-screen state, icon and title.
#include <X11/Xatom.h>

#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "platform/messages.h"
#include "platform/x11/window_properties.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

void applyMotifHints(const DisplayState& s, const WindowEntry& window)
{
    using namespace motif;
    MotifWmHints hints;
    // Both flags are set even when decorations stays 0, which then asks for no frame rather than
    // for the window manager's default.
    hints.flags = kHintsFunctions | kHintsDecorations;
    hints.functions = kFunctionMove | kFunctionClose;
    if ((window.style & WS_MINIMIZEBOX) != 0)
        hints.functions |= kFunctionMinimize;
    if ((window.style & WS_MAXIMIZEBOX) != 0)
        hints.functions |= kFunctionMaximize;
    if ((window.style & WS_THICKFRAME) != 0)
        hints.functions |= kFunctionResize;
    // WS_CAPTION is more than one bit, so the whole value is compared; a window with only part of
    // it gets no frame. A full-screen window gets none either, but keeps its functions.
    if (!window.fullScreen && (window.style & WS_CAPTION) == WS_CAPTION) {
        hints.decorations = kDecorBorder | kDecorTitle | kDecorMenu;
        if ((window.style & WS_MINIMIZEBOX) != 0)
            hints.decorations |= kDecorMinimize;
        if ((window.style & WS_MAXIMIZEBOX) != 0)
            hints.decorations |= kDecorMaximize;
        if ((window.style & WS_THICKFRAME) != 0)
            hints.decorations |= kDecorResize;
    }
    setMotifWmHints(s.display, xwindowOf(window), hints);
}

// Looks `hint` up in the atom list the window manager publishes on the root window, reading at
// most 4096 entries. A missing property, another type or an X error all count as unsupported.
bool windowManagerSupports(DisplayState& s, Atom hint)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    ErrorTrap trap;
    if (XGetWindowProperty(s.display, s.root, s.atoms.netSupported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_ATOM && format == 32) {
            // Xlib returns format-32 items as an array of longs, even where a long has 64 bits.
            const auto* atoms = reinterpret_cast<const unsigned long*>(data);
            found = std::find(atoms, atoms + count, hint) != atoms + count;
        }
        XFree(data);
    }
    return !trap.failed() && found;
}

}  // namespace

void requestFullScreenMonitor(const WindowEntry& window)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr || !windowManagerSupports(*s, s->atoms.netWmFullscreenMonitors))
        return;
    const MonitorArea monitor = primaryMonitor(*s);
    // -1 stands for the whole screen, which has no number to send to the window manager.
    if (monitor.index < 0)
        return;
    // Top, bottom, left and right edges all on the one monitor; source 1: an
    // application.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xwindowOf(window);
    event.xclient.message_type = s->atoms.netWmFullscreenMonitors;
    event.xclient.format = 32;
    for (int edge = 0; edge < 4; ++edge) event.xclient.data.l[edge] = monitor.index;
    event.xclient.data.l[4] = 1;
    // Sent to the root with the substructure masks, so that the window manager, which selects for
    // them there, receives it.
    XSendEvent(s->display, s->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void applyFixedSize(const WindowEntry& window)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr)
        return;
    // The window stays where it was asked to be, its frame growing to the
    // right and down.
    hints->flags = PPosition | USPosition | PWinGravity;
    hints->x = window.x;
    hints->y = window.y;
    hints->win_gravity = NorthWestGravity;
    // Equal minimum and maximum make the size fixed: 640x480 gives 640 and 480 for both, and a
    // width of 0 becomes 1. Full-screen windows are left out, as such limits could keep them from
    // filling the monitor.
    if ((window.style & WS_THICKFRAME) == 0 && !window.fullScreen) {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = std::max(window.width, 1);
        hints->min_height = hints->max_height = std::max(window.height, 1);
    }
    // Replaces the whole property, so the position and gravity are given again on each call and
    // old size limits vanish once their flags are absent.
    XSetWMNormalHints(s->display, xwindowOf(window), hints);
    XFree(hints);
}

void applyWindowTitle(const WindowEntry& window)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    setWindowTitle(s->display, xwindowOf(window), window.title);
    // No reply is awaited here, so without the flush the new title could sit in Xlib's buffer.
    XFlush(s->display);
}

void applyWindowIcon(const WindowEntry& window, IconHandle icon, IconHandle smallIcon)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    // Xlib wants format-32 data as longs, whatever their width.
    std::vector<unsigned long> data;
    for (const core::IconPictureView& picture : core::windowIconPictures(icon, smallIcon)) {
        // Pictures follow one another, each as width, height and then its pixels: a 16x16 one
        // takes 2 + 256 = 258 items, and a 32x32 one after it brings the total to 1284.
        data.push_back(static_cast<unsigned long>(picture.width));
        data.push_back(static_cast<unsigned long>(picture.height));
        data.insert(data.end(), picture.argb,
                    picture.argb +
                        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    }
    // Without pictures the property is removed, so that an earlier icon does not stay.
    if (data.empty()) {
        XDeleteProperty(s->display, xwindowOf(window), s->atoms.netWmIcon);
        return;
    }
    // The length is in items, not bytes.
    XChangeProperty(s->display, xwindowOf(window), s->atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
}

void applyTopLevelHints(const WindowEntry& window, IconHandle icon, IconHandle smallIcon)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    Display* d = s->display;

    // Both parts of WM_CLASS are the program's name, as its desktop entry is named (and its
    // StartupWMClass says), so that desktops find the program's entry and icon as they do on
    // Wayland through the app id.
    XClassHint* classHint = XAllocClassHint();
    if (classHint != nullptr) {
        std::string resourceName =
            program_invocation_short_name != nullptr ? program_invocation_short_name : "";
        if (resourceName.empty())
            resourceName = "lumora";
        // Xlib only reads the strings while setting the property, so the casts hold; resourceName
        // must outlive that call, and XFree below releases the struct alone.
        classHint->res_name = const_cast<char*>(resourceName.c_str());
        classHint->res_class = const_cast<char*>(resourceName.c_str());
        XSetClassHint(d, xwindowOf(window), classHint);
        XFree(classHint);
    }

    XWMHints* wmHints = XAllocWMHints();
    if (wmHints != nullptr) {
        wmHints->flags = InputHint | StateHint;
        // Tells the window manager that the window relies on it to receive the keyboard focus.
        wmHints->input = True;
        wmHints->initial_state = (window.style & WS_MINIMIZE) != 0 ? IconicState : NormalState;
        XSetWMHints(d, xwindowOf(window), wmHints);
        XFree(wmHints);
    }

    // With this protocol listed, closing the window arrives as a client message; without it a
    // window manager may cut the connection instead.
    Atom protocols[] = {s->atoms.wmDeleteWindow};
    XSetWMProtocols(d, xwindowOf(window), protocols, 1);

    // Widened first, because Xlib reads a whole long for a format-32 item and a pid_t can be
    // narrower.
    long pid = static_cast<long>(getpid());
    XChangeProperty(d, xwindowOf(window), s->atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    setWindowType(d, xwindowOf(window), "_NET_WM_WINDOW_TYPE_NORMAL");

    applyFixedSize(window);
    applyMotifHints(*s, window);
    if (window.fullScreen) {
        // Set before the first map, so the window manager maps it full screen.
        Atom state = s->atoms.netWmStateFullscreen;
        // PropModeReplace makes full screen the only state listed, dropping others set earlier.
        XChangeProperty(d, xwindowOf(window), s->atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&state), 1);
    }
    applyWindowIcon(window, icon, smallIcon);
}

}  // namespace platform::x11
