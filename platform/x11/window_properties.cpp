/*
 * Publishes facts about a window by replacing whole properties on the X server, using only the
 * connection and window passed in. Atoms are looked up on each call, so no state is kept between
 * calls or shared between connections. The functions stand alone, in any order, and can be called
 * again whenever a value changes.
 */
#include "platform/x11/window_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace platform::x11 {

void setMotifWmHints(Display* display, ::Window window, const MotifWmHints& hints)
{
    // Format-32 data goes to Xlib as longs, whatever their width.
    const long data[5] = {static_cast<long>(hints.flags), static_cast<long>(hints.functions),
                          static_cast<long>(hints.decorations), hints.inputMode,
                          static_cast<long>(hints.status)};
    const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // The count is in 32-bit items, not bytes, and the property's type is the same atom as its
    // name.
    XChangeProperty(display, window, atom, atom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data), 5);
}

void setWindowType(Display* display, ::Window window, const char* type)
{
    const Atom value = XInternAtom(display, type, False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
}

void setWindowTitle(Display* display, ::Window window, const std::string& title)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.c_str());
    const int length = static_cast<int>(title.size());
    for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
        XChangeProperty(display, window, XInternAtom(display, name, False), utf8, 8, PropModeReplace, bytes,
                        length);
    char* list[] = {const_cast<char*>(title.c_str())};
    XTextProperty text{};
    // Negative results are errors; a positive one counts characters that could not be converted,
    // and the property was still built and must be freed.
    if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) >= Success) {
        XSetWMName(display, window, &text);
        XSetWMIconName(display, window, &text);
        XFree(text.value);
    }
}

}  // namespace platform::x11
