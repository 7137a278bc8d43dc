// Waiting instead of drawing while the framework's window is on no screen.
#pragma once

namespace lumora {

// While the window is alive and minimised or unmapped by the window manager
// (platform::isIconic), waits for messages and dispatches each as it comes; returns once the
// window is on the screen again, has ended, or no message can ever come (no display).
void waitWhileHidden();

}  // namespace lumora
