// The X11/GLX backend's table.
#include "platform/core/backend.h"
#include "platform/x11/x11_platform.h"

namespace platform::core {

const Backend& x11Backend()
{
    static const Backend table{
        "x11",
        x11::openDisplay,
        x11::displayIsOpen,
        x11::primaryMonitorArea,
        x11::windowManagerRunning,
        x11::createNativeWindow,
        x11::destroyNativeWindow,
        x11::applyTopLevelHints,
        x11::applyWindowTitle,
        x11::applyFixedSize,
        x11::showNativeWindow,
        x11::moveNativeWindow,
        x11::clientToScreen,
        x11::screenToClient,
        x11::windowAtScreenPoint,
        x11::setShape,
        x11::putPixels,
        x11::pumpEvents,
        x11::waitForEvents,
        x11::grabPointer,
        x11::ungrabPointer,
        x11::cursorPos,
        x11::setCursorPos,
        x11::foregroundWindow,
        x11::systemCursor,
        x11::cursorSize,
        x11::loadCursorFile,
        x11::loadIconFile,
        x11::cursorFromPicture,
        x11::freeCursor,
        x11::statusBarHeight,
        x11::drawStatusBar,
        x11::choosePixelFormat,
        x11::describePixelFormat,
        x11::pixelFormatDrawsOnWindows,
        x11::createContext,
        x11::makeCurrent,
        x11::deleteContext,
        x11::swapBuffers,
    };
    return table;
}

}  // namespace platform::core
