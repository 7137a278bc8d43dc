// Classes registered through the API: RegisterClassExA with one native procedure for all of
// them, and a registry that keeps each class's procedure and its description as given.
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "platform/messages.h"
#include "platform/rules/name_folding.h"
#include "platform/window.h"

#include "platform/win32/win32_platform.h"

namespace platform {

namespace {

struct RegisteredClass {
    WindowClass description;
    // Held by pointer so that the characters keep their address when the entry is moved into the
    // map; a short string stored directly would move along with it.
    std::unique_ptr<std::string> name;  // description.className points here
    ATOM atom = 0;
    HBRUSH brush = nullptr;
};

// Keyed by the folded name, so names that fold alike are one class.
std::map<std::string, RegisteredClass>& classes()
{
    static std::map<std::string, RegisteredClass> registry;
    return registry;
}

// A second index, because a window reveals its class only as an atom. registerClass and
// unregisterClass must change both maps together.
std::map<ATOM, WindowProc>& proceduresByAtom()
{
    static std::map<ATOM, WindowProc> procedures;
    return procedures;
}

}  // namespace

std::uint16_t registerClass(const WindowClass& windowClass)
{
    if (windowClass.className == nullptr || *windowClass.className == '\0' ||
        windowClass.windowProc == nullptr)
        return 0;
    const std::string key = rules::foldName(windowClass.className);
    if (classes().count(key) != 0)
        return 0;

    RegisteredClass entry;
    // The description is copied and its className pointed at the entry's own string, since the
    // caller's may not outlive this call.
    entry.description = windowClass;
    entry.name = std::make_unique<std::string>(windowClass.className);
    entry.description.className = entry.name->c_str();
    // Without a background the brush stays null, and the system then leaves erasing to the window.
    if (windowClass.background != kNoBackground)
        entry.brush = CreateSolidBrush(COLORREF(windowClass.background));

    WNDCLASSEXA native{};
    native.cbSize = sizeof(native);
    // A device context from getDC stays the window's until released, painting or not: what an
    // OpenGL window keeps for its whole life.
    native.style = windowClass.style | CS_OWNDC;
    // All classes share this procedure; the one the caller gave is stored by atom below and found
    // again by windowProcOf.
    native.lpfnWndProc = &win32::classWindowProc;
    native.hInstance = win32::instance();
    native.hIcon = win32::native<HICON>(windowClass.icon);
    native.hIconSm = win32::native<HICON>(windowClass.smallIcon);
    native.hCursor = win32::native<HCURSOR>(windowClass.cursor);
    native.hbrBackground = entry.brush;
    native.lpszClassName = windowClass.className;
    entry.atom = RegisterClassExA(&native);
    if (entry.atom == 0) {
        // The reason is recorded before DeleteObject, which could replace the error code. No class
        // took the brush, so it is released here.
        win32::noteFailure("RegisterClassExA");
        if (entry.brush != nullptr)
            DeleteObject(entry.brush);
        return 0;
    }
    proceduresByAtom()[entry.atom] = windowClass.windowProc;
    const ATOM atom = entry.atom;
    classes().emplace(key, std::move(entry));
    return atom;
}

bool getClassInfo(const char* className, WindowClass* out)
{
    if (className == nullptr)
        return false;
    const auto found = classes().find(rules::foldName(className));
    if (found == classes().end())
        return false;
    // The copy's className points into the registry and is valid until the class is unregistered.
    // A null out just asks whether the class exists.
    if (out != nullptr)
        *out = found->second.description;
    return true;
}

bool unregisterClass(const char* className)
{
    if (className == nullptr)
        return false;
    const auto found = classes().find(rules::foldName(className));
    // The system refuses while a window of the class still exists. Both maps then stay as they
    // are, so those windows keep their procedure.
    if (found == classes().end() || !UnregisterClassA(className, win32::instance()))
        return false;
    proceduresByAtom().erase(found->second.atom);
    if (found->second.brush != nullptr)
        DeleteObject(found->second.brush);
    classes().erase(found);
    return true;
}

std::string getClassName(WindowHandle window)
{
    char name[256];
    const int length = GetClassNameA(win32::hwnd(window), name, sizeof(name));
    // The length excludes the terminator and is 0 on failure, which gives an empty string.
    return std::string(name, std::size_t(std::max(length, 0)));
}

namespace win32 {

WindowProc windowProcOf(HWND window)
{
    // Called for each message by classWindowProc. An atom that was not registered here gives null,
    // which sends the message to the default handling.
    const auto found = proceduresByAtom().find(ATOM(GetClassWord(window, GCW_ATOM)));
    return found == proceduresByAtom().end() ? nullptr : found->second;
}

}  // namespace win32

}  // namespace platform
