/*
 * Counts drawings into a window with an X Damage object that reports once when its region becomes
 * non-empty. Each read syncs, takes the matching events off the queue, adds at most one to the
 * count and empties the region so that the next drawing reports again. The waits poll that read,
 * so the count advances only when it is read.
 */
#include "testing_support/frame_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include "platform/x11/error_trap.h"
#include "testing_support/wait.h"

namespace testing_support {

namespace {

struct DamageMatch {
    int type;
    Damage damage;
};

Bool isNotifyOf(Display*, XEvent* event, XPointer arg)
{
    const auto* match = reinterpret_cast<const DamageMatch*>(arg);
    // The type is compared first, since the cast to a damage event holds only for that type.
    return event->type == match->type &&
           reinterpret_cast<XDamageNotifyEvent*>(event)->damage == match->damage;
}

}  // namespace

FrameWatch::FrameWatch(Display* display, Window window) : display_(display)
{
    int errorBase = 0;
    if (display_ == nullptr || !XDamageQueryExtension(display_, &eventBase_, &errorBase)) {
        return;
    }
    platform::x11::ErrorTrap trap(display_);
    // One notification, then none until the damage is taken away again: the count follows the
    // reads, never the number of requests a frame is drawn with.
    const Damage damage = XDamageCreate(display_, window, XDamageReportNonEmpty);
    if (!trap.failed()) {
        damage_ = damage;
    }
}

FrameWatch::~FrameWatch()
{
    if (damage_ != 0) {
        // The server drops a damage object together with its window, so destroying it here can
        // raise an X error.
        platform::x11::ErrorTrap trap(display_);
        XDamageDestroy(display_, damage_);
    }
}

long FrameWatch::frames()
{
    if (damage_ == 0) {
        return frames_;
    }
    XSync(display_, False);
    DamageMatch match{eventBase_ + XDamageNotify, damage_};
    XEvent event;
    bool drawn = false;
    while (XCheckIfEvent(display_, &event, isNotifyOf, reinterpret_cast<XPointer>(&match))) {
        drawn = true;
    }
    if (drawn) {
        ++frames_;
        platform::x11::ErrorTrap trap(display_);
        XDamageSubtract(display_, damage_, None, None);
    }
    return frames_;
}

bool FrameWatch::waitForFrames(long since, long count, std::chrono::milliseconds timeout)
{
    return ok() &&
           waitUntil([&] { return frames() - since >= count; }, timeout, std::chrono::milliseconds(1));
}

bool FrameWatch::waitForFrames(long count, std::chrono::milliseconds timeout)
{
    // The baseline is read first, so drawings already pending are counted into it and do not
    // satisfy the wait.
    return waitForFrames(frames(), count, timeout);
}

}  // namespace testing_support
