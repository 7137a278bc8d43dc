// A frame of the scene allocates no memory, also while pointer input arrives: every
// global operator new of this binary is counted during the frames (after warm-up frames,
// in which the GL driver may still compile its pipeline).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/metaball_scene.h"
#include "framework/Lumora.h"
#include "platform/gl_context.h"
#include "platform/window.h"
#include "tests/support/x_connection.h"
#include "tests/support/xtest_input.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* countedAllocation(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

}  // namespace

// Every form of the global operator new and delete is replaced, since the GL driver's C++ code
// uses the nothrow and aligned ones too: each pair must agree on malloc and free.
void* operator new(std::size_t size)
{
    return countedAllocation(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return countedAllocation(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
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
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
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

// One turn of the program's loop.
void frame()
{
    glClear(GL_COLOR_BUFFER_BIT);
    SetGLMsg();
    OpenGL_Draw();
    platform::swapBuffers(dcWindow);
}

TEST(FrameAllocation, FramesAllocateNothingWhilePointerInputArrives)
{
    OGLWindowSetting(ARROW, "", GENERIC, "");
    CreateOGLWindow("frame allocation", 320, 240, 32, false);
    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    testing_support::XTestInput input(x.display());
    ASSERT_TRUE(input.available());
    platform::Rect rect;
    ASSERT_TRUE(platform::getWindowRect(hWindow, &rect));
    OpenGL_Init(100, 0, 0, 0, 0);
    SetGLRefractive();
    SetGLLight(GL_LIGHT0, 0, 0, 0, 0.1f);
    OpenGL_CreateList();
    Ball.InitMetaBall(MB_MAXQUALITY);
    for (int i = 0; i < 20; ++i)
        frame();

    counting = true;
    // One pointer move per frame, along the diagonal of the client area.
    constexpr int kMoves = 150;
    for (int i = 0; i < kMoves; ++i) {
        input.moveTo(rect.left + 20 + i, rect.top + 30 + i / 2);
        frame();
    }
    const int lastX = 20 + kMoves - 1;
    const int lastY = 30 + (kMoves - 1) / 2;
    // Let the last moves reach the window procedure, still frame by frame.
    for (int i = 0; i < 200 && (SetOMX != lastX || SetOMY != lastY); ++i)
        frame();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(SetOMX, lastX);
    EXPECT_EQ(SetOMY, lastY);
    EXPECT_GT(NumTriangles, 0);
    DeleteOGLWindow();
}

}  // namespace
