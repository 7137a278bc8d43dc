// Named per-window values. Names compare without regard to case, as atom
// names of the system the framework was designed for do.
#include "platform/core/core.h"
#include "platform/rules/name_folding.h"
#include "platform/window.h"

namespace platform {
bool setProp(WindowHandle window, const char* name, std::uintptr_t value)
{
    core::WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr || name == nullptr)
        return false;
    entry->properties[rules::foldName(name)] = value;
    return true;
}

std::uintptr_t getProp(WindowHandle window, const char* name)
{
    core::WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr || name == nullptr)
        return 0;
    auto it = entry->properties.find(rules::foldName(name));
    return it != entry->properties.end() ? it->second : 0;
}

std::uintptr_t removeProp(WindowHandle window, const char* name)
{
    core::WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr || name == nullptr)
        return 0;
    auto it = entry->properties.find(rules::foldName(name));
    if (it == entry->properties.end())
        return 0;
    const std::uintptr_t value = it->second;
    entry->properties.erase(it);
    return value;
}

}  // namespace platform
