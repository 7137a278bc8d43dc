// A frame of the scene allocates no memory, also while pointer input arrives: every
// global operator new of this binary is counted (tests/support/allocation_counter.h) over
// the frames after the warm-up ones, in which the GL driver may still compile its pipeline.
#include <gtest/gtest.h>

#include "app/metaball_scene.h"
#include "framework/Lumora.h"
#include "platform/window.h"
#include "testing_support/x_connection.h"
#include "testing_support/xtest_input.h"
#include "tests/support/allocation_counter.h"

namespace {

using metaball_scene::drawFrame;

TEST(FrameAllocation, FramesAllocateNothingWhilePointerInputArrives)
{
    metaball_scene::openScene("frame allocation", 320, 240, false);
    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    testing_support::XTestInput input(x.display());
    ASSERT_TRUE(input.available());
    platform::Rect rect;
    ASSERT_TRUE(platform::getWindowRect(hWindow, &rect));
    Ball.InitMetaBall(MB_MAXQUALITY);
    for (int i = 0; i < 20; ++i) drawFrame();

    const long before = testing_support::allocationCount();
    // One pointer move per frame, along the diagonal of the client area.
    constexpr int kMoves = 150;
    for (int i = 0; i < kMoves; ++i) {
        input.moveTo(rect.left + 20 + i, rect.top + 30 + i / 2);
        drawFrame();
    }
    const int lastX = 20 + kMoves - 1;
    const int lastY = 30 + (kMoves - 1) / 2;
    // Let the last moves reach the window procedure, still frame by frame.
    for (int i = 0; i < 200 && (SetOMX != lastX || SetOMY != lastY); ++i) drawFrame();
    EXPECT_EQ(testing_support::allocationCount(), before);
    EXPECT_EQ(SetOMX, lastX);
    EXPECT_EQ(SetOMY, lastY);
    EXPECT_GT(NumTriangles, 0);
    DeleteOGLWindow();
}

}  // namespace
