// The Wayland backend's table.
#include "platform/core/backend.h"
#include "platform/wayland/wayland_platform.h"

namespace platform::core {

// The table is a function-local static, built on the first call; each later call returns the same
// object, so a caller may hold the reference for as long as the process runs.
const Backend& waylandBackend()
{
    // The initialisers name their members, which C++ accepts only in the order the struct declares
    // them, so a new entry goes where its member stands there. Nearly all entries are plain
    // functions of the wayland namespace; the one lambda captures nothing. `open` can be called
    // again at no cost, since openDisplay returns true at once when the display is open, and
    // `primaryMonitor` answers 1024 x 768 while no output has a usable area.
    static const Backend table{
        .name = "wayland",
        .open = wayland::openDisplay,
        .isOpen = wayland::displayIsOpen,
        .primaryMonitor = wayland::primaryMonitorArea,
        // The compositor is the window manager.
        .windowManagerRunning = [] { return true; },
        .createWindow = wayland::createNativeWindow,
        .destroyWindow = wayland::destroyNativeWindow,
        .setTopLevelHints = wayland::setTopLevelHints,
        .setTitle = wayland::setTitle,
        .setSizeHints = wayland::setSizeHints,
        .showWindow = wayland::showNativeWindow,
        .moveWindow = wayland::moveNativeWindow,
        .clientToScreen = wayland::translateToScreen,
        .screenToClient = wayland::translateFromScreen,
        .windowAt = wayland::windowAt,
        .setShape = wayland::setShape,
        .putPixels = wayland::putSurfacePixels,
        .windowScaleIn120ths = wayland::scaleOfWindow,
        .pumpEvents = wayland::pumpEvents,
        .waitForEvents = wayland::waitForEvents,
        .grabPointer = wayland::grabPointer,
        .ungrabPointer = wayland::ungrabPointer,
        .cursorPos = wayland::cursorPos,
        .setCursorPos = wayland::warpPointer,
        .foregroundWindow = wayland::foregroundWindow,
        .cursorSize = wayland::cursorSize,
        .cursorFromFrames = wayland::cursorFromFrames,
        .freeCursor = wayland::freeCursor,
        .showStatusBar = wayland::showStatusBarPicture,
        .pixelFormats = wayland::eglConfigFormats,
        .noPixelFormatReason = wayland::noEglConfigReason,
        .createContext = wayland::createEglContext,
        .makeCurrent = wayland::bindEglContext,
        .deleteContext = wayland::destroyEglContext,
        .swapBuffers = wayland::swapWindowBuffers,
        .messageBox = wayland::showMessageBox,
    };
    return table;
}

}  // namespace platform::core
