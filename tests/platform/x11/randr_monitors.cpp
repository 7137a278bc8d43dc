/*
 * Manages the RandR monitors of a test's X screen. Defining a set first removes the user-defined
 * monitors already there, then hands the screen's first output to the first new one. Clearing also
 * makes that output primary again. Both end with a sync, so the server has handled their requests
 * before the caller goes on.
 */
#include "tests/platform/x11/randr_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace randr_test {

bool hasMonitors(Display* display)
{
    int event = 0, error = 0, major = 0, minor = 0;
    // The && order matters: the version is asked for only when the extension exists.
    return XRRQueryExtension(display, &event, &error) && XRRQueryVersion(display, &major, &minor) &&
           (major > 1 || (major == 1 && minor >= 5));
}

void clearMonitors(Display* display)
{
    const Window root = DefaultRootWindow(display);
    int count = 0;
    // False asks for inactive monitors too, so none is left behind.
    XRRMonitorInfo* monitors = XRRGetMonitors(display, root, False, &count);
    for (int i = 0; i < count; ++i)
        if (!monitors[i].automatic)
            XRRDeleteMonitor(display, root, monitors[i].name);
    XRRFreeMonitors(monitors);
    if (XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root)) {
        if (resources->noutput > 0)
            XRRSetOutputPrimary(display, root, resources->outputs[0]);
        XRRFreeScreenResources(resources);
    }
    XSync(display, False);
}

bool defineMonitors(Display* display, const std::vector<MonitorSpec>& monitors)
{
    clearMonitors(display);
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr || resources->noutput < 1) {
        if (resources != nullptr)
            XRRFreeScreenResources(resources);
        return false;
    }
    // Must follow clearMonitors, which has just made an output primary.
    XRRSetOutputPrimary(display, root, 0);
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        XRRMonitorInfo* info = XRRAllocateMonitor(display, i == 0 ? 1 : 0);
        info->name = XInternAtom(display, monitors[i].name, False);
        info->primary = monitors[i].primary;
        info->x = monitors[i].area.x;
        info->y = monitors[i].area.y;
        info->width = monitors[i].area.width;
        info->height = monitors[i].area.height;
        // Physical size in millimetres at four pixels each: a width of 1920 gives 480.
        info->mwidth = monitors[i].area.width / 4;
        info->mheight = monitors[i].area.height / 4;
        if (i == 0)
            info->outputs[0] = resources->outputs[0];
        XRRSetMonitor(display, root, info);
        XRRFreeMonitors(info);
    }
    XRRFreeScreenResources(resources);
    XSync(display, False);
    return true;
}

}  // namespace randr_test
