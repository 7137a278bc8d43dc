// OGLWindowSetting before any window or rendering context exists, as applications call it.
#include <gtest/gtest.h>

#include "framework/Lumora.h"
#include "platform/gl_context.h"

namespace {

// EXPECT_EQ on these const char* globals compares addresses, not text, so a copy of either name
// would fail the test.
TEST(WindowSettingTest, StoresTheChoicesAndLeavesGLAloneWithoutAContext)
{
    // A context left current would let a display list be made, and the ObjNull check below would
    // then mean nothing.
    ASSERT_EQ(platform::getCurrentContext(), 0u);
    static const char cursorFile[] = "pointer.cur";
    static const char iconFile[] = "program.ico";
    OGLWindowSetting(NOCURSOR, cursorFile, FILEICON, iconFile);
    EXPECT_EQ(SetTypeCursor, NOCURSOR);
    EXPECT_EQ(CursorFile, cursorFile) << "only the pointer is kept";
    EXPECT_EQ(SetTypeIcon, FILEICON);
    EXPECT_EQ(IconFile, iconFile);
    EXPECT_TRUE(FogOnOff);
    EXPECT_EQ(ObjNull, 0u) << "no display list can be made without a current context";
    EXPECT_STREQ(LUMOVERSION, "1.0");
}

}  // namespace
