#include "interruption.h"

#include <windows.h>

#include <mutex>

namespace metaball_mesh {

namespace {

const char* volatile gTemporaryFile = nullptr;

// The console's handler runs on a thread of its own; holding interruptions is holding this.
std::recursive_mutex& heldInterruptions()
{
    static std::recursive_mutex mutex;
    return mutex;
}

BOOL WINAPI removeTemporaryAndEnd(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    // Ends the process while still holding the lock, so the main thread cannot go on to
    // create or rename the file after it was removed.
    heldInterruptions().lock();
    // The file stays open in the main thread; it was opened to allow this deletion.
    if (const char* path = gTemporaryFile)
        DeleteFileA(path);
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

void installInterruptionHandlers()
{
    heldInterruptions();
    SetConsoleCtrlHandler(removeTemporaryAndEnd, TRUE);
}

HeldInterruptions::HeldInterruptions()
{
    heldInterruptions().lock();
}

HeldInterruptions::~HeldInterruptions()
{
    heldInterruptions().unlock();
}

void setTemporaryFile(const char* path)
{
    gTemporaryFile = path;
}

}  // namespace metaball_mesh
