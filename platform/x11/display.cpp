// The display connection: opened on first use, with the server's extensions
// probed once, and the facts about the screen.
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/Xrender.h>
#include <X11/extensions/shape.h>

#include <cstdio>
#include <cstdlib>

#include "platform/core/backend.h"
#include "platform/x11/x11_platform.h"
#include "platform/x11/x11_state.h"

namespace platform::x11 {
namespace {

// False makes the server create a name it does not know yet, so these atoms are usable even if no
// window manager has started so far.
void internAtoms(DisplayState& state)
{
    Display* d = state.display;
    Atoms& a = state.atoms;
    a.wmProtocols = XInternAtom(d, "WM_PROTOCOLS", False);
    a.wmDeleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    a.netWmIcon = XInternAtom(d, "_NET_WM_ICON", False);
    a.netWmPid = XInternAtom(d, "_NET_WM_PID", False);
    a.netWmState = XInternAtom(d, "_NET_WM_STATE", False);
    a.netWmStateFullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    a.netWmFullscreenMonitors = XInternAtom(d, "_NET_WM_FULLSCREEN_MONITORS", False);
    a.netSupported = XInternAtom(d, "_NET_SUPPORTED", False);
    a.netSupportingWmCheck = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
}

void probeExtensions(DisplayState& state)
{
    Display* d = state.display;
    // The XKB version goes in as the one compiled against and comes back as the server's, so both
    // variables must start out filled.
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    state.hasXkb = XkbQueryExtension(d, &opcode, &state.xkbEventBase, &error, &major, &minor);
    if (state.hasXkb) {
        Bool supported = False;
        // Without this, a held key sends a release before each repeated press; with it, only the
        // real release arrives.
        XkbSetDetectableAutoRepeat(d, True, &supported);
        state.hasDetectableAutoRepeat = supported;
    }
    state.hasShape = XShapeQueryExtension(d, &state.shapeEventBase, &state.shapeErrorBase);
    int renderEvent = 0, renderError = 0;
    state.hasRender = XRenderQueryExtension(d, &renderEvent, &renderError);
    int glxError = 0, glxEvent = 0;
    state.hasGlx = glXQueryExtension(d, &glxError, &glxEvent);
    state.hasRandrMonitors = hasRandrMonitors(d);
}

// The window manager announces itself through a child of the root that names
// itself in the same property (EWMH).
::Window supportingWmWindow(DisplayState& state, ::Window on)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window result = 0;
    // The window named by the property may be gone already, and the request then fails with an
    // error the trap has to catch.
    ErrorTrap trap;
    if (XGetWindowProperty(state.display, on, state.atoms.netSupportingWmCheck, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Xlib delivers format 32 data as an array of longs, even where a long has 64 bits, so it
        // is read as unsigned long.
        if (type == XA_WINDOW && format == 32 && count == 1)
            result = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    if (trap.failed())
        return 0;
    return result;
}

}  // namespace

// XRRGetMonitors needs RandR 1.5: version 1.4 is refused, 1.5 and 2.0 pass.
bool hasRandrMonitors(Display* display)
{
    int event = 0, error = 0, major = 0, minor = 0;
    return XRRQueryExtension(display, &event, &error) && XRRQueryVersion(display, &major, &minor) &&
           (major > 1 || (major == 1 && minor >= 5));
}

MonitorArea primaryMonitor(Display* display, int screen, bool randrMonitors)
{
    MonitorArea result;
    // The whole screen, which can span several monitors, is the answer whenever no usable monitor
    // is found.
    result.area = Rect{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    if (!randrMonitors)
        return result;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
    if (monitors == nullptr)
        return result;
    // The first pass takes a monitor marked primary; the second runs only if there was none and
    // takes the first with a real size. Monitors of zero width or height are passed over in both.
    int chosen = -1;
    for (int i = 0; i < count && chosen < 0; ++i)
        if (monitors[i].primary && monitors[i].width > 0 && monitors[i].height > 0)
            chosen = i;
    for (int i = 0; i < count && chosen < 0; ++i)
        if (monitors[i].width > 0 && monitors[i].height > 0)
            chosen = i;
    if (chosen >= 0) {
        const XRRMonitorInfo& m = monitors[chosen];
        // Right and bottom are exclusive: a 2560x1440 monitor at (1920, 0) gives {1920, 0, 4480,
        // 1440}.
        result.area = Rect{m.x, m.y, m.x + m.width, m.y + m.height};
        result.index = chosen;
    }
    XRRFreeMonitors(monitors);
    return result;
}

MonitorArea primaryMonitor(DisplayState& state)
{
    return primaryMonitor(state.display, state.screen, state.hasRandrMonitors);
}

// Never opens a connection, unlike displayState, so callers must handle null.
DisplayState* openedDisplayState()
{
    DisplayState& s = state().connection;
    return s.display != nullptr ? &s : nullptr;
}

// A failed attempt leaves the stored display null, so the next call tries again.
DisplayState* displayState()
{
    DisplayState& s = state().connection;
    if (s.display != nullptr)
        return &s;
    // Comes before the connection, which itself takes up a descriptor.
    core::ensureDescriptorHeadroom();
    // Read for the failure message alone; XOpenDisplay looks up DISPLAY itself when given null.
    const char* name = std::getenv("DISPLAY");
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const std::string reason = name == nullptr || *name == '\0'
                                       ? std::string("cannot open the X display: DISPLAY is not set")
                                       : std::string("cannot open the X display (DISPLAY=\"") + name + "\")";
        core::reportUnusable(reason +
                             "; start the program from a desktop session, or run it on a virtual screen with "
                             "xvfb-run (Debian package xvfb)");
        noteFailure(reason);
        return nullptr;
    }
    noteFailure({});
    s.display = display;
    s.name = DisplayString(display);
    s.screen = DefaultScreen(display);
    s.root = RootWindow(display, s.screen);
    s.visual = DefaultVisual(display, s.screen);
    s.depth = DefaultDepth(display, s.screen);
    s.colormap = DefaultColormap(display, s.screen);
    // The handlers go in before the atoms and probes, so a protocol error there is reported
    // instead of ending the program through Xlib's default handler. The key table comes last, once
    // the extension flags are set.
    installErrorHandlers();
    internAtoms(s);
    probeExtensions(s);
    buildKeyTable(s);
    return &s;
}

bool openDisplay()
{
    return displayState() != nullptr;
}

bool displayIsOpen()
{
    return state().connection.display != nullptr;
}

// Works on the stored connection without opening it, so the display must be open already.
Rect primaryMonitorArea()
{
    return primaryMonitor(state().connection).area;
}

bool windowManagerPresent()
{
    DisplayState& s = state().connection;
    ::Window check = supportingWmWindow(s, s.root);
    // A window manager that died can leave its property on the root, naming a window that is gone
    // or an id since reused. Only a window that names itself in turn counts as proof of a running
    // one.
    return check != 0 && supportingWmWindow(s, check) == check;
}

}  // namespace platform::x11
