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
