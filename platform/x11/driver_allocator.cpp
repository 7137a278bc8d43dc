// The allocator settings the OpenGL driver's frames want.
//
// Mesa's software renderer allocates and frees blocks of about half a megabyte inside every
// frame. With glibc's defaults such a block lies above the mmap threshold, or the heap's top
// above the trim threshold, so it goes back to the kernel when freed and is faulted in again
// in the next frame: a thousand page faults a frame at the finest grid. Fixed thresholds
// (which also end glibc's adjusting of them as blocks are freed) keep those blocks in the
// heap for reuse; the memory kept is what one frame needed at most.
#include "platform/x11/x11_platform.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::x11 {

void keepDriverBlocks()
{
#if defined(__GLIBC__)
    static const bool kept = [] {
        // The largest mmap threshold glibc accepts on 64-bit systems; larger blocks are rare
        // enough to map afresh.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
        return true;
    }();
    static_cast<void>(kept);
#endif
}

}  // namespace platform::x11
