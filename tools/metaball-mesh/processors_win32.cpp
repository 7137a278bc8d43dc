/*
 * Counts the processors this process may run on from its affinity mask, or else the system's, and
 * never returns less than 1.
 */
#include <windows.h>

#include <bitset>

#include "processors.h"

namespace metaball_mesh {

int usableProcessors()
{
    DWORD_PTR process = 0, system = 0;
    // The mask is zero when the process spans several processor groups; 0xF0 counts as 4.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<int>(std::bitset<sizeof process * 8>(process).count());
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

}  // namespace metaball_mesh
