/*
 * Replaces the global allocation functions of the program with versions that count each allocation
 * and then use the C heap. The throwing forms of new go through counted, the nothrow forms through
 * countedNoThrow, which wraps it, and both update one atomic counter that allocationCount reads.
 * Since the memory comes from malloc or aligned_alloc, each form of delete can simply call free.
 * The counter never goes down, so a test compares two readings taken around the code it measures.
 */
#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> gAllocations{0};

void* counted(std::size_t size, std::size_t alignment)
{
    // Counted before the allocation is tried, so a request that then fails is counted too. Relaxed
    // order is enough because the counter guards no other data.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken below for lack of memory.
    if (size == 0)
        size = 1;
    // The unaligned forms pass 0 and so take the malloc branch, which also keeps the division away
    // from zero. aligned_alloc wants a multiple of the alignment: 20 bytes at alignment 32 become
    // (20 + 31) / 32 * 32 = 32.
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void* countedNoThrow(std::size_t size, std::size_t alignment) noexcept
{
    // The function is noexcept, so a bad_alloc that got past this handler would end the program.
    try {
        return counted(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

namespace testing_support {

long allocationCount()
{
    return gAllocations.load(std::memory_order_relaxed);
}

}  // namespace testing_support

// Every form is replaced, since libraries in the process (the GL driver's C++ code among
// them) use the nothrow and aligned ones too: each pair must agree on malloc and free.
void* operator new(std::size_t size)
{
    return counted(size, 0);
}
void* operator new[](std::size_t size)
{
    return counted(size, 0);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return countedNoThrow(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return countedNoThrow(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return counted(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return counted(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
