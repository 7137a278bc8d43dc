/*
 * Cuts the running program's path after its last slash or backslash.
 */
#include "program_folder.h"

#include <windows.h>

#include <vector>

namespace lumora_buttons {

std::string programFolder()
{
    std::vector<char> path(MAX_PATH);
    DWORD length = 0;
    // A result equal to the buffer size means a cut path, so the buffer doubles.
    while ((length = GetModuleFileNameA(nullptr, path.data(), DWORD(path.size()))) == path.size())
        path.resize(path.size() * 2);
    if (length == 0)
        return {};
    const std::string exe(path.data(), length);
    return exe.substr(0, exe.find_last_of("\\/") + 1);
}

}  // namespace lumora_buttons
