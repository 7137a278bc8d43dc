/*
 * Turns keysyms, pointer positions and buttons into XTest events on a display that the caller owns
 * and must keep open. The public calls check `available_` before touching the display, and the
 * private helpers rely on that check. Taps, clicks and drags are built from the single presses,
 * moves and releases.
 */
#include "testing_support/xtest_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "testing_support/drag.h"
#include "testing_support/geometry.h"

namespace testing_support {

XTestInput::XTestInput(Display* display) : display_(display), available_(false)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    available_ = display_ != nullptr && XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor);
}

bool XTestInput::sync()
{
    XSync(display_, False);
    return true;
}

bool XTestInput::sendKey(KeySym key, bool press)
{
    const KeyCode code = XKeysymToKeycode(display_, key);
    if (code == 0) {
        return false;
    }
    // The last argument is a delay in milliseconds; `CurrentTime` is 0, so the event goes out at
    // once.
    XTestFakeKeyEvent(display_, code, press ? True : False, CurrentTime);
    return sync();
}

bool XTestInput::modifierKeys(unsigned modifiers, bool press)
{
    bool ok = true;
    if ((modifiers & kShift) != 0) {
        // `sendKey` stands before `&& ok` so that a modifier that fails doesn't keep the later
        // ones from being sent.
        ok = sendKey(XK_Shift_L, press) && ok;
    }
    if ((modifiers & kControl) != 0) {
        ok = sendKey(XK_Control_L, press) && ok;
    }
    if ((modifiers & kAlt) != 0) {
        ok = sendKey(XK_Alt_L, press) && ok;
    }
    return ok;
}

bool XTestInput::keyPress(KeySym key, unsigned modifiers)
{
    // Looking up the keycode first means that an unmapped key fails before any modifier goes down.
    if (!available_ || XKeysymToKeycode(display_, key) == 0) {
        return false;
    }
    return modifierKeys(modifiers, true) && sendKey(key, true);
}

bool XTestInput::keyRelease(KeySym key, unsigned modifiers)
{
    if (!available_ || XKeysymToKeycode(display_, key) == 0) {
        return false;
    }
    // The key goes up before its modifiers, the reverse of `keyPress`. Its result is kept aside so
    // that the modifiers are released even when it fails.
    const bool released = sendKey(key, false);
    return modifierKeys(modifiers, false) && released;
}

bool XTestInput::keyTap(KeySym key, unsigned modifiers)
{
    return keyPress(key, modifiers) && keyRelease(key, modifiers);
}

bool XTestInput::moveTo(int x, int y)
{
    if (!available_) {
        return false;
    }
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    return sync();
}

bool XTestInput::buttonPress(unsigned button)
{
    if (!available_) {
        return false;
    }
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    return sync();
}

bool XTestInput::buttonRelease(unsigned button)
{
    if (!available_) {
        return false;
    }
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    return sync();
}

bool XTestInput::click(int x, int y, unsigned button)
{
    return moveTo(x, y) && buttonPress(button) && buttonRelease(button);
}

bool XTestInput::drag(int x0, int y0, int x1, int y1, unsigned button, int steps)
{
    return dragWith(*this, x0, y0, x1, y1, button, steps);
}

}  // namespace testing_support
