/*
 * Derives the message box's scale from the Xft.dpi entry of the server's resource string; without
 * the string or the entry it is 1.
 */
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>

#include "platform/core/message_box_picture.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {

int desktopScale(Display* display)
{
    const char* resources = XResourceManagerString(display);
    if (resources == nullptr)
        return 1;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr)
        return 1;
    char* type = nullptr;
    XrmValue value{};
    int scale = 1;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr)
        scale = core::pictureScaleOfDpi(std::strtod(value.addr, nullptr));
    // The value points into the database, so it is converted before this call.
    XrmDestroyDatabase(database);
    return scale;
}

}  // namespace platform::x11
