// Whether the window system shows a top-level window that the program has shown: a minimised
// window, or one the window manager unmapped, is on nobody's screen.
#include "platform/core/core.h"
#include "platform/window.h"

namespace platform::core {

void nativeOnScreen(WindowHandle window, bool onScreen)
{
    WindowEntry* entry = findWindow(window);
    if (entry != nullptr && isTopLevel(*entry))
        entry->offScreen = !onScreen;
}

}  // namespace platform::core

namespace platform {

bool isIconic(WindowHandle window)
{
    const core::WindowEntry* entry = core::findWindow(window);
    return entry != nullptr && core::isTopLevel(*entry) && entry->visible && entry->offScreen;
}

}  // namespace platform
