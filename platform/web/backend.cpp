// The table of the backend in a web page.
#include "platform/core/backend.h"
#include "platform/core/fixed_pixel_format.h"
#include "platform/web/web_platform.h"

namespace platform::web {
namespace {

// The page is there as long as the program runs.
bool pageOpen()
{
    return true;
}

}  // namespace
}  // namespace platform::web

namespace platform::core {

// The browser is the page's window manager: the slot stays empty, as no other one runs.
const Backend& webBackend()
{
    static const Backend table{
        .name = "web",
        .open = web::pageOpen,
        .isOpen = web::pageOpen,
        .primaryMonitor = web::primaryMonitor,
        .createWindow = web::createCanvas,
        .destroyWindow = web::destroyCanvas,
        .setTopLevelHints = web::topLevelHints,
        .setTitle = web::setPageTitle,
        .setSizeHints = web::sizeHints,
        .showWindow = web::showCanvas,
        .moveWindow = web::moveCanvas,
        .clientToScreen = web::canvasToScreen,
        .screenToClient = web::screenToCanvas,
        .windowAt = web::hitTest,
        .setShape = web::refuseShape,
        .putPixels = web::putCanvasPixels,
        .windowScaleIn120ths = web::canvasScale,
        .pumpEvents = web::pumpEvents,
        .waitForEvents = web::waitForEvents,
        .grabPointer = web::grabPointer,
        .ungrabPointer = web::ungrabPointer,
        .cursorPos = web::cursorPos,
        .setCursorPos = web::movePointer,
        .foregroundWindow = web::foregroundWindow,
        .builtInCursor = web::browserCursor,
        .cursorSize = web::cursorSize,
        .cursorFromFrames = web::cursorFromFrames,
        .freeCursor = web::freeCursor,
        .pixelFormats = core::fixedPixelFormat,
        .noPixelFormatReason = web::noWebglReason,
        .createContext = web::createWebglContext,
        .makeCurrent = web::makeWebglCurrent,
        .deleteContext = web::deleteWebglContext,
        .swapBuffers = web::presentFrame,
        .messageBox = web::showMessageBox,
    };
    return table;
}

}  // namespace platform::core
