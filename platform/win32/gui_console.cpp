// Linked into the GUI-subsystem programs. Such a program has no console of its own, so one
// started from Explorer opens no console window; started from a console, it writes its standard
// error (and output) there. Where the starter handed it a file or a pipe instead, that stays.
#include <windows.h>

#include <cstdio>

namespace {

bool usable(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void attachToTheParentsConsole()
{
    const bool errorUsable = usable(STD_ERROR_HANDLE);
    const bool outputUsable = usable(STD_OUTPUT_HANDLE);
    if ((errorUsable && outputUsable) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!errorUsable && std::freopen("CONOUT$", "w", stderr) != nullptr)
        std::setvbuf(stderr, nullptr, _IONBF, 0);
    if (!outputUsable)
        std::freopen("CONOUT$", "w", stdout);
}

// Before main, so that the first line the program writes already finds the console.
[[maybe_unused]] const bool attached = (attachToTheParentsConsole(), true);

}  // namespace
