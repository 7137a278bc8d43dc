// OGLWindowSetting once a rendering context is current: the empty display list.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "framework/Lumora.h"
#include "platform/gl_context.h"

namespace {

TEST(WindowSettingTest, WithACurrentContextItMakesAnEmptyList)
{
    OGLWindowSetting(ARROW, "", GENERIC, "");
    ASSERT_TRUE(CreateOGLWindow("Lumora window setting", 320, 240, 32, false));
    ASSERT_NE(platform::getCurrentContext(), 0u);
    OGLWindowSetting(ARROW, "", GENERIC, "");
    EXPECT_NE(ObjNull, 0u);
    EXPECT_EQ(glIsList(ObjNull), GL_TRUE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    DeleteOGLWindow();
}

}  // namespace
