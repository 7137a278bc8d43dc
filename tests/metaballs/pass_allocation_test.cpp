// A surface pass allocates no memory: every global operator new of this binary is
// counted, and a pass must leave the count unchanged.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/null_receiver.h"

namespace {

std::atomic<long> allocations{0};

void* countedAllocation(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size)
{
    return countedAllocation(size);
}
void* operator new[](std::size_t size)
{
    return countedAllocation(size);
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

namespace {

TEST(PassAllocation, APassAllocatesNothing)
{
    TMetaSphere a(GLVector(0, 0.2, 0), 0.15f), b(GLVector(-0.5, 0, 0), 0.3f), c(GLVector(0.5, 0, 0), 0.2f),
        d(GLVector(0, 0.6, 0), 0.2f);
    TMetaBall* sources[] = {&a, &b, &c, &d};
    TGLMetaBall ball{};
    metaballs::NullReceiver none;
    SmoothColorOn();
    for (int quality : {MB_MINQUALITY, MB_BASEQUALITY, MB_MAXQUALITY}) {
        ball.InitMetaBall(quality);
        const long before = allocations.load();
        ball.Draw(sources, none);
        ball.Draw(sources, none);
        EXPECT_EQ(allocations.load(), before) << "quality " << quality;
        EXPECT_GT(NumTriangles, 0);
    }
    // The direct evaluation, taken for more sources than the separated one holds.
    std::unique_ptr<TMetaSphere> many[40];
    TMetaBall* manySources[40];
    for (int i = 0; i < 40; ++i) {
        many[i] = std::make_unique<TMetaSphere>(GLVector(0.04 * i - 0.8, 0, 0), 0.05f);
        manySources[i] = many[i].get();
    }
    const long before = allocations.load();
    ball.Draw(manySources, none);
    EXPECT_EQ(allocations.load(), before);
    // The counter does see allocations.
    auto probe = std::make_unique<int>(1);
    EXPECT_GT(allocations.load(), before);
    SmoothColorOff();
}

}  // namespace
