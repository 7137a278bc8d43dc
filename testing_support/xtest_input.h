#pragma once

#include "testing_support/keys_and_buttons.h"
#include "testing_support/x_types.h"

namespace testing_support {

// Synthetic input through the XTest extension, as if a person used the keyboard and mouse.
// Every call flushes and syncs the connection, so the server has handled the event (and
// queued it for whichever client is to receive it) before the call returns.
class XTestInput {
public:
    explicit XTestInput(Display* display);

    // False when the server lacks XTest; every other call then does nothing and returns false.
    bool available() const { return available_; }

    // Keys by keysym (XK_a, XK_Escape, XK_Return, ...). False when no key of the current
    // keyboard map produces the keysym.
    bool keyPress(KeySym key, unsigned modifiers = kNoModifier);
    bool keyRelease(KeySym key, unsigned modifiers = kNoModifier);
    bool keyTap(KeySym key, unsigned modifiers = kNoModifier);

    // Pointer position in root (screen) coordinates.
    bool moveTo(int x, int y);
    bool buttonPress(unsigned button);
    bool buttonRelease(unsigned button);
    // Moves to (x, y), then presses and releases the button there.
    bool click(int x, int y, unsigned button = kLeftButton);
    // Press at (x0, y0), move to (x1, y1) in `steps` equal steps (at least one), release there.
    bool drag(int x0, int y0, int x1, int y1, unsigned button = kLeftButton, int steps = 10);

private:
    bool modifierKeys(unsigned modifiers, bool press);
    bool sendKey(KeySym key, bool press);
    bool sync();

    Display* display_;
    bool available_;
};

}  // namespace testing_support
