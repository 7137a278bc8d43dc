// The registry of window classes, by name without regard to case.
#include <memory>

#include "platform/core/core.h"
#include "platform/core/core_state.h"
#include "platform/rules/name_folding.h"
#include "platform/window.h"

namespace platform::core {
std::string unknownClassReason(const char* name)
{
    return name == nullptr ? std::string("no window class was named")
                           : std::string("no window class \"") + name + "\" is registered";
}

// Returns a borrowed pointer, or null without noting a failure; callers decide whether a missing
// class is one. The registry owns the entry, so the pointer dangles once unregisterClass erases
// it.
WindowClassEntry* findClass(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto it = state().classes.find(rules::foldName(name));
    return it != state().classes.end() ? it->second.get() : nullptr;
}

}  // namespace platform::core

namespace platform {

std::uint16_t registerClass(const WindowClass& windowClass)
{
    if (windowClass.className == nullptr || *windowClass.className == '\0') {
        core::noteFailure("a window class needs a name");
        return 0;
    }
    if (windowClass.windowProc == nullptr) {
        core::noteFailure(std::string("the window class \"") + windowClass.className +
                          "\" has no window procedure");
        return 0;
    }
    const std::string key = rules::foldName(windowClass.className);
    if (core::state().classes.count(key) != 0) {
        core::noteFailure(std::string("a window class \"") + windowClass.className +
                          "\" is already registered");
        return 0;
    }
    // The counter stops at 0xFFFF, so 0xFFFE is the highest atom given out and the increment below
    // cannot wrap to 0, the failure value.
    if (core::state().nextAtom == 0xFFFF) {
        core::noteFailure("no more window classes can be registered");
        return 0;
    }
    auto entry = std::make_unique<core::WindowClassEntry>();
    entry->name = windowClass.className;
    entry->info = windowClass;
    // Points the stored name at the entry's own copy, so the caller's buffer may go away after the
    // call. Moving the owning pointer into the map leaves the entry where it is, and this pointer
    // valid.
    entry->info.className = entry->name.c_str();
    entry->atom = core::state().nextAtom++;
    const std::uint16_t atom = entry->atom;
    core::state().classes.emplace(key, std::move(entry));
    return atom;
}

bool getClassInfo(const char* className, WindowClass* out)
{
    core::WindowClassEntry* entry = core::findClass(className);
    if (entry == nullptr)
        return false;
    // A null out makes the call a plain test for existence. The className copied out points into
    // the registry's entry and lasts until the class is unregistered.
    if (out != nullptr)
        *out = entry->info;
    return true;
}

bool unregisterClass(const char* className)
{
    core::WindowClassEntry* entry = core::findClass(className);
    if (entry == nullptr) {
        core::noteFailure(core::unknownClassReason(className));
        return false;
    }
    if (entry->windowCount != 0) {
        core::noteFailure("the window class \"" + entry->name + "\" still has windows");
        return false;
    }
    // The name is folded before the erase, so className may be the pointer getClassInfo gave out,
    // which dies with the entry.
    core::state().classes.erase(rules::foldName(className));
    return true;
}

}  // namespace platform
