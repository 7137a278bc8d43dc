// Which backend the process uses.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/core/backend.h"
#include "platform/core/core_state.h"

namespace platform::core {
namespace {

const Backend* gChosen = nullptr;
// While the session's own window system is tried, its refusal is no message yet; once it is
// passed over, its reason comes before the next one's.
bool gTrying = false;
std::string gPassedOver;
bool gReported = false;

// A backend that leaves a required slot empty is a fault of the program itself.
void checkFilled(const Backend& table)
{
    const std::pair<const char*, bool> required[] = {
        {"open", table.open != nullptr},
        {"isOpen", table.isOpen != nullptr},
        {"primaryMonitor", table.primaryMonitor != nullptr},
        {"createWindow", table.createWindow != nullptr},
        {"destroyWindow", table.destroyWindow != nullptr},
        {"setTopLevelHints", table.setTopLevelHints != nullptr},
        {"setTitle", table.setTitle != nullptr},
        {"setSizeHints", table.setSizeHints != nullptr},
        {"showWindow", table.showWindow != nullptr},
        {"moveWindow", table.moveWindow != nullptr},
        {"clientToScreen", table.clientToScreen != nullptr},
        {"screenToClient", table.screenToClient != nullptr},
        {"windowAt", table.windowAt != nullptr},
        {"setShape", table.setShape != nullptr},
        {"putPixels", table.putPixels != nullptr},
        {"pumpEvents", table.pumpEvents != nullptr},
        {"waitForEvents", table.waitForEvents != nullptr},
        {"grabPointer", table.grabPointer != nullptr},
        {"ungrabPointer", table.ungrabPointer != nullptr},
        {"cursorPos", table.cursorPos != nullptr},
        {"setCursorPos", table.setCursorPos != nullptr},
        {"foregroundWindow", table.foregroundWindow != nullptr},
        {"cursorSize", table.cursorSize != nullptr},
        {"cursorFromFrames", table.cursorFromFrames != nullptr},
        {"freeCursor", table.freeCursor != nullptr},
        {"pixelFormats", table.pixelFormats != nullptr},
        {"noPixelFormatReason", table.noPixelFormatReason != nullptr},
        {"createContext", table.createContext != nullptr},
        {"makeCurrent", table.makeCurrent != nullptr},
        {"deleteContext", table.deleteContext != nullptr},
        {"swapBuffers", table.swapBuffers != nullptr},
        {"messageBox", table.messageBox != nullptr},
    };
    for (const auto& [slot, filled] : required) {
        if (!filled) {
            std::fprintf(stderr, "lumora: the %s backend leaves its required slot %s empty\n",
                         table.name != nullptr ? table.name : "unnamed", slot);
            std::abort();
        }
    }
}

#ifndef LUMORA_WEB
// Wayland when the session is one and its compositor can show our windows.
const Backend& sessionDefault()
{
#ifdef LUMORA_HAVE_WAYLAND
    const char* session = std::getenv("WAYLAND_DISPLAY");
    if (session != nullptr && *session != '\0') {
        gTrying = true;
        const bool opened = waylandBackend().open();
        gTrying = false;
        if (opened)
            return waylandBackend();
        const std::string reason = state().lastFailure;
        noteFailure({});
        gPassedOver = "Wayland: " + reason + "; X11: ";
        // X11 says itself, after the reason above, when it cannot be used either.
        if (x11Backend().open())
            std::fprintf(stderr, "lumora: not using Wayland (%s); showing the windows on X11\n",
                         reason.c_str());
    }
#endif
    return x11Backend();
}
#endif

const Backend& fromEnvironment()
{
#ifdef LUMORA_WEB
    // A page has one window system, the page itself, and no environment to choose another.
    return webBackend();
#else
    const char* name = std::getenv("LUMORA_PLATFORM");
    if (name == nullptr || *name == '\0')
        return sessionDefault();
    if (std::strcmp(name, "x11") == 0)
        return x11Backend();
    if (std::strcmp(name, "null") == 0) {
        std::fprintf(stderr,
                     "lumora: LUMORA_PLATFORM=null: no window system is used, nothing will be shown\n");
        return nullBackend();
    }
#ifdef LUMORA_HAVE_WAYLAND
    if (std::strcmp(name, "wayland") == 0)
        return waylandBackend();
    constexpr const char* kNames = "wayland, x11 or null";
#else
    constexpr const char* kNames = "x11 or null; this build has no Wayland backend";
#endif
    std::fprintf(stderr, "lumora: unknown LUMORA_PLATFORM \"%s\" (%s); using x11\n", name, kNames);
    return x11Backend();
#endif
}

}  // namespace

void reportUnusable(const std::string& reason)
{
    if (gTrying || gReported)
        return;
    gReported = true;
    std::fprintf(stderr, "lumora: %s%s\n", gPassedOver.c_str(), reason.c_str());
    std::fflush(stderr);
}

const Backend& backend()
{
    // Going through useBackend gives the default table the same slot check as one chosen by the
    // program. The environment is read only while nothing is chosen, so changing the variable
    // later has no effect.
    if (gChosen == nullptr)
        useBackend(fromEnvironment());
    return *gChosen;
}

void useBackend(const Backend& chosen)
{
    // Checking before storing means gChosen never points at a table that failed the check.
    checkFilled(chosen);
    gChosen = &chosen;
}

}  // namespace platform::core
