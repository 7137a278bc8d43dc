// The X11/GLX backend's table.
#include "platform/core/backend.h"
#include "platform/x11/x11_platform.h"

namespace platform::core {

// The table is built on the first call and the same one is handed out on every later call. Entries
// such as primaryMonitorArea and windowManagerPresent use the connection without opening it, so
// openDisplay must have succeeded before they are called.
const Backend& x11Backend()
{
    // Designated initializers must stand in the order in which Backend declares its members, so a
    // new entry goes at its member's place, not at the end. A member left out compiles without an
    // error and gets its default, which for a plain function pointer is null.
    static const Backend table{
        .name = "x11",
        .open = x11::openDisplay,
        .isOpen = x11::displayIsOpen,
        .primaryMonitor = x11::primaryMonitorArea,
        .windowManagerRunning = x11::windowManagerPresent,
        .createWindow = x11::createNativeWindow,
        .destroyWindow = x11::destroyNativeWindow,
        .setTopLevelHints = x11::applyTopLevelHints,
        .setTitle = x11::applyWindowTitle,
        .setSizeHints = x11::applyFixedSize,
        .showWindow = x11::showNativeWindow,
        .moveWindow = x11::moveNativeWindow,
        .clientToScreen = x11::translateToRoot,
        .screenToClient = x11::translateFromRoot,
        .windowAt = x11::windowAtScreenPoint,
        .setShape = x11::setShape,
        .putPixels = x11::putWindowImage,
        .pumpEvents = x11::pumpEvents,
        .waitForEvents = x11::waitForEvents,
        .grabPointer = x11::grabPointer,
        .ungrabPointer = x11::ungrabPointer,
        .cursorPos = x11::cursorPos,
        .setCursorPos = x11::warpPointer,
        .foregroundWindow = x11::foregroundWindow,
        .builtInCursor = x11::builtInCursor,
        .cursorSize = x11::cursorSize,
        .cursorFromFrames = x11::cursorFromFrames,
        .freeCursor = x11::freeCursor,
        .pixelFormats = x11::fbConfigFormats,
        .noPixelFormatReason = x11::noFbConfigReason,
        .createContext = x11::createGlxContext,
        .makeCurrent = x11::bindGlxContext,
        .deleteContext = x11::destroyGlxContext,
        .swapBuffers = x11::swapWindowBuffers,
        .messageBox = x11::showMessageBox,
    };
    // Static storage keeps the reference valid for callers that hold on to it.
    return table;
}

}  // namespace platform::core
