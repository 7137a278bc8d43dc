// The table of the backend without a display, and choosing it.
#include "platform/core/backend.h"
#include "platform/core/core_state.h"
#include "platform/core/fixed_pixel_format.h"
#include "platform/null/null_state.h"

namespace platform::null {
namespace {

// Fills both the open and the isOpen slot: there is no connection to make, so opening cannot fail
// and the backend counts as open from the start.
bool alwaysOpen()
{
    return true;
}

}  // namespace

void install()
{
    core::useBackend(core::nullBackend());
}

void reset()
{
    // The assignment replaces every field of the one State object. Events still pending are
    // dropped without being run, and native ids count from 1 again, so an id kept from before a
    // reset may name another window after it.
    core::resetState();
    state() = State{};
}

}  // namespace platform::null

namespace platform::core {

// No window manager runs: that slot stays empty.
const Backend& nullBackend()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid. Designated initializers must follow the order in which Backend declares its members,
    // so a new slot has to be added at its matching place.
    static const Backend table{
        .name = "null",
        .open = null::alwaysOpen,
        .isOpen = null::alwaysOpen,
        .primaryMonitor = null::primaryMonitor,
        .createWindow = null::createRecord,
        .destroyWindow = null::destroyRecord,
        .setTopLevelHints = null::topLevelHintsOfRecord,
        .setTitle = null::titleRecord,
        .setSizeHints = null::sizeHintsOfRecord,
        .showWindow = null::mapRecord,
        .moveWindow = null::moveRecord,
        .clientToScreen = null::recordToScreen,
        .screenToClient = null::screenToRecord,
        .windowAt = null::hitTest,
        .setShape = null::shapeRecord,
        .putPixels = null::countPixelPut,
        .windowScaleIn120ths = null::windowScaleOf,
        .pumpEvents = null::pumpEvents,
        .waitForEvents = null::waitForEvents,
        .grabPointer = null::grabPointer,
        .ungrabPointer = null::ungrabPointer,
        .cursorPos = null::cursorPos,
        .setCursorPos = null::movePointer,
        .foregroundWindow = null::foregroundWindow,
        .builtInCursor = null::builtInCursor,
        .cursorSize = null::cursorSize,
        .cursorFromFrames = null::cursorFromFrames,
        .freeCursor = null::freeCursor,
        .declaredIconFile = null::declaredIconFile,
        .showStatusBar = null::keepStatusBar,
        .pixelFormats = core::fixedPixelFormat,
        .noPixelFormatReason = null::noFormatReason,
        .createContext = null::createTheContext,
        .makeCurrent = null::bindContext,
        .deleteContext = null::deleteTheContext,
        .swapBuffers = null::countSwap,
        .messageBox = null::showMessageBox,
    };
    return table;
}

}  // namespace platform::core
