// Whether a space-separated GL, GLX or WGL extension list names an extension (whole names
// only: "GLX_EXT_swap_control" is not "GLX_EXT_swap_control_tear"). A null list names none.
#pragma once

#include <cstring>

namespace platform {

inline bool extensionListed(const char* list, const char* name)
{
    const std::size_t length = std::strlen(name);
    for (const char* at = list; at != nullptr && (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

}  // namespace platform
